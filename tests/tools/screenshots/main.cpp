// quavrel_screenshots [--window-manager] FOLDER: pictures of the program's windows, in English and
// in a language whose texts are about 40 % longer, for a person to look at (nothing cut off, nothing
// overlapping). Runs on the Qt platform of the environment (offscreen, or the desktop's X server), or
// with --window-manager on an X display of its own with openbox, for the frames and a whole-screen
// picture. The settings and data go to a temporary folder; no dialog is shown.

#include "picture_folder.h"

#include "language/language_ini.h"
#include "platform/scripted_dialogs.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/test_support.h"
#include "support/window_manager_session.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool windowManager = args.value(0) == QLatin1String("--window-manager");
    if (windowManager)
        args.removeFirst();
    if (args.size() != 1 || args.first().startsWith(u'-')) {
        std::fprintf(stderr, "usage: quavrel_screenshots [--window-manager] FOLDER\n"
                             "writes PNG pictures of the program's windows into FOLDER\n");
        return 2;
    }
    testsupport::WindowManagerSession session;
    if (windowManager) {
        QString why;
        if (!session.start(&why)) {
            std::fprintf(stderr, "no window manager: %s\n", qPrintable(why));
            return 1;
        }
        qputenv("DISPLAY", session.display());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    if (windowManager) {
        QString why;
        if (!session.waitForWindowManager(&why)) {
            std::fprintf(stderr, "no window manager: %s\n", qPrintable(why));
            return 1;
        }
    }
    PictureFolder folder(args.first());
    testsupport::ScopedXdgHome home;
    // A dialog the scenes do not expect is answered as a user who backs out would.
    ScriptedDialogs dialogs([](const QString &what) { std::fprintf(stderr, "dialog: %s\n", qPrintable(what)); });
    SetAssociationToolRunner([](const QString &, const QStringList &) {});
    TfrmSplashScr::fadeStepMs = 0;
    CreateSettingsIni();
    // Not a first run (no New Catalog window at the show), and no update check.
    SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
    SettingsIni->WriteBool(QStringLiteral("General"), QStringLiteral("CheckUpdates"), false);
    CreateProgramWindows();

    TakeProgramWindowPictures(folder);
    TakeToolWindowPictures(folder);
    TakeTagEditorPictures(folder);
    TakeStylePictures(folder);

    CatalogSaved = true;
    DestroyProgramWindows();
    SetLanguageIni(nullptr);
    ReleaseSettingsIni();
    SetAssociationToolRunner({});
    for (const QString &failure : folder.failures())
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    std::printf("%d pictures in %s\n", folder.saved(), qPrintable(folder.path()));
    return folder.failures().isEmpty() ? 0 : 1;
}
