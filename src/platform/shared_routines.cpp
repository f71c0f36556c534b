#include "platform/shared_routines.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>

ConversionError::ConversionError(const QString &message) : std::runtime_error(message.toStdString()) {}

void ForceFolders(const QString &path)
{
    if (path.isEmpty())
        return;
    QString full = path;
    if (!full.endsWith(u'/'))
        full += u'/';
    QString prefix;
    prefix.reserve(full.size());
    for (const QChar c : std::as_const(full)) {
        prefix += c;
        if (c != u'/' || prefix == QLatin1String("/"))
            continue;
        if (!QFileInfo(prefix).isDir())
            QDir().mkdir(prefix); // a failure is ignored; deeper levels are still tried
    }
}

QString ReplaceAll(const QString &text, const QString &oldPattern, const QString &newPattern, bool matchCase)
{
    if (oldPattern.isEmpty())
        return text;
    QString result = text;
    result.replace(oldPattern, newPattern, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return result;
}

namespace {

bool parseFloat(const QString &text, double &out)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    out = locale.toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

float StrToFloatAnySep(const QString &text)
{
    double value = 0;
    if (!parseFloat(text, value)) {
        QString other = text;
        if (other.contains(u'.'))
            other.replace(u'.', u',');
        else if (other.contains(u','))
            other.replace(u',', u'.');
        if (!parseFloat(other, value))
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(other));
    }
    if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw ConversionError(QStringLiteral("'%1' is beyond the range of a floating point value").arg(text));
    return float(value);
}
