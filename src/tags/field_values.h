#pragma once

// Tag fields that hold several values: two ARTIST comments of a Vorbis comment, the values of an
// ID3v2 text frame (separated by zero characters), an APE list value, a WMA attribute stored more
// than once, an MP4 atom with several texts. Every reader shows such a field as one text, the
// values joined by "; " in the order the file holds them, and every writer reads a text the same
// way back:
//   - a text equal to what the field shows is no change: the field stays exactly as stored (its
//     values, their order and form);
//   - a changed text of a field the file holds as several values is split at "; " into values
//     again (empty parts left out);
//   - a field the file holds as one value, or not at all, takes the text as one value, "; " and all,
//     so a title or a comment is never cut in pieces.

#include <QString>
#include <QStringList>

#include <optional>

// The text between two values of one field.
QString FieldValueSeparator();

// The values as one text; empty values are left out.
QString JoinFieldValues(const QStringList &values);
// A text split at the separator; empty parts are left out.
QStringList SplitFieldValues(const QString &text);

// What writing text into a field that holds stored (as the file has it) does: nothing (no value)
// when the text is what the field shows, also with other line breaks (the editor shows them as
// CR LF); otherwise the values the field is to hold (an empty list removes it).
std::optional<QStringList> FieldValuesToWrite(const QStringList &stored, const QString &text);
