/*
 * Turns a chosen name and filter into a path and format, then encodes the picture wholly in memory
 * before the target is written.
 */
#include "formats/grid_picture_file.h"

#include "formats/jpeg_file.h"

#include <QBuffer>

GridPictureTarget GridPictureTargetFor(const QString &chosen, int filterIndex)
{
    GridPictureTarget target;
    target.jpeg = filterIndex != 2;
    target.path = chosen;
    // A name that ends in the extension already (any letter case) keeps it.
    const QLatin1String ext(target.jpeg ? ".jpg" : ".bmp");
    // Another extension is kept, not replaced: "plan.bmp" with filter 1 becomes "plan.bmp.jpg".
    if (!chosen.endsWith(ext, Qt::CaseInsensitive))
        target.path += ext;
    return target;
}

FileResult SaveGridPicture(const QImage &picture, const GridPictureTarget &target)
{
    QByteArray bytes;
    if (target.jpeg) {
        bytes = EncodeJpeg(picture);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A failed save may leave part of a BMP in bytes; emptying it makes the check below return
        // before the target is touched.
        if (!picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
            bytes.clear();
    }
    if (bytes.isEmpty())
        return FileResult::failure(QStringLiteral("The picture could not be encoded"));
    return fileops::saveWholeFile(target.path, bytes);
}
