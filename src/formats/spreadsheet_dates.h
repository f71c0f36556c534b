#pragma once

// Dates and times read from workbooks and databases, written as the file-date column writes them:
// the locale's short date, with its long time unless it is midnight; a time without a date as the
// long time alone.

#include <QLocale>
#include <QString>
#include <QStringView>

// True when a number format shows a date or a time: the built-in formats 14 to 22, 27 to 36, 45 to 47
// and 50 to 58, or a format code with a day, month, year, hour or second part outside quoted texts,
// escapes and bracketed colours and conditions.
bool SpreadsheetFormatIsDate(int formatId, QStringView formatCode);

// A date number (days since 30 December 1899, with the spreadsheet's 29 February 1900; days since
// 1 January 1904 in the 1904 date system) as text, to the nearest second. A number below one is a
// time alone. Empty when the number is no date (negative, or beyond the year 9999).
QString SpreadsheetDateText(double serial, bool date1904, const QLocale &locale = QLocale());

// "2001-02-03", "04:05:07" or "2001-02-03 04:05:07" (a "T" in place of the blank too) as text; a text
// that is none of them stays as it is.
QString IsoDateTimeText(const QString &text, const QLocale &locale = QLocale());
