#pragma once

// The tag editor's text boxes (lyrics, comment) show a cell's text as far as a box can lay it out
// (ShownBoxText). A text beyond that is shown cut and the box turns read-only: the cells keep the
// whole text, a save writes it unchanged, and the box writes nothing back while it shows the cut
// view. Such a text is replaced or removed whole (Load, Delete) or edited in its cell.

#include <QString>

class QPlainTextEdit;

// Shows text in box: whole and editable, or cut and read-only. The box is made read-only (or
// editable) before its text changes, so that the handlers of its change see which it is.
void ShowInTextBox(QPlainTextEdit *box, const QString &text);
// The text box stands for: its own text, or the whole text of which it shows a cut view.
QString WholeTextOf(const QPlainTextEdit *box);
// Whether box shows a cut view (and writes nothing back).
bool ShowsCutText(const QPlainTextEdit *box);
