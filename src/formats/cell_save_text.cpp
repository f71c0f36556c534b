#include "formats/cell_save_text.h"

#include "formats/rich_text_plain.h"
#include "platform/string_grid.h"

CellTextClass ClassifyCellText(QStringView text)
{
    if (text.startsWith(QLatin1Char('=')) || text.startsWith(QLatin1String("|\\")))
        return CellTextClass::Formula;
    if (text.startsWith(QLatin1String("{\\")))
        return CellTextClass::RichText;
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('<'), i + 1)) {
        switch (text.at(i + 1).toUpper().unicode()) {
        case '/':
        case 'P':
        case 'I':
        case 'B':
        case 'C':
            return CellTextClass::Html;
        default:
            break;
        }
    }
    return CellTextClass::Plain;
}

QString SaveTextOf(const QString &text, const CellSaveOptions &options)
{
    switch (ClassifyCellText(text)) {
    case CellTextClass::Plain:
    case CellTextClass::Formula:
        return text;
    case CellTextClass::Html:
        return options.saveWithHtml ? text : StripHtmlTags(text);
    case CellTextClass::RichText:
        if (!options.saveWithRtf)
            return RichTextToPlain(text, u"\r\n");
        {
            QString kept = text;
            kept.remove(QLatin1Char('\r'));
            kept.remove(QLatin1Char('\n'));
            return kept;
        }
    }
    return text;
}

QString CellSaveText(const StringGrid &grid, int col, int row, const CellSaveOptions &options)
{
    if (options.mergedBase) {
        const QPoint base = options.mergedBase(col, row);
        col = base.x();
        row = base.y();
    }
    return SaveTextOf(grid.cell(col, row), options);
}

QStringView CellSaveTextView(const StringGrid &grid, int col, int row, QStringView stored, QString &scratch,
                             const CellSaveOptions &options)
{
    if (!options.mergedBase) {
        // Only rich text, and HTML when it is not kept, is changed on saving.
        const bool richText = stored.size() >= 2 && stored.at(0) == QLatin1Char('{')
                              && stored.at(1) == QLatin1Char('\\');
        if (!richText && (options.saveWithHtml || !stored.contains(QLatin1Char('<'))))
            return stored;
    }
    scratch = CellSaveText(grid, col, row, options);
    return scratch;
}

QStringView CellSaveTextView(const StringGrid &grid, int col, int row, QString &scratch, const CellSaveOptions &options)
{
    return CellSaveTextView(grid, col, row, options.mergedBase ? QStringView() : grid.cellView(col, row), scratch,
                            options);
}

QVector<int> SavedColumns(const StringGrid &grid)
{
    QVector<int> columns;
    if (grid.saveHiddenCells()) {
        const int total = grid.totalColCount();
        columns.reserve(total);
        for (int c = 0; c < total; ++c)
            columns << c;
        return columns;
    }
    const int shown = grid.colCount();
    columns.reserve(shown);
    for (int p = 0; p < shown; ++p)
        columns << grid.columnAtPosition(p);
    return columns;
}

QString StripHtmlTags(QStringView html)
{
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar ch = html.at(i);
        if (ch == QLatin1Char('<')) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
            if (close < 0) {
                out.append(html.mid(i));
                break;
            }
            const QStringView tag = html.mid(i + 1, close - i - 1).trimmed();
            if (tag.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0
                || tag.compare(QLatin1String("br/"), Qt::CaseInsensitive) == 0
                || tag.compare(QLatin1String("br /"), Qt::CaseInsensitive) == 0)
                out.append(QLatin1String("\r\n"));
            i = close + 1;
            continue;
        }
        if (ch == QLatin1Char('&')) {
            static const struct {
                const char *entity;
                char ch;
            } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
            bool done = false;
            for (const auto &e : entities) {
                const QLatin1String name(e.entity);
                if (html.mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    out.append(QLatin1Char(e.ch));
                    i += name.size();
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
        }
        out.append(ch);
        ++i;
    }
    return out;
}
