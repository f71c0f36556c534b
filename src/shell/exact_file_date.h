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

private:
    QLocale m_locale;
};
