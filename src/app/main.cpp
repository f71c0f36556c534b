#include <QApplication>
#include <QMainWindow>

#include "platform/apptitle.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    QMainWindow w;
    w.setWindowTitle(AppTitle);
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
