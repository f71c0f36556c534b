#pragma once

// The plain text of a rich-text (RTF) document, as the grid writers save a rich-text cell and as the
// tag editor loads an RTF file into its lyrics or comment.

#include <QString>
#include <QStringView>

// Control words and the groups of destinations (font, colour and style tables, document information,
// pictures, headers and footers, footnotes, field instructions, bookmarks, and every group that
// begins with "\*") are left out. "\par", "\line", "\sect" and "\page", and a backslash before a line
// end, give lineBreak; "\tab" a TAB; "\'hh" the Windows-1252 character hh; "\uN" the character N
// (with the "\ucN" characters after it dropped); "\lquote", "\rquote", "\ldblquote", "\rdblquote",
// "\emdash", "\endash", "\bullet", "\emspace" and "\enspace" their characters; "\~" a no-break space
// and "\_" a non-breaking hyphen. Line ends in the document itself carry no text, and a final
// paragraph mark ends the text without adding an empty line. A damaged document never fails: what
// cannot be read is passed over.
QString RichTextToPlain(QStringView rtf, QStringView lineBreak);
