#pragma once

#include <QIcon>

// The program's icon, drawn at run time: the window icon and the tray icon.
QIcon AppIcon();
