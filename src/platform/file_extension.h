#pragma once

#include <QString>

// The lower-case extension of a path with its dot: from the last "." after the last "/"; empty when
// the file name has no dot.
QString LowerExtension(const QString &path);
