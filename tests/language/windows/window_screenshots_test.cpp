// Screenshots of the program's windows in English and in a test language about 40 % longer, for
// looking at: nothing cut off, nothing overlapping. Runs only when QUAVREL_SCREENSHOTS names a
// folder to write the pictures into.

#include "block_test_support.h"

#include "language/language_blocks.h"
#include "platform/program_window.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace blocktest;

// Nothing here is compared: beyond the skip, the outcome is a set of pictures named by window and
// language, such as frmFind-en.png beside frmFind-long.png.
TEST(WindowScreenshots, EnglishAndLong)
{
    const QString folder = qEnvironmentVariable("QUAVREL_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUAVREL_SCREENSHOTS to a folder";
    QDir().mkpath(folder);
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir languages;
    // A runner that does nothing is put in before any window exists, so no association command is
    // run from here; the default is put back at the end.
    SetAssociationToolRunner([](const QString &, const QStringList &) {});
    TfrmSplashScr::fadeStepMs = 0;
    CreateSettingsIni();
    CreateProgramWindows();
    const char *const windows[] = {
        "frmOptions",     "frmColumns", "frmFind",       "frmDupFinder",      "frmFilter",      "frmJumpToTime",
        "frmSymbReplace", "frmSymbAdd", "frmSymbDel",    "frmDelSpaces",      "frmTagTrackNum", "frmFNameTag",
        "frmTagFName",    "frmTagEdit", "frmRefresh",    "frmImportPlaylist", "frmExport",      "frmNewCatalog",
        "frmCopyMove",    "frmAbout",   "frmAutoUpdate", "frmProgress"};
    // Both pairs are built before the first pass, so the long file is already written when English
    // is applied. The windows are created once, and each pass puts its language on the same
    // objects.
    for (const auto &[tag, file] :
         {std::pair(QStringLiteral("en"), QStringLiteral("0")),
          std::pair(QStringLiteral("long"), WriteLanguage(languages, QStringLiteral("Long"), MakeLongTexts()))}) {
        ApplyLanguage(file);
        for (const char *name : windows) {
            QWidget *w = FindProgramWindow(QString::fromLatin1(name));
            // A name without a window is passed over without a failure; a missing picture is the
            // only sign.
            if (!w)
                continue;
            w->show();
            // Runs the event loop, so that pending layout and paint events are handled before the
            // grab.
            QTest::qWait(50);
            w->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('-') + tag
                           + QStringLiteral(".png"));
            w->hide();
        }
    }
    DestroyProgramWindows();
    ReleaseSettingsIni();
    SetAssociationToolRunner({});
}
