#pragma once

#include <QString>

// How TrimSpaces trims: characters with codes up to 32 at the start and/or the end, then runs of
// blanks (code 32) between words made one.
struct TrimOptions {
    bool start = true;
    bool end = true;
    bool between = true;
};

QString TrimSpaces(const QString &text, const TrimOptions &options);
