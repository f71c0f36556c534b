#include "platform/dialog_filter.h"

#include <QStringList>

namespace {

QStringList qtFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.simplified() + u')';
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
