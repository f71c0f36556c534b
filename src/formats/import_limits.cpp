#include "formats/import_limits.h"

#include <QLocale>

#include <algorithm>

QString ImportTextTooLargeMessage()
{
    return QStringLiteral("The cells hold more than %1 characters of text in all, more than an import takes.")
        .arg(QLocale(QLocale::English).toString(MaxImportTextChars));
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
    const QLocale english(QLocale::English);
    return QStringLiteral("The file holds %1 entries in %2 bytes: their rows would take more than ten times its "
                          "size in memory")
        .arg(english.toString(rows), english.toString(bytesRead));
}
