#include "views/group_values.h"

#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "shell/catalog_columns.h"
#include "views/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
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

// The text of a row that a group whose values are matched by equality compares (a view into the
// grid), and the normalised key made of it.
QStringView rawKey(const StringGrid &full, CatalogGroup group, int row)
{
    switch (group) {
    case CatalogGroup::Titles:
        return firstCharacter(full.cellView(ColTitle, row));
    case CatalogGroup::Formats:
        return FileExtension(full.cellView(ColFileName, row));
    case CatalogGroup::Folders:
        return FolderNameOfPath(full.cellView(ColFilePath, row));
    default:
        return full.cellView(groupInfo[int(group)].column, row);
    }
}

QString normalisedKey(CatalogGroup group, QStringView raw)
{
    return group == CatalogGroup::Formats ? TextRules::upper(raw) : TextRules::fold(raw);
}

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

QStringList GatherGroupValues(const StringGrid &full, CatalogGroup group, const GroupContext &context)
{
    const int rows = full.rowCount();
    if (!validGroup(int(group)) || group == CatalogGroup::AllFiles)
        return {};
    // An empty catalog (its one blank row) has no values.
    if (rows < 2 || (rows == 2 && full.isCellEmpty(ColFileSize, 1) && full.isCellEmpty(ColFilePath, 1)))
        return {};
    TextRules::SortedValueList list;
    switch (group) {
    case CatalogGroup::Titles:
        for (int r = 1; r < rows; ++r)
            if (const QStringView c = firstCharacter(full.cellView(ColTitle, r)); !c.isEmpty())
                list.add(c);
        break;
    case CatalogGroup::Formats: {
        QSet<QStringView> seen;
        for (int r = 1; r < rows; ++r)
            if (const QStringView ext = FileExtension(full.cellView(ColFileName, r)); !seen.contains(ext)) {
                seen.insert(ext);
                list.add(TextRules::upper(ext));
            }
        break;
    }
    case CatalogGroup::Ratings: {
        QHash<QString, bool> seen;
        for (int r = 1; r < rows; ++r) {
            const QString v = ratingValue(full.cellView(ColRating, r));
            if (!seen.contains(v)) {
                seen.insert(v, true);
                list.add(ratingName(v, context.ratings));
            }
        }
        break;
    }
    case CatalogGroup::Folders: {
        // The list skips what it holds already, so a folder met again adds nothing; rows of one
        // folder mostly follow each other, and the row before's folder needs no look-up at all.
        const QString &root = context.scanRoot;
        list.reserve(rows);
        QStringView lastPath, lastTop;
        for (int r = 1; r < rows; ++r) {
            const QStringView p = full.cellView(ColFilePath, r);
            if (r > 1 && p == lastPath)
                continue;
            lastPath = p;
            if (root.isEmpty()) {
                list.add(FolderNameOfPath(p));
            } else if (p.startsWith(root)) {
                QStringView rest = p.mid(root.size());
                if (rest.endsWith(QLatin1Char('/')))
                    rest.chop(1);
                list.add(rest);
                const qsizetype slash = rest.indexOf(QLatin1Char('/'));
                const QStringView top = slash < 0 ? rest : rest.left(slash);
                if (top != lastTop || lastTop.isNull()) {
                    list.add(top);
                    lastTop = top;
                }
            } else {
                list.add(p);
            }
        }
        QStringList values = list.values();
        if (!root.isEmpty() && !values.isEmpty() && values.first().isEmpty())
            values.removeFirst();
        return values;
    }
    default: {
        const int col = groupInfo[int(group)].column;
        for (int r = 1; r < rows; ++r)
            list.add(full.cellView(col, r));
        break;
    }
    }
    return list.values();
}

QVector<int> MatchGroupRows(const StringGrid &full, CatalogGroup group, const QStringList &values,
                            const GroupContext &context)
{
    QVector<int> result;
    const int rows = full.rowCount();
    if (!validGroup(int(group)) || group == CatalogGroup::AllFiles || values.isEmpty() || rows < 2)
        return result;

    std::vector<char> taken(size_t(rows), 0);
    // Rows selected by value i, in catalog order.
    std::vector<QVector<int>> buckets(size_t(values.size()));
    auto byPredicate = [&](int i, const auto &matches) {
        for (int r = 1; r < rows; ++r)
            if (!taken[size_t(r)] && matches(r)) {
                taken[size_t(r)] = 1;
                buckets[size_t(i)] << r;
            }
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
        // prefixes; the first value wins.
        QStringList folders;
        folders.reserve(values.size());
        for (const QString &v : values) {
            QString folder;
            if (!v.isEmpty()) {
                folder = isFullPathValue(v) ? v : context.scanRoot + v;
                if (!folder.endsWith(QLatin1Char('/')))
                    folder += QLatin1Char('/');
            }
            folders << folder;
        }
        QHash<QStringView, int> index;
        for (int i = 0; i < folders.size(); ++i)
            if (!folders[i].isEmpty() && !index.contains(QStringView(folders.at(i))))
                index.insert(QStringView(folders.at(i)), i);
        for (int r = 1; r < rows; ++r) {
            const QStringView path = full.cellView(ColFilePath, r);
            int best = -1;
            for (qsizetype at = path.indexOf(QLatin1Char('/')); at >= 0; at = path.indexOf(QLatin1Char('/'), at + 1)) {
                const auto it = index.constFind(path.left(at + 1));
                if (it != index.constEnd() && (best < 0 || *it < best))
                    best = *it;
            }
            if (best >= 0)
                buckets[size_t(best)] << r;
        }
    } else {
        // Equality without regard to case (Formats: exact, the values are upper case already). Each
        // spelling met in the catalog is normalised once.
        QHash<QString, int> index;
        for (int i = 0; i < values.size(); ++i) {
            const QString key = group == CatalogGroup::Formats  ? values[i]
                                : group == CatalogGroup::Titles ? TextRules::fold(firstCharacter(values[i]))
                                                                : TextRules::fold(values[i]);
            if (!index.contains(key))
                index.insert(key, i);
        }
        QHash<QStringView, int> bySpelling;
        for (int r = 1; r < rows; ++r) {
            if (group == CatalogGroup::Titles && full.isCellEmpty(ColTitle, r))
                continue;
            const QStringView raw = rawKey(full, group, r);
            auto cached = bySpelling.constFind(raw);
            if (cached == bySpelling.constEnd())
                cached = bySpelling.insert(raw, index.value(normalisedKey(group, raw), -1));
            if (*cached >= 0)
                buckets[size_t(*cached)] << r;
        }
    }
    for (const QVector<int> &b : buckets)
        result += b;
    return result;
}

void BuildGroupView(StringGrid &sg, const StringGrid &full, const QVector<int> &rows)
{
    sg.beginUpdate();
    // Each chosen row once, at its first place; a row's texts are shared with the full copy, and
    // only the rows shown are made.
    const int total = full.rowCount();
    QVector<int> order;
    order.reserve(std::min<qsizetype>(rows.size(), total));
    std::vector<char> chosen(size_t(total), 0);
    for (int r : rows)
        if (r >= 1 && r < total && !chosen[size_t(r)]) {
            chosen[size_t(r)] = 1;
            order << r;
        }
    const int shown = int(order.size());
    sg.copyRowFrom(full, 0, 0, CatalogColumnCount);
    if (shown == 0) {
        // One blank row, without the colour or images of the row it replaces.
        sg.setRowCount(1);
        sg.setRowCount(2);
    } else {
        // The rows of the view before are reused, made over whole.
        sg.setRowCount(shown + 1);
    }
    char16_t digits[16];
    for (int i = 0; i < shown; ++i) {
        sg.setRowFrom(full, order[i], i + 1, CatalogColumnCount);
        // The row's place in the full copy, written without a text of its own.
        qsizetype n = 0;
        for (unsigned v = unsigned(order[i]); v != 0 || n == 0; v /= 10)
            digits[n++] = char16_t(u'0' + v % 10);
        std::reverse(digits, digits + n);
        sg.loadCell(ColRowMap, i + 1, QStringView(digits, n));
    }
    sg.endUpdate();
}
