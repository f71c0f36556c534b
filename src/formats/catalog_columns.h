#pragma once

// The columns of a catalog row and the texts that the program stores in them.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

// A catalog column, 0 to 24. Columns 23 and 24 are always hidden.
enum CatalogColumn : int {
    ColArtist = 0,
    ColTitle = 1,
    ColAlbum = 2,
    ColYear = 3,
    ColTrack = 4,
    ColGenre = 5,
    ColComment = 6,
    ColComposer = 7,
    ColOrigArtist = 8,
    ColCopyright = 9,
    ColURL = 10,
    ColEncodedBy = 11,
    ColLyrics = 12,
    ColImage = 13,
    ColImageComment = 14,
    ColUserField = 15,
    ColRating = 16,
    ColBitrate = 17,
    ColFrequency = 18,
    ColDuration = 19,
    ColFileName = 20,
    ColFilePath = 21,
    ColFileSize = 22,
    ColFileDate = 23,   // hidden: last-write time; in the header row the scanned root folder
    ColEditedMark = 24, // hidden: "+" for a row changed in the grid; in the header row "+" for sub-folders
};

inline constexpr int CatalogColumnCount = 25;
// Beyond the stored columns: while a group is shown, each view row's index in the full copy.
inline constexpr int ColRowMap = 25;
// The full copy keeps one column more than the file (the row-map column of the view).
inline constexpr int FullCopyColumnCount = 26;

// "0.00 MB": two decimals with the locale's decimal separator, no group separator.
QString FileSizeText(float sizeMB, const QLocale &locale = QLocale());

// The text of the file-date column for a last-write time. The time is taken in local time and
// floored to even seconds (the resolution the catalog has always stored); the text is the locale's
// short date, a blank and its long time without the time zone, the date alone at exactly midnight.
// Every writer of the column uses this function; the refresh takes a stored text as unchanged when
// it equals either this text or the exact one (ExactFileDateTexts::unchanged).
QString FileDateText(const QDateTime &lastWrite, const QLocale &locale = QLocale());
// The same for a file on disk; empty when the path names no file system entry.
QString FileDateTextOf(const QString &path, const QLocale &locale = QLocale());

// A date and time as the file-date column writes them: the locale's short date, a blank and its long
// time, the date alone at exactly midnight, the time alone on 30 December 1899 (the zero day of
// spreadsheet and database date numbers, where a time without a date lands).
QString FormatFileDate(const QDate &date, const QTime &time, const QLocale &locale = QLocale());

// The locale's long time format without its time-zone part.
QString LongTimeFormat(const QLocale &locale);

// Splits a path at its last "/": the folder (ending in "/") and the file name.
// A path without "/" has an empty folder.
struct SplitPath {
    QString folder;
    QString name;
};
SplitPath SplitCatalogPath(const QString &path);
// The same as views into the path (a long path is not copied).
struct SplitPathView {
    QStringView folder;
    QStringView name;
};
SplitPathView SplitCatalogPathView(QStringView path);
