#pragma once

#include <QString>

// What every tag writer returns: whether the file was written and, when it was not, why.
struct TagWriteResult {
    bool ok = true;
    QString error;

    static TagWriteResult success() { return {}; }
    static TagWriteResult failure(const QString &why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};
