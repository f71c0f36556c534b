#include "formats/import_limits.h"

#include <QLocale>

QString ImportTextTooLargeMessage()
{
    return QStringLiteral("The cells hold more than %1 characters of text in all, more than an import takes.")
        .arg(QLocale(QLocale::English).toString(MaxImportTextChars));
}
