#pragma once

// Tag kinds of the tag editor's rows: the texts of the Tags Version cell, what a file type may
// carry, and how the two check boxes "ID3v1 Tags" and the second kind's box switch a row's kind.

#include <QString>

namespace EditorKinds {

// The kind carries an ID3v1 / ID3v2 tag (the text contains "ID3v1" / "ID3v2").
bool HasV1(const QString &kind);
bool HasV2(const QString &kind);
// One of "WMA", "APE", "OGG", "FLAC", "MP4".
bool IsOtherSecond(const QString &kind);
// The kind holds fields of the main grid: contains "ID3v2" or is one of the five other kinds.
bool HasSecond(const QString &kind);

// A save of a row of the kind writes the tag cell col of the ID3v1 grid (v1Grid) or of the main
// grid: the seven ID3v1 fields for kinds with ID3v1; Artist to Lyrics for kinds with a second tag;
// Image Comment for kinds with ID3v2 (the only second kind that keeps pictures).
bool SavesCell(bool v1Grid, int col, const QString &kind);

// The lower-case extension with its dot of a file name (".mp3"); empty when there is none.
QString ExtensionOf(const QString &fileName);

// The second kind a file type takes when it is switched on ("ID3v2", "WMA", "OGG", "APE", "FLAC",
// "MP4"), or empty (.wav and unknown types).
QString SecondKindForExt(const QString &ext);
// The file type may carry an ID3v1 tag (.mp3 .wav .tta .aac .mpc .wv).
bool ExtMayCarryV1(const QString &ext);

// The kind after the "ID3v1 Tags" box was unchecked (on false) or checked (on true).
QString SwitchV1(const QString &kind, const QString &ext, bool on);
// The kind after the second kind's box was unchecked or checked.
QString SwitchSecond(const QString &kind, const QString &ext, bool on);

// Object name of the Options window's colour swatch for a kind; nullptr for an unknown kind.
const char *SwatchNameFor(const QString &kind);

} // namespace EditorKinds

// Digits with a blank in front of every third digit counted from the right ("1234567" gives
// "1 234 567"); never a blank in front of the first character.
QString FormatThousands(const QString &digits);
