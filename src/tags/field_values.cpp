/*
 * Shows the values of a tag field as one text and works out what an edited text stores; the
 * comparison relies on JoinFieldValues giving exactly the text that was shown.
 */
#include "tags/field_values.h"

namespace {

// A text with every line break (CR LF, CR or LF) as LF.
QString withLfBreaks(QString text)
{
    // CR LF goes first; otherwise its CR would become a second LF.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

QString FieldValueSeparator()
{
    return QStringLiteral("; ");
}

QString JoinFieldValues(const QStringList &values)
{
    if (values.size() == 1)
        return values.front();
    QStringList shown;
    for (const QString &v : values)
        if (!v.isEmpty())
            shown.append(v);
    return shown.join(FieldValueSeparator());
}

QStringList SplitFieldValues(const QString &text)
{
    return text.split(FieldValueSeparator(), Qt::SkipEmptyParts);
}

std::optional<QStringList> FieldValuesToWrite(const QStringList &stored, const QString &text)
{
    const QString shown = JoinFieldValues(stored);
    if (text == shown || withLfBreaks(text) == withLfBreaks(shown))
        return std::nullopt;
    if (text.isEmpty())
        return QStringList();
    // Empty values do not count: "A" and "" show as "A", so a new text "B; C" stays one value.
    qsizetype held = 0;
    for (const QString &v : stored)
        held += v.isEmpty() ? 0 : 1;
    return held > 1 ? SplitFieldValues(text) : QStringList {text};
}
