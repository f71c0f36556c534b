#pragma once

// The file-name template language of the file name to tag window: "%" and a keyword in capitals
// stands for a tag field, every other run of characters is a separator that must occur in the file
// name between two fields. Parsing a template, splitting file names along it and writing the values
// into the window's two tag grids.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class StringGrid;

// Field codes: ARTIST 0, TITLE 1, ALBUM 2, YEAR 3, TRACK 4, GENRE 5, COMMENT 6, COMPOSER 7,
// ORIGINAL 8, COPYRIGHT 9, URL 10, ENCODED 11. The ID3v2 grid column is code + 1; the ID3v1 grid
// column code + 2 for codes 0 to 6.
namespace FileNameField {
inline constexpr int Count = 12;
inline constexpr int LastId3v1 = 6;
} // namespace FileNameField

struct FileNameTemplate {
    std::vector<int> codes; // in template order
    QStringList separators; // the k-th closes the k-th field
};

FileNameTemplate ParseFileNameTemplate(const QString &tpl);

// The values of one file name (extension taken off at its last dot): (code, value) in template
// order. A separator that does not occur in what is left stops the row: the field before it and all
// later fields get nothing.
std::vector<std::pair<int, QString>> SplitFileName(const FileNameTemplate &tpl, const QString &fileName);

// The general fields of the window; an empty one has no effect.
struct GeneralFields {
    QString artist, album, year, genre;
};

// Writes one value into its cells of row (the ID3v1 grid sg1 and the ID3v2 grid sg2), then the general
// fields over theirs; in fill-empty mode only empty cells are written.
void SetFieldByCode(StringGrid &sg1, StringGrid &sg2, int code, int row, const QString &value, bool fillEmptyOnly,
                    const GeneralFields &general);

// The preview: every data row's File Name (sg2 column 0) split and written.
void PreviewFileNameTags(StringGrid &sg1, StringGrid &sg2, const QString &tpl, bool fillEmptyOnly,
                         const GeneralFields &general);

// The template list's "-" of this window: deletes the item equal to text (letter case ignored) and
// returns the new text; a text that is no item, or the last item deleted, empties the whole list.
QString DeleteFileNameTemplateItem(QStringList &items, const QString &text);
