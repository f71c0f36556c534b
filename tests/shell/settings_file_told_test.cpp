#include <gtest/gtest.h>

#include "language/language_ini.h"
#include "language/language_menu.h"
#include "platform/registry.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "settings/settings_store_notice.h"
#include "catalog/new_catalog_window.h"
#include "document/catalog_state.h"
#include "document/recent_catalogs.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/startup_catalog.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "shell/program_start_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

// The settings file the program could not read at its start, or could not write at its close, is
// told to the user once, with the file and the reason, through the real start and close.

namespace {

using testsupport::readAll;
using testsupport::waitFor;
using testsupport::writeAll;

const QByteArray Header = "Windows Registry Editor Version 5.00\r\n\r\n";
// A store the program has closed before: no first run.
const QByteArray Settled = "[HKEY_CURRENT_USER\\Software\\Quavrel\\NewCatalog]\r\n\"Recurse\"=\"1\"\r\n\r\n";

class SettingsFileTold : public ProgramStartTest {
protected:
    // Starts the program as main() does and shows the main window; a first run's New Catalog
    // window is closed as soon as it shows.
    void start()
    {
        RecentFiles.clear();
        LanguageNames.clear();
        CatalogFileName.clear();
        CatalogSaved = true;
        const QStringList args;
        SetStartupArgumentsForTest(&args);
        TfrmSplashScr::fadeStepMs = 0;
        InitMainGlobals();
        CreateProgramWindows();
        if (frmSplashScr && frmSplashScr->isVisible())
            frmSplashScr->close();
        SetStartupArgumentsForTest(nullptr);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (frmNewCatalog && frmNewCatalog->isVisible())
                frmNewCatalog->reject();
        });
        closer.start(10);
        frmMain->show();
        ASSERT_TRUE(waitFor([] { return frmMain->afterShowRuns() == 1; }));
        ASSERT_TRUE(testsupport::waitForPostedWork());
        closer.stop();
    }
    void stop()
    {
        DestroyProgramWindows();
        FreeMainGlobals();
        ReleaseSettingsIni();
    }

    testsupport::GtestDialogs dialogs;
};

TEST_F(SettingsFileTold, AStoreReadInPartIsToldOnceWithTheCopyKeptBesideIt)
{
    QByteArray deep = "[HKEY_CURRENT_USER";
    for (int i = 0; i <= RegistryStore::MaxKeyDepth; ++i)
        deep += "\\k";
    deep += "]\r\n";
    const struct {
        const char *name;
        QByteArray file;
        const char *reason;
    } cases[] = {
        {"cut", Header + Settled + "[HKEY_CURRENT_USER\\Software\\Quavrel\\General]\r\n\"Language\"=\"Engl",
         "line 7: unreadable string value"},
        {"random bytes", QByteArray("\x9c\x01\xfe\x7f\x00\x13 \xc3\x28\x0a\xa0\xa1", 11), "line 1"},
        {"past the limits", Header + Settled + deep, "levels deep"},
    };
    qsizetype shown = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedXdgHome profile;
        const QString store = RegistryStore::defaultFilePath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
        ASSERT_TRUE(writeAll(store, c.file));
        dialogs.expectMessage(QStringLiteral("could not be read completely"), Dialogs::Ok);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_EQ(dialogs.messages().size(), ++shown);
        const QString told = dialogs.messages().last().text;
        for (const QString &part : {QStringLiteral("\"%1\"").arg(store), QString::fromLatin1(c.reason),
                                    QStringLiteral("\"%1.bad\"").arg(store)})
            EXPECT_TRUE(told.contains(part)) << qPrintable(told) << " lacks " << qPrintable(part);
        EXPECT_EQ(readAll(store + QStringLiteral(".bad")), c.file);
        // The close writes a fresh file in its place and says nothing more.
        EXPECT_TRUE(frmMain->close());
        EXPECT_EQ(dialogs.messages().size(), shown);
        EXPECT_TRUE(RegistryStore(store).loadProblems().isEmpty());
        stop();
    }
}

TEST_F(SettingsFileTold, AStoreThatCannotBeWrittenAtTheCloseIsToldOnceAndKept)
{
    testsupport::ScopedXdgHome profile;
    const QString store = RegistryStore::defaultFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
    const QByteArray before = Header + Settled;
    ASSERT_TRUE(writeAll(store, before));
    ASSERT_TRUE(QFile::setPermissions(store, QFile::ReadOwner));
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The close finds the file read-only: one message names it and the reason; the file stays.
    dialogs.expectMessage(QStringLiteral("could not be written"), Dialogs::Ok);
    EXPECT_TRUE(frmMain->close());
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString told = dialogs.messages().first().text;
    EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(store))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("is not writable"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("changed in this run could not be kept"))) << qPrintable(told);
    // The program's last save as it ends fails the same way, without a second message.
    EXPECT_FALSE(FlushRegistry());
    TellUnsavedSettingsStore(RegistryStore::instance(), nullptr);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(readAll(store), before);
    stop();
}

TEST_F(SettingsFileTold, TheMessagesSpeakTheUsersLanguage)
{
    // A language file of the user's own gives the notices and the store's reasons other texts.
    SetLanguageIni(TLanguageIni::fromBytes("[SettingsStore]\n1=Einstellungen %s unvollständig: %s.\n"
                                           "3=Kopie unter %s.\n5=Änderungen verloren.\n"
                                           "[SettingsFile]\n3=Einstellungen %s nicht geschrieben: %s\n"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    ASSERT_TRUE(writeAll(path, Header + "garbage\r\n"));
    RegistryStore damaged(path);
    EXPECT_EQ(
        DamagedSettingsStoreMessage(damaged),
        QStringLiteral("Einstellungen %1 unvollständig: line 3: unreadable line.\n\nKopie unter %1.bad.").arg(path));
    const QString readOnly = dir.filePath(QStringLiteral("ro.reg"));
    ASSERT_TRUE(writeAll(readOnly, Header));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner));
    RegistryStore store(readOnly);
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\A"), true));
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(UnsavedSettingsStoreMessage(store).startsWith(
        QStringLiteral("Einstellungen %1 nicht geschrieben: ").arg(readOnly)))
        << qPrintable(UnsavedSettingsStoreMessage(store));
    EXPECT_TRUE(UnsavedSettingsStoreMessage(store).endsWith(QStringLiteral("\n\nÄnderungen verloren.")));
    SetLanguageIni(nullptr);
}

} // namespace
