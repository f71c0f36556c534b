#pragma once

#include <QByteArrayView>

// True when bytes are well-formed UTF-8: no stray continuation bytes, no truncated sequences,
// no overlong forms, no surrogate code points and nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);
