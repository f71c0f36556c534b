#pragma once

// Writing a grid's text row by row: a row writer has appendRow(QByteArray &out, int row), called for
// every row in order, and may have appendHead(out) and appendTail(out) for what comes before and
// after the rows. Large files are written as they are built, a mebibyte at a time. A writer given to
// write() or save() also tells rowChars(row), the characters of the row's cells: a long row is made
// on a thread of its own (WriteRow).

#include "formats/progress_part.h"
#include "platform/fileops.h"
#include "platform/work_aside.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace RowWriting {

// Writes straight into the end of a byte array, without a size check per piece: room(n) makes sure
// n more bytes fit and gives where they go, advance(end) takes what was written there. The array is
// cut to what was written when the cursor goes.
class ByteCursor {
public:
    explicit ByteCursor(QByteArray &out) : m_out(out), m_written(out.size()) {}
    ~ByteCursor() { m_out.resize(m_written); }
    ByteCursor(const ByteCursor &) = delete;
    ByteCursor &operator=(const ByteCursor &) = delete;

    char *room(qsizetype n)
    {
        if (m_room < m_written + n)
            grow(n);
        return m_data + m_written;
    }
    void advance(const char *end) { m_written = end - m_data; }
    void append(const char *bytes, qsizetype n)
    {
        char *at = room(n);
        std::memcpy(at, bytes, size_t(n));
        m_written += n;
    }
    template<qsizetype N>
    void append(const char (&literal)[N])
    {
        append(literal, N - 1);
    }

private:
    void grow(qsizetype n)
    {
        const qsizetype want = m_written + n;
        m_out.resize(m_written);
        if (m_out.capacity() < want)
            m_out.reserve(std::max(want, 2 * m_out.capacity()));
        m_out.resize(m_out.capacity());
        m_data = m_out.data();
        m_room = m_out.size();
    }

    QByteArray &m_out;
    qsizetype m_written;
    char *m_data = nullptr;
    qsizetype m_room = 0; // m_data holds this many bytes
};

// A row whose cells come to this many characters or more is made and written on a thread of its own
// (WriteRow): its text may take long to make, and the caller's thread lets the events through
// meanwhile.
inline constexpr qsizetype LongRowChars = qsizetype(1) << 20;

// Runs write(), which makes and writes a row whose cells come to chars characters, the row after
// done of rows: a long row (LongRowChars) on a thread of its own while this thread tells progress
// that it is at done of rows (which lets the events through; a Cancel is seen after the row), else
// here. Neither the grid nor what write() writes to may change meanwhile (the caller holds the
// input); what write() throws comes back here.
template<typename Write>
void WriteRow(qsizetype chars, qint64 done, qint64 rows, const ProgressPart &progress, Write &&write)
{
    if (chars < LongRowChars) {
        write();
        return;
    }
    WorkAside(write, [&] { progress.at(done, rows); });
}

// pieceDone() after each row; one that answers false stops the writing (appendAll then gives false).
// row(r), when given, appends row r in place of writer.appendRow(out, r).
template<typename Writer, typename PieceDone, typename Row = std::nullptr_t>
bool appendAll(Writer &writer, int rows, QByteArray &out, PieceDone pieceDone, Row row = nullptr)
{
    if constexpr (requires { writer.appendHead(out); })
        writer.appendHead(out);
    for (int r = 0; r < rows; ++r) {
        if constexpr (std::is_null_pointer_v<Row>)
            writer.appendRow(out, r);
        else
            row(r);
        if constexpr (std::is_same_v<decltype(pieceDone()), bool>) {
            if (!pieceDone())
                return false;
        } else {
            pieceDone();
        }
    }
    if constexpr (requires { writer.appendTail(out); })
        writer.appendTail(out);
    return true;
}

// The whole text in one array.
template<typename Writer>
QByteArray bytes(Writer &writer, int rows)
{
    QByteArray out;
    appendAll(writer, rows, out, [] {});
    return out;
}

// Writes the text, after prefix (a byte-order mark), into file (not committed), the rows told to
// progress; false once its Cancel stopped the writing.
template<typename Writer>
bool write(fileops::SaveStream &file, Writer &writer, int rows, QByteArrayView prefix, const ProgressPart &progress)
{
    file.buffer().append(prefix);
    int done = 0;
    return appendAll(
        writer, rows, file.buffer(),
        [&] {
            file.pieceDone();
            return progress.at(++done, rows);
        },
        [&](int r) {
            WriteRow(writer.rowChars(r), done, rows, progress, [&] {
                writer.appendRow(file.buffer(), r);
                file.pieceDone();
            });
        });
}

// Writes the text, after prefix (a byte-order mark), through fileops::SaveStream: the old file stays
// until the new one is complete. The rows are told to progress; its Cancel stops the writing before
// the file is replaced (nothing is left of the new file, the old one stays as it was).
template<typename Writer>
FileResult save(Writer &writer, int rows, const QString &path, QByteArrayView prefix = {},
                const ProgressPart &progress = {})
{
    fileops::SaveStream file(path);
    return write(file, writer, rows, prefix, progress) ? file.commit() : ProgressPart::cancelledResult();
}

} // namespace RowWriting
