#pragma once

// A cell's text as a workbook's XML holds it. XML 1.0 has no place for some characters a catalog
// cell may hold (U+0000 to U+001F but tab, line feed and carriage return; lone surrogates; U+FFFE
// and U+FFFF): the format writes each of them as "_xHHHH_", the UTF-16 code unit in four hex
// digits. The underscore of a text that reads as such an escape is itself written "_x005F_", so
// that the text comes back as it was.

#include <QByteArray>
#include <QString>
#include <QStringView>

// The UTF-8 handed to the workbook library for a cell's text: at most the sheet's 32,767 UTF-16
// code units of it (32,766 where a surrogate pair straddles the limit), every character XML does
// not allow and every underscore that begins "_xHHHH_" escaped. The control characters U+0001 to
// U+001F are passed as they are: the library escapes them the same way, after it has counted the
// text. It refuses a text of more than 32,767 characters as it counts them (the escapes made here
// count seven each), so a text whose escapes would pass that is cut further, at a character. True
// when the text was cut. A text that needs no escape gives exactly its UTF-8.
bool WorkbookCellUtf8(QStringView text, QByteArray &utf8);

// Decodes the escapes of a cell's text read from a workbook in place, from index from on: every
// "_xHHHH_" (either case of the hex digits) becomes the code unit it names, left to right, so that
// "_x005F_x0041_" reads "_x0041_".
void DecodeWorkbookEscapes(QString &text, qsizetype from = 0);
