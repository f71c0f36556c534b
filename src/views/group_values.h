#pragma once

// The groups of the groups panel as plain functions over the full catalog: which values a group
// offers, and which catalog rows a choice of values selects.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "views/catalog_row_parts.h"

// The groups in the order of the group-by list.
enum class CatalogGroup : int {
    AllFiles = 0,
    Artists,
    Composers,
    Titles,
    Albums,
    Years,
    Genres,
    Ratings,
    Formats,
    Folders,
};
inline constexpr int CatalogGroupCount = 10;

// The language key (section Groups) and English caption of a group's list item.
int CatalogGroupLanguageKey(int group);
QString CatalogGroupCaption(int group);

// The rating names shown for rating values (language section Strings).
struct RatingNames {
    QString none = QStringLiteral("No Rating");
    QString stars[5] = {QStringLiteral("Bad"), QStringLiteral("Poor"), QStringLiteral("Good"),
                        QStringLiteral("Very Good"), QStringLiteral("Awesome")};
    // The names of the current language.
    static RatingNames fromLanguage();
};

// The text after the last "." that follows the last "/" of a file name; empty without one.
QStringView FileExtension(QStringView fileName);

// The name a folder has in the Folders group without a scan root: the File Path without its closing
// "/", cut after its last "/" ("/" itself gives the empty name; "C:/" gives "C:").
QStringView FolderNameOfPath(QStringView filePath);

struct GroupContext {
    QString scanRoot; // header cell (23,0): the folder the catalog was scanned from, or empty
    RatingNames ratings;
};

// The distinct values of a group over rows 1.. of the full catalog, in display order. An empty
// catalog (one blank row) gives no values.
QStringList GatherGroupValues(const StringGrid &full, CatalogGroup group, const GroupContext &context,
                              const RowPieces &pieces = {});

// The full-catalog rows the chosen values select: the rows of the first value in catalog order,
// then those of the second, and so on; a row is listed once, at its first match.
QVector<int> MatchGroupRows(const StringGrid &full, CatalogGroup group, const QStringList &values,
                            const GroupContext &context, const RowPieces &pieces = {});

// Makes sg the view of the given full-catalog rows: row i + 1 gets columns 0 to 24 of
// full row rows[i] and, in column 25, that row's index. One update bracket; at least one data row
// (blank) remains. The rows are made a piece at a time.
void BuildGroupView(StringGrid &sg, const StringGrid &full, const QVector<int> &rows, const RowPieces &pieces = {});

// The first of values from `from` on whose upper case holds needle's upper case (TextRules::upper);
// -1 when none does. A long list is searched a block of values at a time, each block in parts on a
// few threads at once.
int FirstValueHit(const QStringList &values, int from, const QString &needle, int blockValues = 262144);
