#pragma once

#include <QString>

class QWidget;

// The program's windows are top-level widgets named like their globals (frmMain, frmTagEdit ...);
// the window of that name, or null when it does not exist (yet).
QWidget *FindProgramWindow(const QString &windowName);
