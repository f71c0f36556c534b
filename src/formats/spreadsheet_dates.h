#pragma once

// Dates and times read from workbooks and databases, written as the file-date column writes them:
// the locale's short date, with its long time unless it is midnight; a time without a date as the
// long time alone. Durations as their elapsed-time formats write them ("30:00:00", "50:30").

#include <QLocale>
#include <QString>
#include <QStringView>

// What a cell's number format shows its number as: the number itself, a date (with or without its
// time), a time of day alone, an elapsed time (a duration), or a boolean (three sections of a quoted
// text each, the first two alike: "TRUE";"TRUE";"FALSE", as LibreOffice writes its boolean format).
enum class SpreadsheetFormatKind : quint8 { Number, Date, Time, Duration, Boolean };

// A cell's number format as far as the text of its numbers goes: its kind, and for a duration the
// unit its first part counts whole ('h', 'm' or 's') in at least width digits, the smallest unit it
// shows ('h', 'm' or 's') and the digits of a second after it.
struct SpreadsheetNumberFormat {
    explicit SpreadsheetNumberFormat(SpreadsheetFormatKind k = SpreadsheetFormatKind::Number) : kind(k) {}
    SpreadsheetFormatKind kind;
    char elapsed = 'h';
    quint8 width = 1;
    char last = 's';
    quint8 decimals = 0;
    bool operator==(const SpreadsheetNumberFormat &) const = default;
};

// The format of a number format: built-in formats 18 to 21, 45 and 47 show times, 46 ([h]:mm:ss) a
// duration; 14 to 17, 22, 27 to 36 and 50 to 58 dates. A format code shows a date when it has a
// day, month or year part outside quoted texts, escapes and bracketed colours and conditions, a
// duration when it has an elapsed part ("[h]:mm:ss", "[mm]:ss", "[ss]") and no date part, and a
// time alone when it has only hour, minute or second parts ("hh:mm", "mm:ss.0", "h:mm AM/PM"); an
// "m" or "mm" is a minute right after an hour or before a second, a month elsewhere.
SpreadsheetNumberFormat SpreadsheetNumberFormatOf(int formatId, QStringView formatCode);
inline SpreadsheetFormatKind SpreadsheetFormatKindOf(int formatId, QStringView formatCode)
{
    return SpreadsheetNumberFormatOf(formatId, formatCode).kind;
}

// A date number (days since 30 December 1899, with the spreadsheet's 29 February 1900; days since
// 1 January 1904 in the 1904 date system) as text. Its time to the second as LibreOffice shows it:
// cut to the second, but a time within half a second of midnight is the next day's midnight. A
// number below one is a time alone in the 1900 date system (its day 0 is no day of the calendar),
// 1 January 1904 with its time in the 1904 one. Empty when the number is no date (negative, or
// beyond the year 9999).
QString SpreadsheetDateText(double serial, bool date1904, const QLocale &locale = QLocale());

// The number of a cell whose format is the one given, as text: a date as SpreadsheetDateText writes
// it, a time as the time of day alone (the fraction of the day, whatever the days: 1.25 shown as
// "hh:mm:ss" is 06:00:00), its seconds cut as LibreOffice cuts them (23:59:59.6 is 23:59:59), a
// duration as its format writes it, counting the whole days too (1.25 in "[h]:mm:ss" is 30:00:00,
// 2.1041666 in "[h]:mm" 50:30), rounded to its smallest part as LibreOffice rounds it. Empty for
// numbers and booleans, and for a number that is no date or time (negative, or not finite).
QString SpreadsheetStyledNumberText(double serial, const SpreadsheetNumberFormat &format, bool date1904,
                                    const QLocale &locale = QLocale());

// "2001-02-03", "04:05:07" or "2001-02-03 04:05:07" (a "T" in place of the blank too) as text; a text
// that is none of them stays as it is.
QString IsoDateTimeText(const QString &text, const QLocale &locale = QLocale());
