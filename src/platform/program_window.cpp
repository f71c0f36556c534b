#include "platform/program_window.h"

#include <QApplication>
#include <QWidget>

QWidget *FindProgramWindow(const QString &windowName)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == windowName)
            return w;
    }
    return nullptr;
}
