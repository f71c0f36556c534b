#include "views/find_search.h"

#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"

#include <QChar>

#include <algorithm>

const std::vector<FindColumn> &FindColumns()
{
    static const std::vector<FindColumn> columns = {
        {"cbFileName", ColFileName, 19, "File Name", true},
        {"cbArtist", ColArtist, 1, "Artist", true},
        {"cbSongName", ColTitle, 2, "Title", true},
        {"cbAlbum", ColAlbum, 3, "Album", true},
        {"cbComment", ColComment, 7, "Comment", true},
        {"cbOrigArtist", ColOrigArtist, 9, "Original", false},
        {"cbComposer", ColComposer, 8, "Composer", false},
        {"cbURL", ColURL, 11, "URL", false},
        {"cbCoded", ColEncodedBy, 12, "Encoded", false},
        {"cbCopyright", ColCopyright, 10, "Copyright", false},
        {"cbSongText", ColLyrics, 13, "Lyrics", false},
        {"cbPicComment", ColImageComment, 15, "Comment of Image", false},
        {"cbUserField", ColUserField, 26, "User Field", false},
        {"cbImage", ColImage, 14, "Image", false},
    };
    return columns;
}

bool IsFindSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'.':
    case u',':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'\r':
    case u'\n':
    case u'\t':
        return true;
    default:
        return false;
    }
}

FindMatcher::FindMatcher(const QString &text, bool caseSensitive, bool wholeWords)
    : m_text(caseSensitive ? text : FoldUpper(text))
    , m_caseSensitive(caseSensitive)
    , m_wholeWords(wholeWords)
{
    // A word never holds a separator, so such a text finds no word.
    if (wholeWords && std::any_of(m_text.cbegin(), m_text.cend(), IsFindSeparator))
        m_text.clear();
}

bool FindMatcher::matches(QStringView cell)
{
    if (m_text.isEmpty() || cell.size() < m_text.size())
        return false;
    QStringView hay = cell;
    if (!m_caseSensitive) {
        FoldUpper(cell, m_buffer);
        hay = m_buffer;
    }
    if (!m_wholeWords)
        return hay.indexOf(m_text) >= 0;
    // A word equals the text when the text occurs with a separator (or an end) on
    // both sides.
    const qsizetype len = m_text.size();
    for (qsizetype from = 0;;) {
        const qsizetype at = hay.indexOf(m_text, from);
        if (at < 0)
            return false;
        const bool startOk = at == 0 || IsFindSeparator(hay[at - 1]);
        const bool endOk = at + len == hay.size() || IsFindSeparator(hay[at + len]);
        if (startOk && endOk)
            return true;
        from = at + 1;
    }
}

FindRun::FindRun(const StringGrid &catalog, StringGrid &results, const QString &text, bool caseSensitive,
                 bool wholeWords)
    : m_catalog(catalog)
    , m_results(results)
    , m_matcher(text, caseSensitive, wholeWords)
    , m_listed(size_t(std::max(catalog.rowCount(), 1)), false)
    , m_count(ResultCount(results))
{
}

void FindRun::ResetResults(StringGrid &results)
{
    results.setRowCount(2);
    for (int c = 0; c <= FindResultCol::CatalogRow; ++c)
        results.setCell(c, 1, QString());
}

int FindRun::ResultCount(const StringGrid &results)
{
    if (results.rowCount() <= 1)
        return 0;
    if (results.rowCount() == 2 && results.isCellEmpty(FindResultCol::Path, 1))
        return 0;
    return results.rowCount() - 1;
}

int FindRun::pumpRows = 4096;

int FindRun::searchColumn(int catalogColumn, const QString &foundAt, const std::function<void()> &pump)
{
    const int piece = std::max(pumpRows, 1);
    const auto between = [&pump] {
        if (pump)
            pump();
        return true;
    };
    std::vector<int> found;
    const int rows = m_catalog.rowCount();
    for (int r = 1; r < rows; ++r) {
        if (r % piece == 0)
            between();
        if (m_listed[size_t(r)])
            continue;
        if (m_matcher.matches(m_catalog.cellView(catalogColumn, r))) {
            m_listed[size_t(r)] = true;
            found.push_back(r);
        }
    }
    if (found.empty())
        return m_count;
    GridUpdateBracket update(m_results);
    const int first = m_count + 1;
    SetRowCountInPieces(m_results, first + int(found.size()), between);
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0 && i % size_t(piece) == 0)
            between();
        const int r = found[i];
        const int row = first + int(i);
        for (int c = 0; c < 6; ++c)
            m_results.setCell(c, row, m_catalog.cellView(c, r));
        m_results.setCell(FindResultCol::FoundAt, row, foundAt);
        m_results.setCell(FindResultCol::Path, row, m_catalog.cell(ColFilePath, r) + m_catalog.cell(ColFileName, r));
        m_results.setCell(FindResultCol::CatalogRow, row, QString::number(r));
    }
    m_count += int(found.size());
    update.end();
    return m_count;
}

QStringList FindHistoryAfter(const QStringList &items, const QString &text)
{
    if (text.isEmpty())
        return items;
    QStringList out = items;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].compare(text, Qt::CaseInsensitive) == 0) {
            out.move(i, 0);
            return out;
        }
    }
    out.prepend(text);
    return out;
}

QString FoundStatusText(int count)
{
    return Lang(QStringLiteral("Strings"), 13, QStringLiteral("Found:")) + QLatin1Char(' ') + QString::number(count);
}
