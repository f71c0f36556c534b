#pragma once

#include "platform/program_window.h"

#include <QString>
#include <QWidget>

// The program's windows reach each other's controls by object name: a window is a top-level
// widget named like its global (frmMain, frmTagEdit ...), a control a child of that name.
template<typename T>
T *FindWindowChild(const QString &windowName, const QString &childName)
{
    QWidget *w = FindProgramWindow(windowName);
    return w ? w->findChild<T *>(childName) : nullptr;
}
