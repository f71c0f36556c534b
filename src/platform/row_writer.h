#pragma once

// Writing a grid's text row by row: a row writer has appendRow(QByteArray &out, int row), called for
// every row in order, and may have appendHead(out) and appendTail(out) for what comes before and
// after the rows. Large files are written as they are built, a mebibyte at a time.

#include "platform/fileops.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace RowWriting {

template <typename Writer>
void appendAll(Writer &writer, int rows, QByteArray &out, auto pieceDone)
{
    if constexpr (requires { writer.appendHead(out); })
        writer.appendHead(out);
    for (int r = 0; r < rows; ++r) {
        writer.appendRow(out, r);
        pieceDone();
    }
    if constexpr (requires { writer.appendTail(out); })
        writer.appendTail(out);
}

// The whole text in one array.
template <typename Writer>
QByteArray bytes(Writer &writer, int rows)
{
    QByteArray out;
    appendAll(writer, rows, out, [] {});
    return out;
}

// Writes the text, after prefix (a byte-order mark), through fileops::SaveStream: the old file stays
// until the new one is complete.
template <typename Writer>
FileResult save(Writer &writer, int rows, const QString &path, QByteArrayView prefix = {})
{
    fileops::SaveStream file(path);
    file.buffer().append(prefix);
    appendAll(writer, rows, file.buffer(), [&file] { file.pieceDone(); });
    return file.commit();
}

} // namespace RowWriting
