#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, drawn at run time: the window icon and the tray icon.
QIcon AppIcon();

// The icon drawn at one size (pixels square), without a window system: the installed icon files are
// written from it.
QImage AppIconImage(int size);
