#pragma once

#include <QString>
#include <QStringView>

// How TrimSpaces trims: characters with codes up to 32 at the start and/or the end, then runs of
// blanks (code 32) between words made one.
struct TrimOptions {
    bool start = true;
    bool end = true;
    bool between = true;
};

QString TrimSpaces(const QString &text, const TrimOptions &options);
// The same without a text made: the trimmed part of text, or, when runs of blanks were made one,
// the result written into scratch (which holds nothing else then). Valid while both are.
QStringView TrimSpaces(QStringView text, const TrimOptions &options, QString &scratch);
