#pragma once

// The picture of what the catalog view shows (header row, colours and star pictures included),
// saved as a JPEG or BMP file (grid_picture_file.h) or put on the clipboard.

#include "formats/grid_picture_file.h"

#include <QImage>
#include <QString>

class QWidget;

// The picture dialog's filter: 1 JPEG, 2 BMP, 3 all files.
QString GridPictureFilter();

// The view as it is shown.
QImage GridPicture(QWidget *view);

// The Export submenu's picture commands.
void ExportGridPictureCommand(QWidget *view, int filterIndex);
void GridPictureToClipboard(QWidget *view);
