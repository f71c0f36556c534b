#include <cstdio>
#include <exception>

#include "language/language_ini.h"
#include "language/language_menu.h"
#include "language/program_folder.h"
#include "platform/apptitle.h"
#include "platform/string_grid.h" // the search footer header needs the grid and view types whole
#include "platform/string_grid_view.h"
#include "platform/dialogs.h"
#include "platform/paint_threads.h"
#include "formats/access_reader_process.h"
#include "shell/app_icon.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "shell/program_application.h"
#include "shell/search_footer_commands.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "settings/file_association.h"

namespace {

// With QUAVREL_REPORT_DATA_FOLDERS set, the program starts as usual, prints where it found its help
// page and language files instead of showing its window, and ends: a check of an installed tree.
void reportDataFolders()
{
    const QStringList names = ListLanguageFiles(LanguageFolders());
    std::printf("help page: %s\nlanguages folder: %s\nuser languages folder: %s\nlanguage files: %s\n",
                qPrintable(HelpFilePath()), qPrintable(LanguagesFolder()), qPrintable(UserLanguagesFolder()),
                qPrintable(names.join(QLatin1Char(' '))));
    for (const QString &name : names)
        std::printf("language %s: %s\n", qPrintable(name), qPrintable(LanguageFilePath(name)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // Started by ourselves to read an Access database apart from the program.
    if (IsAccessReaderCall(argc, argv)) {
        LoadLanguageFile(qEnvironmentVariable(AccessReaderLanguageVariable)); // the parent's language
        return RunAccessReader(argc, argv);
    }
    ProgramApplication app(argc, argv);
    // Qt's painting threads made now, where memory is there, and kept: a paint never waits for a
    // thread that cannot be started.
    KeepPaintThreads();
    QApplication::setApplicationName(QString::fromLatin1(AppTitle));
    QApplication::setWindowIcon(AppIcon());
    // The installed desktop entry: desktops show its name and icon for the program's windows.
    QApplication::setDesktopFileName(QString::fromLatin1(AppDesktopId));

    try {
        InitMainGlobals();
        CreateProgramWindows();
        // The settings loading closes the splash window; it never outlives the start-up.
        if (frmSplashScr && frmSplashScr->isVisible())
            frmSplashScr->close();
        if (qEnvironmentVariableIsSet("QUAVREL_REPORT_DATA_FOLDERS")) {
            reportDataFolders();
            DestroyProgramWindows();
            FreeMainGlobals();
            return 0;
        }
        frmMain->show();
    } catch (const std::exception &e) {
        Dialogs::showError(QString::fromUtf8(e.what()));
        return 0;
    } catch (...) {
        Dialogs::showError(QString());
        return 0;
    }
    app.exec();
    DestroyProgramWindows();
    FreeMainGlobals();
    return 0;
}
