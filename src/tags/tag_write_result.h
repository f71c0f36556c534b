#pragma once

#include <QString>

// What every tag writer returns: whether the file was written and, when it was not, why.
struct TagWriteResult {
    bool ok = true;
    QString error;
    // The file itself is refused (missing, of another kind than its name says, damaged, its tag not
    // where a tag is written, or a tag the write check cannot read completely): every other writer
    // would refuse it for the same reason.
    bool fileRefused = false;

    static TagWriteResult success() { return {}; }
    static TagWriteResult failure(const QString &why) { return {false, why}; }
    static TagWriteResult fileRefusal(const QString &why) { return {false, why, true}; }
    explicit operator bool() const { return ok; }
};
