#pragma once

#include <QString>
#include <QStringList>

// The ID3 genre list: numbers 0 to 79 are the ID3v1 genres, 80 to 147 the Winamp extensions.
namespace Genres {

inline constexpr int kCount = 148;     // with the extensions
inline constexpr int kId3v1Count = 80; // without
inline constexpr int kOther = 12;      // answer when nothing is found, without the extensions
inline constexpr int kNone = 255;      // answer when nothing is found, with the extensions

} // namespace Genres

// Genre number to name; numbers below 0 or above the highest number (79 without, 147 with the
// extensions) give the empty text.
QString GenreIDToText(int id, bool inclWinampGenres = true);

// The genre whose name equals the text without regard to case ("psychadelic" is taken as
// "Psychedelic"); without the extensions numbers from 80 count as not found. Not found or empty:
// 12 without and 255 with the extensions.
int ID3GenreToID(const QString &genre, bool inclWinampGenres);

// The longest genre name that is a prefix of the text and ends at its end or before a space
// (case-insensitive); not found as ID3GenreToID.
int ID3LongGenreToID(const QString &longGenre, bool inclWinampGenres);

// Names in alphabetical order (case-insensitive); with the extensions an empty first item
// stands for "no genre" (number 255). numbers, when given, receives each item's number.
QStringList ID3Genres(bool inclWinampGenres, QList<int> *numbers = nullptr);
