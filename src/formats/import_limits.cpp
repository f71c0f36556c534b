#include "formats/import_limits.h"

#include <QLocale>

#include <algorithm>

namespace {

QString number(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

} // namespace

QString ImportTextTooLargeMessage()
{
    return QStringLiteral("The cells hold more than %1 characters of text in all, more than an import takes.")
        .arg(number(MaxImportTextChars));
}

qint64 MaxImportUnpackedBytes(qint64 fileSize)
{
    constexpr qint64 least = qint64(32) << 20, most = qint64(256) << 20, inflation = 64;
    return std::min(most, std::max(least, std::max<qint64>(fileSize, 0) * inflation));
}

QString ImportXmlTooDeepMessage()
{
    return QStringLiteral("The file nests its elements more than %1 deep, more than an import takes.")
        .arg(MaxImportXmlDepth);
}

QString ImportXmlTooManyAttributesMessage()
{
    return QStringLiteral("An element of the file holds more than %1 attributes, more than an import takes.")
        .arg(number(MaxImportXmlAttributes));
}

QString ImportSheetTooLargeMessage(qint64 rows, qint64 columns)
{
    return QStringLiteral("The sheet declares %1 rows by %2 columns, more cells than an import of a file this "
                          "small takes.")
        .arg(number(rows), number(columns));
}

qint64 ImportAllowance(qint64 bytesRead)
{
    return std::max(ImportCostFactor * bytesRead, ImportCostFloor);
}

bool ImportRowsFit(qint64 rows, qint64 bytesRead)
{
    return rows <= ImportAllowance(bytesRead) / ImportRowBytes;
}

QString ImportTooManyRowsMessage(qint64 rows, qint64 bytesRead)
{
    return QStringLiteral("The file holds %1 entries in %2 bytes: their rows would take more than ten times its "
                          "size in memory")
        .arg(number(rows), number(bytesRead));
}
