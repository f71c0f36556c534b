// Pictures of picture frames as images, decoded from and encoded to memory.

#include "tags/id3v2_frame_classes.h"

#include <QBuffer>
#include <QImage>

bool Id3v2PictureFrame::AssignTo(QImage &AImage) const
{
    if (IsLink() || FData.isEmpty())
        return false;
    // The image format is detected from the bytes; the stored MIME type plays no part.
    return AImage.loadFromData(FData);
}

bool Id3v2PictureFrame::AssignFrom(const QImage &AImage, const char *AFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into a local buffer first leaves the frame untouched when saving fails.
    if (!AImage.save(&buffer, AFormat))
        return false;
    const QByteArray format = QByteArray(AFormat).toLower();
    // "JPG" becomes image/jpeg, "PNG" becomes image/png.
    SetMIMEType(format == "jpg" || format == "jpeg" ? QByteArray("image/jpeg") : "image/" + format);
    SetURL(QByteArray());
    SetData(bytes);
    return true;
}
