#pragma once

#include <QLocale>
#include <QString>

// The file-date column's text (see FileDateText in catalog_columns.h) for a last-write time in seconds
// since the epoch, exact to the second: the refresh compares and stores this. Empty when the time
// cannot be converted.
QString ExactFileDateText(qint64 secondsSinceEpoch, const QLocale &locale = QLocale());

// ExactFileDateText for many times in a row: the time zone is read once, when this is made, instead
// of for every text. text() gives what ExactFileDateText gives as long as TZ is not changed
// meanwhile. Worker threads each take a copy.
class ExactFileDateTexts {
public:
    explicit ExactFileDateTexts(const QLocale &locale = QLocale());
    QString text(qint64 secondsSinceEpoch) const;
    // The text floored to even seconds, as New Catalog and the row writer store it.
    QString evenText(qint64 secondsSinceEpoch) const;
    // Whether a stored column text still describes this time: equal to the exact text, or to the
    // even-second text that the scan and the row writer store. (A time with odd seconds thus never
    // looks changed against the text written for it by a scan.)
    bool unchanged(const QString &stored, qint64 secondsSinceEpoch, const QString &exactText) const;

private:
    QLocale m_locale;
};
