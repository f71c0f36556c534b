#pragma once

// Small routines shared by the windows of every part of the program.

#include <QString>

#include <stdexcept>

// Raised when a text is not a number.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &message);
    QString message() const { return QString::fromStdString(what()); }
};

// Creates the missing levels of a folder path, one after the other ("/music/new" creates "/music/"
// and then "/music/new/", each only when missing; symbolic links to folders count as folders). A level
// that cannot be created is skipped silently and the deeper levels are still attempted. The root "/"
// is never created; an empty path does nothing. Relative paths start at the working folder.
void ForceFolders(const QString &path);

// Replaces every occurrence of oldPattern, scanning from the left, without overlaps and without
// scanning replaced text again; letter case is ignored unless matchCase is set. An empty oldPattern
// leaves the text unchanged.
QString ReplaceAll(const QString &text, const QString &oldPattern, const QString &newPattern, bool matchCase);

// Parses a decimal number written with either decimal separator: first with the locale's own
// (surrounding blanks and an exponent allowed, no thousands separators); when that fails, every "."
// becomes "," (or, when the text holds no ".", every "," becomes ".") and the text is parsed once
// more. The result is rounded to single precision. Raises ConversionError when the second parse fails
// too, or when the number is beyond single precision.
float StrToFloatAnySep(const QString &text);
