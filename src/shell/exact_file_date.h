#pragma once

#include <QLocale>
#include <QString>

// The file-date column's text (see FileDateText in catalog_columns.h) for a last-write time in seconds
// since the epoch, exact to the second: the refresh compares and stores this. Empty when the time
// cannot be converted.
QString ExactFileDateText(qint64 secondsSinceEpoch, const QLocale &locale = QLocale());
