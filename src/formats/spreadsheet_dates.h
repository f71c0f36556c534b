#pragma once

// Dates and times read from workbooks and databases, written as the file-date column writes them:
// the locale's short date, with its long time unless it is midnight; a time without a date as the
// long time alone.

#include <QLocale>
#include <QString>
#include <QStringView>

// What a cell's number format shows its number as: the number itself, a date (with or without its
// time), or a time of day alone.
enum class SpreadsheetFormatKind : quint8 { Number, Date, Time };

// The kind of a number format: built-in formats 18 to 21 and 45 to 47 show times; 14 to 17, 22, 27 to
// 36 and 50 to 58 dates. A format code shows a date when it has a day, month or year part outside
// quoted texts, escapes and bracketed colours and conditions, and a time alone when it has only hour,
// minute or second parts ("hh:mm", "[h]:mm:ss", "mm:ss.0", "h:mm AM/PM"); an "m" or "mm" is a minute
// right after an hour or before a second, a month elsewhere.
SpreadsheetFormatKind SpreadsheetFormatKindOf(int formatId, QStringView formatCode);

// A date number (days since 30 December 1899, with the spreadsheet's 29 February 1900; days since
// 1 January 1904 in the 1904 date system) as text, to the nearest second. A number below one is a
// time alone in both systems. Empty when the number is no date (negative, or beyond the year 9999).
QString SpreadsheetDateText(double serial, bool date1904, const QLocale &locale = QLocale());

// The number of a cell whose format is of the kind given, as text: a date as SpreadsheetDateText
// writes it, a time as the time of day alone (the fraction of the day, whatever the days: 1.25 shown
// as "[h]:mm:ss" is 06:00:00). Empty for SpreadsheetFormatKind::Number and for a number that is no
// date or time (negative, or not finite).
QString SpreadsheetStyledNumberText(double serial, SpreadsheetFormatKind kind, bool date1904,
                                    const QLocale &locale = QLocale());

// "2001-02-03", "04:05:07" or "2001-02-03 04:05:07" (a "T" in place of the blank too) as text; a text
// that is none of them stays as it is.
QString IsoDateTimeText(const QString &text, const QLocale &locale = QLocale());
