#include "platform/dialog_filter.h"

#include <QStringList>

namespace {

// One pattern of a Windows filter as Qt matches it here: "*.*" stands for every file there, also
// for names without a dot.
QString qtPattern(const QString &pattern)
{
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

QStringList qtFilters(const QString &pipeFilter)
{
    if (pipeFilter.isEmpty())
        return {};
    const QStringList parts = pipeFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // A description without patterns after it (a text without "|", or an odd last part) is an
        // entry of its own that shows every file.
        QStringList patterns;
        if (i + 1 < parts.size())
            for (const QString &p : parts[i + 1].split(u';', Qt::SkipEmptyParts))
                if (!p.trimmed().isEmpty())
                    patterns << qtPattern(p.trimmed());
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

} // namespace

QString QtNameFilter(const QString &pipeFilter)
{
    return qtFilters(pipeFilter).join(QStringLiteral(";;"));
}

QString QtNameFilterAt(const QString &pipeFilter, int index)
{
    const QStringList filters = qtFilters(pipeFilter);
    return index >= 1 && index <= filters.size() ? filters[index - 1] : QString();
}
