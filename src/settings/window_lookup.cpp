/*
 * Finds a top-level widget by object name, hidden ones included; null when none matches.
 */
#include "settings/window_lookup.h"

#include <QApplication>

QWidget *FindProgramWindow(const QString &windowName)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == windowName)
            return w;
    }
    return nullptr;
}
