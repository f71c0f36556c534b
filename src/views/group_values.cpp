#include "views/group_values.h"

#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "platform/work_aside.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "views/catalog_row_parts.h"
#include "views/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

struct GroupInfo {
    int languageKey;
    const char *caption;
    int column;
};

constexpr GroupInfo groupInfo[CatalogGroupCount] = {
    {1, "All Files", -1},        {2, "Artists", ColArtist},   {10, "Composers", ColComposer}, {3, "Titles", ColTitle},
    {4, "Albums", ColAlbum},     {5, "Years", ColYear},       {6, "Genres", ColGenre},        {7, "Ratings", ColRating},
    {8, "Formats", ColFileName}, {9, "Folders", ColFilePath},
};

bool validGroup(int g)
{
    return g >= 0 && g < CatalogGroupCount;
}

// The rating cell without its CR LF pairs.
QString ratingValue(QStringView cell)
{
    QString v = cell.toString();
    v.remove(QStringLiteral("\r\n"));
    return v;
}

QString ratingName(const QString &value, const RatingNames &names)
{
    if (value.isEmpty() || value == QLatin1String("0"))
        return names.none;
    if (value.size() == 1 && value[0] >= QLatin1Char('1') && value[0] <= QLatin1Char('5'))
        return QStringLiteral("[%1] %2").arg(value, names.stars[value[0].unicode() - '1']);
    return value;
}

// The first character of a text (a whole surrogate pair), or empty.
QStringView firstCharacter(QStringView text)
{
    if (text.isEmpty())
        return {};
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return text.left(2);
    return text.left(1);
}

// A Folders value that names a whole path rather than a folder under the scan root.
bool isFullPathValue(QStringView value)
{
    return value.startsWith(QLatin1Char('/')) || (value.size() >= 2 && value[1] == QLatin1Char(':'));
}

// The column whose cell a group whose values are matched by equality compares, and the part of
// that cell it compares (a view into it).
int keyColumn(CatalogGroup group)
{
    switch (group) {
    case CatalogGroup::Titles:
        return ColTitle;
    case CatalogGroup::Formats:
        return ColFileName;
    case CatalogGroup::Folders:
        return ColFilePath;
    default:
        return groupInfo[int(group)].column;
    }
}

QStringView keyOfCell(CatalogGroup group, QStringView cell)
{
    switch (group) {
    case CatalogGroup::Titles:
        return firstCharacter(cell);
    case CatalogGroup::Formats:
        return FileExtension(cell);
    case CatalogGroup::Folders:
        return FolderNameOfPath(cell);
    default:
        return cell;
    }
}

// The values of the catalog rows gathered in parts at once, in display order: addRows(list, from,
// to) adds the values of rows [from, to) to a list of the part's own, and the lists are joined in
// row order, so that the first spelling met is kept. The lists hold copies of the values: they are
// joined and sorted on a thread of their own while the pauses between pieces go on.
template<typename AddRows>
QStringList gatherInParts(int rows, const RowPieces &pieces, const AddRows &addRows)
{
    std::vector<TextRules::SortedValueList> parts(size_t(CatalogRowPartsInPieces(rows, pieces.rows)));
    ForCatalogRowPartsInPieces(rows, pieces.rows, pieces.pause(),
                               [&](int from, int to, int part) { addRows(parts[size_t(part)], from, to); });
    if (!pieces.between)
        return TextRules::SortedValueList::valuesOf(parts);
    return WorkAside([&parts] { return TextRules::SortedValueList::valuesOf(parts); }, pieces.between);
}

// The value index of each spelling met in the catalog (views into the grid), in an
// open-addressing table: the spelling is hashed once per row and normalised once per spelling.
class SpellingTable {
public:
    template<typename Lookup>
    int value(QStringView spelling, const Lookup &lookup)
    {
        const quint64 hash = TextRules::hashText(spelling);
        const quint32 tag = quint32(hash >> 32);
        const size_t mask = m_slots.size() - 1;
        size_t s = size_t(hash) & mask;
        for (; m_slots[s].entry != 0; s = (s + 1) & mask) {
            const Entry &e = m_entries[m_slots[s].entry - 1];
            if (m_slots[s].tag == tag && e.spelling == spelling)
                return e.value;
        }
        const int v = lookup();
        m_entries.push_back({spelling, hash, v});
        m_slots[s] = {tag, quint32(m_entries.size())};
        if (m_entries.size() * 2 > m_slots.size())
            grow();
        return v;
    }

private:
    struct Entry {
        QStringView spelling;
        quint64 hash;
        int value;
    };
    struct Slot {
        quint32 tag = 0;
        quint32 entry = 0; // index + 1, 0 = free
    };
    void grow()
    {
        std::vector<Slot> bigger(m_slots.size() * 2);
        const size_t mask = bigger.size() - 1;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            size_t s = size_t(m_entries[i].hash) & mask;
            while (bigger[s].entry != 0)
                s = (s + 1) & mask;
            bigger[s] = {quint32(m_entries[i].hash >> 32), quint32(i + 1)};
        }
        m_slots = std::move(bigger);
    }
    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots = std::vector<Slot>(1024);
};

} // namespace

int CatalogGroupLanguageKey(int group)
{
    return validGroup(group) ? groupInfo[group].languageKey : 0;
}

QString CatalogGroupCaption(int group)
{
    return validGroup(group) ? QString::fromLatin1(groupInfo[group].caption) : QString();
}

RatingNames RatingNames::fromLanguage()
{
    RatingNames n;
    const QString s = QStringLiteral("Strings");
    n.none = Lang(s, 72, n.none);
    for (int i = 0; i < 5; ++i)
        n.stars[i] = Lang(s, 71 - i, n.stars[i]);
    return n;
}

QStringView FileExtension(QStringView fileName)
{
    // One walk from the end: a "/" met before any "." means no extension.
    for (qsizetype i = fileName.size(); i-- > 0;) {
        const char16_t c = fileName[i].unicode();
        if (c == u'.')
            return fileName.mid(i + 1);
        if (c == u'/')
            return {};
    }
    return {};
}

QStringView FolderNameOfPath(QStringView filePath)
{
    QStringView p = filePath;
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

QStringList GatherGroupValues(const StringGrid &full, CatalogGroup group, const GroupContext &context,
                              const RowPieces &pieces)
{
    const int rows = full.rowCount();
    if (!validGroup(int(group)) || group == CatalogGroup::AllFiles)
        return {};
    // An empty catalog (its one blank row) has no values.
    if (CatalogDocument::IsEmptyCatalog(full))
        return {};
    // Each part of the rows lists the values of its rows; the parts are joined in row order, so the
    // first spelling met is kept.
    switch (group) {
    case CatalogGroup::Titles:
        return gatherInParts(rows, pieces, [&](TextRules::SortedValueList &part, int from, int to) {
            full.forEachInColumn(ColTitle, from, to, [&](int, QStringView title) {
                if (const QStringView c = firstCharacter(title); !c.isEmpty())
                    part.add(c);
            });
        });
    case CatalogGroup::Formats:
        return gatherInParts(rows, pieces, [&](TextRules::SortedValueList &part, int from, int to) {
            QSet<QStringView> seen;
            full.forEachInColumn(ColFileName, from, to, [&](int, QStringView name) {
                if (const QStringView ext = FileExtension(name); !seen.contains(ext)) {
                    seen.insert(ext);
                    part.add(TextRules::upper(ext));
                }
            });
        });
    case CatalogGroup::Ratings:
        return gatherInParts(rows, pieces, [&](TextRules::SortedValueList &part, int from, int to) {
            QHash<QString, bool> seen;
            full.forEachInColumn(ColRating, from, to, [&](int, QStringView cell) {
                const QString v = ratingValue(cell);
                if (!seen.contains(v)) {
                    seen.insert(v, true);
                    part.add(ratingName(v, context.ratings));
                }
            });
        });
    case CatalogGroup::Folders: {
        // The list skips what it holds already, so a folder met again adds nothing; rows of one
        // folder mostly follow each other, and the row before's folder needs no look-up at all.
        const QString &root = context.scanRoot;
        QStringList values = gatherInParts(rows, pieces, [&](TextRules::SortedValueList &part, int from, int to) {
            part.reserve(to - from);
            QStringView lastPath, lastTop;
            full.forEachInColumn(ColFilePath, from, to, [&](int r, QStringView p) {
                if (r > from && p == lastPath)
                    return;
                lastPath = p;
                if (root.isEmpty()) {
                    part.add(FolderNameOfPath(p));
                } else if (p.startsWith(root)) {
                    QStringView rest = p.mid(root.size());
                    if (rest.endsWith(QLatin1Char('/')))
                        rest.chop(1);
                    part.add(rest);
                    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
                    const QStringView top = slash < 0 ? rest : rest.left(slash);
                    if (top != lastTop || lastTop.isNull()) {
                        part.add(top);
                        lastTop = top;
                    }
                } else {
                    part.add(p);
                }
            });
        });
        if (!root.isEmpty() && !values.isEmpty() && values.first().isEmpty())
            values.removeFirst();
        return values;
    }
    default: {
        const int col = groupInfo[int(group)].column;
        return gatherInParts(rows, pieces, [&](TextRules::SortedValueList &part, int from, int to) {
            full.forEachInColumn(col, from, to, [&](int, QStringView v) { part.add(v); });
        });
    }
    }
}

namespace {

// The chosen Folders values as the folders they select, keyed without their closing "/" by views
// into the values (nothing is copied): a value under the scan root by itself, a full-path value
// in a table of its own; the first value of each folder is kept.
class FolderValueIndex {
public:
    FolderValueIndex(const QStringList &values, qsizetype rootSize) : m_rootSize(rootSize)
    {
        m_underRoot.reserve(values.size());
        for (int i = 0; i < values.size(); ++i) {
            const QString &v = values[i];
            if (v.isEmpty())
                continue;
            const bool whole = isFullPathValue(v);
            QStringView key(v);
            if (key.endsWith(QLatin1Char('/')))
                key.chop(1);
            QHash<QStringView, int> &table = whole ? m_whole : m_underRoot;
            if (table.contains(key))
                continue;
            table.insert(key, i);
            // The length of the folder, its closing "/" included.
            const qsizetype length = (whole ? 0 : rootSize) + key.size() + 1;
            m_shortest = std::min(m_shortest, length);
            m_longest = std::max(m_longest, length);
        }
    }

    // The first value whose folder holds the path (-1: none). Only prefixes as long as some folder
    // are looked up.
    int firstValueOver(QStringView path, QStringView root) const
    {
        const bool underRoot = path.startsWith(root);
        int best = -1;
        const auto take = [&best](const QHash<QStringView, int> &table, QStringView key) {
            const auto it = table.constFind(key);
            if (it != table.constEnd() && (best < 0 || *it < best))
                best = *it;
        };
        for (qsizetype at = path.indexOf(QLatin1Char('/'), std::max<qsizetype>(m_shortest - 1, 0));
             at >= 0 && at < m_longest; at = path.indexOf(QLatin1Char('/'), at + 1)) {
            if (!m_whole.isEmpty())
                take(m_whole, path.left(at));
            if (underRoot && at > m_rootSize)
                take(m_underRoot, path.sliced(m_rootSize, at - m_rootSize));
        }
        return best;
    }

private:
    QHash<QStringView, int> m_underRoot, m_whole;
    qsizetype m_rootSize;
    qsizetype m_shortest = std::numeric_limits<qsizetype>::max(), m_longest = 0;
};

} // namespace

QVector<int> MatchGroupRows(const StringGrid &full, CatalogGroup group, const QStringList &values,
                            const GroupContext &context, const RowPieces &pieces)
{
    QVector<int> result;
    const int rows = full.rowCount();
    if (!validGroup(int(group)) || group == CatalogGroup::AllFiles || values.isEmpty() || rows < 2)
        return result;

    // The passes over the rows stop once the caller says so (nothing is matched then).
    const auto between = pieces.pause();
    const auto goOn = [&between, &pieces] {
        between();
        return !pieces.stopped();
    };
    // The value each row is selected by (-1: none); the rows are then listed value by value. (Made
    // by the parts, a piece at a time: the memory of millions of rows, fresh to the process, may
    // come slowly.)
    const std::unique_ptr<int[]> valueOfRow(new int[size_t(rows)]);
    valueOfRow[0] = -1;
    if (!ForCatalogRowPartsInPieces(rows, pieces.rows, goOn, [&](int from, int to, int) {
            std::fill(valueOfRow.get() + from, valueOfRow.get() + to, -1);
        }))
        return result;
    bool stopped = false;
    auto byPredicate = [&](int i, const auto &matches) {
        stopped = stopped || !ForCatalogRowPartsInPieces(rows, pieces.rows, goOn, [&](int from, int to, int) {
                      for (int r = from; r < to; ++r)
                          if (valueOfRow[size_t(r)] < 0 && matches(r))
                              valueOfRow[size_t(r)] = i;
                  });
    };

    if (group == CatalogGroup::Ratings) {
        for (int i = 0; i < values.size(); ++i) {
            const QString &v = values[i];
            if (v == context.ratings.none) {
                byPredicate(i, [&](int r) {
                    const QString value = ratingValue(full.cellView(ColRating, r));
                    return value.isEmpty() || value == QLatin1String("0");
                });
            } else if (v.size() >= 2 && v[0] == QLatin1Char('[') && v[1].isDigit()) {
                const QChar digit = v[1];
                byPredicate(i, [&](int r) { return full.cellView(ColRating, r).contains(digit); });
            } else {
                byPredicate(
                    i, [&](int r) { return TextRules::equalsIgnoreCase(ratingValue(full.cellView(ColRating, r)), v); });
            }
        }
    } else if (group == CatalogGroup::Folders && !context.scanRoot.isEmpty()) {
        // A value selects the rows under root + value + "/" (a full-path value: under itself). Every
        // such folder is a prefix of the File Path that ends at a "/", so each row looks up its own
        // prefixes; the first value wins. The index of millions of values is made aside.
        const QString &root = context.scanRoot;
        const auto makeIndex = [&] { return FolderValueIndex(values, root.size()); };
        const FolderValueIndex index = pieces.between ? WorkAside(makeIndex, pieces.between) : makeIndex();
        stopped = !ForCatalogRowPartsInPieces(rows, pieces.rows, goOn, [&](int from, int to, int) {
            QStringView last;
            int best = -1;
            bool haveLast = false;
            full.forEachInColumn(ColFilePath, from, to, [&](int r, QStringView path) {
                if (!haveLast || path != last) { // the tracks of an album follow each other
                    haveLast = true;
                    last = path;
                    best = index.firstValueOver(path, root);
                }
                valueOfRow[size_t(r)] = best;
            });
        });
    } else {
        // Equality without regard to case (Formats: exact, the values are upper case already). Each
        // spelling met in the catalog is looked up once.
        QHash<QString, int> formats;
        TextRules::SortedValueList distinct;
        std::vector<int> firstOf; // the first value of each distinct one
        for (int i = 0; i < values.size(); ++i) {
            if (group == CatalogGroup::Formats) {
                if (!formats.contains(values[i]))
                    formats.insert(values[i], i);
            } else if (group == CatalogGroup::Titles ? distinct.add(firstCharacter(values[i]))
                                                     : distinct.add(values[i])) {
                firstOf.push_back(i);
            }
        }
        const auto valueOf = [&](QStringView raw) {
            if (group == CatalogGroup::Formats)
                return formats.value(TextRules::upper(raw), -1);
            const int k = distinct.indexOf(raw);
            return k < 0 ? -1 : firstOf[size_t(k)];
        };
        stopped = !ForCatalogRowPartsInPieces(rows, pieces.rows, goOn, [&](int from, int to, int) {
            SpellingTable bySpelling;
            QStringView last;
            int lastValue = -1;
            bool haveLast = false;
            full.forEachInColumn(keyColumn(group), from, to, [&](int r, QStringView cell) {
                if (group == CatalogGroup::Titles && cell.isEmpty())
                    return;
                const QStringView raw = keyOfCell(group, cell);
                if (!haveLast || raw != last) { // rows of one album mostly follow each other
                    haveLast = true;
                    last = raw;
                    lastValue = bySpelling.value(raw, [&] { return valueOf(raw); });
                }
                valueOfRow[size_t(r)] = lastValue;
            });
        });
    }
    if (stopped)
        return result;
    // The rows of each value chained in catalog order (each row's place names the next row of its
    // value, once its value has been read), then listed value after value: the list is written
    // from its start, a piece at a time, and no long list is filled in one step.
    const int pieceRows = std::max(pieces.rows, 1);
    int *next = valueOfRow.get();
    std::vector<int> first(size_t(values.size()), -1), last(size_t(values.size()), -1);
    qsizetype count = 0;
    for (int r = 1; r < rows; ++r) {
        if (r % pieceRows == 0)
            between();
        const int v = next[r];
        if (v < 0)
            continue;
        ++count;
        if (last[size_t(v)] < 0)
            first[size_t(v)] = r;
        else
            next[last[size_t(v)]] = r;
        last[size_t(v)] = r;
    }
    for (const int r : last)
        if (r >= 0)
            next[r] = -1;
    result.reserve(count);
    for (const int f : first)
        for (int r = f; r >= 0; r = next[r]) {
            result.append(r);
            if (result.size() % pieceRows == 0)
                between();
        }
    return result;
}

void BuildGroupView(StringGrid &sg, const StringGrid &full, const QVector<int> &rows, const RowPieces &pieces)
{
    const auto between = pieces.pause();
    const auto pause = [&between] {
        between();
        return true;
    };
    const int pieceRows = std::max(pieces.rows, 1);
    // Ended however the building ends (it may run out of memory).
    GridUpdateBracket update(sg);
    // Each chosen row once, at its first place; a row's texts are shared with the full copy, and
    // only the rows shown are made.
    const int total = full.rowCount();
    QVector<int> order;
    order.reserve(std::min<qsizetype>(rows.size(), total));
    // (Taken zeroed from the system, its memory touched as the rows are: a piece at a time.)
    const std::unique_ptr<char, decltype(&std::free)> chosen(static_cast<char *>(std::calloc(size_t(total), 1)),
                                                             &std::free);
    if (!chosen)
        throw std::bad_alloc();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0 && i % pieceRows == 0)
            pause();
        const int r = rows[i];
        if (r >= 1 && r < total && !chosen.get()[r]) {
            chosen.get()[r] = 1;
            order << r;
        }
    }
    const int shown = int(order.size());
    sg.copyRowFrom(full, 0, 0, CatalogColumnCount);
    // The rows of the view before are reused, made over whole; those beyond the new view are freed
    // aside (a long catalog's rows take a while to free), their memory left to the process for the
    // next view; no step moves or makes many rows. Without a row chosen: one blank row, without the
    // colour or images of the row it replaces.
    sg.setRowCountInSteps(shown + 1, between, FreedRowsMemory::KeptForReuse);
    if (shown == 0)
        sg.setRowCount(2);
    // Each row with its place in the full copy, written without a text of its own; a piece of rows
    // at a time, the events let through within a piece that runs long as well.
    for (int at = 0; at < shown; at += pieceRows) {
        if (at > 0)
            pause();
        sg.setRowsFrom(full, order.constData() + at, std::min(pieceRows, shown - at), 1 + at, CatalogColumnCount,
                       ColRowMap, between);
    }
    update.end();
}

int FirstValueHit(const QStringList &values, int from, const QString &needle, int blockValues)
{
    const QString upperNeedle = TextRules::upper(needle);
    if (upperNeedle.isEmpty())
        return -1;
    const int count = int(values.size());
    blockValues = std::max(blockValues, 1);
    for (int block = std::max(from, 0); block < count; block += blockValues) {
        const int end = int(std::min<qint64>(qint64(block) + blockValues, count));
        const int parts = PartsFor(end - block, 16384, 8);
        std::vector<int> hits(size_t(parts), -1);
        WorkInParts(end - block, parts, [&](qsizetype b, qsizetype e, int part) {
            for (int i = block + int(b); i < block + int(e); ++i)
                if (TextRules::upper(values.at(i)).contains(upperNeedle)) {
                    hits[size_t(part)] = i;
                    return;
                }
        });
        for (int hit : hits)
            if (hit >= 0)
                return hit;
    }
    return -1;
}
