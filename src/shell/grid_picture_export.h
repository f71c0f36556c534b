#pragma once

// The picture of what the catalog view shows (header row, colours and star pictures included),
// saved as a JPEG or BMP file or put on the clipboard.

#include "platform/fileops.h"

#include <QImage>
#include <QString>

class QWidget;

// The picture dialog's filter: 1 JPEG, 2 BMP, 3 all files.
QString GridPictureFilter();

// The file a chosen name is written to: with filter 1 or 3 a JPEG file whose name ends in ".jpg"
// (any letter case; else ".jpg" is appended), with filter 2 a BMP file ending in ".bmp".
struct GridPictureTarget {
    QString path;
    bool jpeg = true;
};
GridPictureTarget GridPictureTargetFor(const QString &chosen, int filterIndex);

// The view as it is shown.
QImage GridPicture(QWidget *view);
// Writes the picture (JPEG through libjpeg, quality 90; BMP through Qt).
FileResult SaveGridPicture(const QImage &picture, const GridPictureTarget &target);

// The Export submenu's picture commands.
void ExportGridPictureCommand(QWidget *view, int filterIndex);
void GridPictureToClipboard(QWidget *view);
