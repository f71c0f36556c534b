#pragma once

#include <QString>
#include <QStringView>

// The lower-case extension of a path with its dot: from the last "." after the last "/"; empty when
// the file name has no dot.
QString LowerExtension(QStringView path);

// The index of the last "/" of a path, -1 when it has none. The bytes are searched with the C
// library's vectorised search, so that a path of many megabytes takes milliseconds.
qsizetype LastSlash(QStringView path);
