#pragma once

// The part of a text that a cell or a list item can show. Qt lays out the whole text it is given
// and only then cuts it to the room there is, so a text of millions of characters would cost
// seconds and gigabytes on every repaint. Texts are cut here first, to what the room can hold at
// most, so that drawing one cell costs the same for a million characters as for a hundred.

#include <QString>
#include <QStringView>

class QFontMetrics;
class QSize;

// The most characters of one line that any cell, list item or hint shows: more than the widest
// screen holds at the smallest font. Size hints (fitting a column to its texts) measure this much.
inline constexpr qsizetype LongestShownLine = 4096;

// The text when it has at most limit characters. Otherwise at most limit of its characters, cut at
// the boundary of a character as the reader sees it (never inside a surrogate pair or before a
// combining mark, where the text allows it), with the elision mark "…" where the text was cut: at
// the end (Qt::ElideRight, Qt::ElideNone), at the start (the last characters kept, Qt::ElideLeft)
// or in the middle (the first and the last characters kept, Qt::ElideMiddle).
QString CutToShown(QStringView text, qsizetype limit, int elideMode);

// The first line of a text (up to its first CR or LF), cut by CutToShown at its end when it is
// longer than limit. Reads at most limit + 1 characters of the text.
QString ShownFirstLine(QStringView text, qsizetype limit = LongestShownLine);

// The most characters a box of this size shows of a text in this font: its width over the
// narrowest a character is drawn (a quarter of the font's average character width, at least one
// pixel), twice for texts that need two units a character (surrogate pairs, combining marks),
// times the lines the box holds when the text wraps.
qsizetype ShownCharacterLimit(const QSize &box, const QFontMetrics &metrics, bool wrap);

// A text box of several lines (a lyrics or comment box) lays out every line it holds as a whole, and
// keeps a block of its own for each line: a line of millions of characters costs seconds, millions
// of lines cost far more memory than their text. A text within these limits is shown whole.
inline constexpr qsizetype LongestEditedLine = 10'000;
inline constexpr qsizetype MostEditedLines = 20'000;
inline constexpr qsizetype LongestEditedText = 1'000'000;

struct TextBoxText {
    QString text; // what the box shows
    bool whole = true;
};

// What a text box shows of text: the text itself within the limits above. Otherwise its first lines
// (lines ending in CR LF, LF or CR; each shown with LF) up to MostEditedLines lines and
// LongestEditedText characters, each line cut by CutToShown at LongestEditedLine characters, and a
// last line "…" when lines were left out; whole is then false.
TextBoxText ShownBoxText(QStringView text);
