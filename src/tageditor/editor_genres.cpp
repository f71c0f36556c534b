#include "tageditor/editor_genres.h"

#include "platform/string_grid.h"
#include "tags/genres.h"

#include <QSet>

#include <algorithm>

QStringList EditorV1GenreList()
{
    // The tag layer's list with the extensions already starts with the empty item.
    return ID3Genres(true);
}

std::optional<QString> ListedV1Genre(const QString &text, const QStringList &list)
{
    if (text.isEmpty())
        return QString();
    const auto listed = [&list](const QString &genre) -> std::optional<QString> {
        for (const QString &name : list)
            if (!name.isEmpty() && name.compare(genre, Qt::CaseInsensitive) == 0)
                return name;
        return std::nullopt;
    };
    if (std::optional<QString> name = listed(text))
        return name;
    const int id = ID3GenreToID(text, true);
    if (id == Genres::kNone)
        return std::nullopt;
    return listed(GenreIDToText(id, true));
}

std::optional<QString> ListedV1Genre(const QString &text)
{
    static const QStringList list = EditorV1GenreList();
    return ListedV1Genre(text, list);
}

QStringList EditorSecondGenreList(const QList<QPair<const StringGrid *, int>> &sources,
                                  const std::function<void()> &between)
{
    QStringList standard = ID3Genres(true);
    standard.removeAll(QString());
    QSet<QString> seen;
    for (const QString &g : standard)
        seen.insert(g.toCaseFolded());
    QStringList extra;
    for (const auto &[grid, col] : sources) {
        if (!grid)
            continue;
        for (int r = 1; r < grid->rowCount(); ++r) {
            if (between)
                between();
            const QStringView v = grid->cellView(col, r);
            if (v.isEmpty())
                continue;
            const QString text = v.toString();
            const QString key = text.toCaseFolded();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            extra << text;
        }
    }
    std::sort(extra.begin(), extra.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    return standard << QStringLiteral("-----") << extra;
}
