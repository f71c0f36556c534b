#pragma once

// One-line boxes and the in-place editors of the grids hold a text whole. Qt's line editors cut
// every text they are given at 32,767 characters by default, so a longer tag value shown in a box
// would come back cut as soon as the box wrote it back. A line editor lays its whole text out
// again on every key, so a text beyond LongestLineBoxText is not put into one at all: a box shows
// its start cut and read-only and keeps the whole text beside it, and a grid declines to edit
// such a cell in place and says so. Such a text is replaced or removed as a whole.

#include <QString>

class QLineEdit;

// The most characters a one-line box or an in-place editor takes to edit.
inline constexpr qsizetype LongestLineBoxText = 100'000;

// Lets box hold texts of any length. typingLimit > 0 limits what typing and pasting make of its
// text: at most typingLimit characters, or as many as the text last put in with ShowInLineBox has
// when that is longer, so a longer text from a file is shown and kept whole. digitsOnly: typing
// puts in digits only.
void TakeWholeTexts(QLineEdit *box, int typingLimit = 0, bool digitsOnly = false);

// Shows text in box: whole and editable when it has at most LongestLineBoxText characters,
// else its start, cut with "…", read-only, with a tool tip that says so. The box is made
// read-only (or editable) before its text changes, so that the handlers of its change see which
// it is. A text the box is given otherwise (a combo box's item picked) ends the cut view.
void ShowInLineBox(QLineEdit *box, const QString &text);
// The text box stands for: its own text, or the whole text of which it shows the start.
QString WholeTextOf(const QLineEdit *box);
// Whether box shows a cut view (and so writes nothing back).
bool ShowsCutText(const QLineEdit *box);
// Copies box's selected text to the clipboard; all of the whole text when box shows a cut view.
void CopyFromLineBox(const QLineEdit *box);

// What the user is told of a text of length characters that is too long to edit in place.
QString TooLongToEditText(qsizetype length);
