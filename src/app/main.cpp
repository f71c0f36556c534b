#include <QApplication>

#include <exception>

#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "shell/access_reader_process.h"
#include "shell/app_icon.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"

int main(int argc, char *argv[])
{
    // Started by ourselves to read an Access database apart from the program.
    if (IsAccessReaderCall(argc, argv))
        return RunAccessReader(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(AppTitle));
    QApplication::setWindowIcon(AppIcon());

    try {
        InitMainGlobals();
        CreateProgramWindows();
        // The settings loading closes the splash window; it never outlives the start-up.
        if (frmSplashScr && frmSplashScr->isVisible())
            frmSplashScr->close();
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
