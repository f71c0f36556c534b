#pragma once
// What a user sees of a file's title, artist, album, year, genre and comment: in the catalog's
// reading of it, and in the tag editor's row filled by its job.

#include "write_path_steps.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QString>

#include <ostream>

struct ShownFields {
    QString title, artist, album, year, genre, comment;
    bool operator==(const ShownFields &) const = default;
};

inline void PrintTo(const ShownFields &s, std::ostream *os)
{
    for (const QString *v : {&s.title, &s.artist, &s.album, &s.year, &s.genre, &s.comment})
        *os << '"' << v->toStdString() << "\" ";
}

inline ShownFields CatalogShows(const QString &path)
{
    ReadTagsByExtension(path);
    const StructTags &t = CurrentTags;
    return {t.Title, t.Artist, t.Album, t.Year, t.Genre, t.Comment};
}

inline ShownFields EditorShows(const QString &path)
{
    EditorRow e;
    e.load(path);
    const auto cell = [&e](int column) { return e.b.cell(column, 1); };
    return {cell(EditCol::Title), cell(EditCol::Artist), cell(EditCol::Album),
            cell(EditCol::Year),  cell(EditCol::Genre),  cell(EditCol::Comment)};
}
