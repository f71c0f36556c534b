#include "formats/workbook_package_check.h"

#include "formats/xml_well_formed.h"
#include "formats/zip_entry_device.h"
#include "platform/thread_start.h"

#include <QByteArrayView>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The parts are read in blocks of this size; the first bytes of a part are kept until they hold the
// start of its root element (and the sheet's <sheetData>), its last ones for its end.
constexpr qint64 Block = qint64(1) << 20;
constexpr qsizetype HeadMost = qsizetype(1) << 20;
constexpr qsizetype TailKept = qsizetype(64) << 10;

FileResult wrong(const QString &what)
{
    return FileResult::failure(what);
}

// The name of the root element of an XML text beginning with head; empty when none is there.
QByteArray rootName(QByteArrayView head)
{
    qsizetype at = 0;
    if (head.startsWith("<?xml")) {
        at = head.indexOf("?>");
        if (at < 0)
            return {};
        at += 2;
    }
    while (at < head.size() && (head[at] == ' ' || head[at] == '\n' || head[at] == '\r' || head[at] == '\t'))
        ++at;
    if (at >= head.size() || head[at] != '<')
        return {};
    const qsizetype start = ++at;
    while (at < head.size() && head[at] != ' ' && head[at] != '>' && head[at] != '/' && head[at] != '\n'
           && head[at] != '\r' && head[at] != '\t')
        ++at;
    return at < head.size() ? head.sliced(start, at - start).toByteArray() : QByteArray();
}

QByteArrayView trimmedEnd(QByteArrayView text)
{
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// An XML part of at least this size has its well-formedness checked in pieces on a few threads of
// their own while the part is inflated, so that the check adds no time to the read-back of a large
// sheet: a piece runs from one row of the sheet ("<row") to a later one, so that its elements are
// balanced within it (a part without rows, or one broken across pieces, is checked in order).
constexpr qint64 CheckedInPiecesFrom = qint64(8) << 20;
constexpr qsizetype PieceBytes = qsizetype(1) << 20;
constexpr int PieceCheckers = 2;
constexpr int PiecesQueued = 2;

// The threads that check the pieces of a part, a few pieces queued at a time.
class PieceChecks {
public:
    PieceChecks()
    {
        // As many threads as can be started (each needs memory for its stack); without one, the
        // pieces are checked on the calling thread.
        StartThreadsUpTo(m_threads, PieceCheckers, [this] { run(); });
    }
    ~PieceChecks() { end(); }
    PieceChecks(const PieceChecks &) = delete;
    PieceChecks &operator=(const PieceChecks &) = delete;

    // Checks the bytes from begin to end of bytes as a piece of an element's content, once fewer
    // than PiecesQueued pieces wait.
    void check(QByteArray bytes, qsizetype begin, qsizetype end)
    {
        if (m_threads.empty()) {
            Piece piece {std::move(bytes), begin, end};
            m_wellFormed = m_wellFormed && wellFormed(piece);
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < size_t(PiecesQueued); });
        m_queue.push_back({std::move(bytes), begin, end});
        m_changed.notify_all();
    }
    // A buffer for the next piece, of room for a piece and a block: one of a piece checked, else
    // a new one.
    QByteArray buffer()
    {
        QByteArray free;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_free.empty()) {
                free = std::move(m_free.back());
                m_free.pop_back();
            }
        }
        free.reserve(PieceBytes + 2 * Block);
        return free;
    }
    // Waits until every piece is checked: whether all were well-formed. A check that failed (for
    // want of memory) throws its exception here.
    bool allWellFormed()
    {
        end();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_wellFormed;
    }

private:
    struct Piece {
        QByteArray bytes;
        qsizetype begin, end;
    };

    void end()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
            m_changed.notify_all();
        }
        for (std::thread &t : m_threads)
            if (t.joinable())
                t.join();
    }
    void run()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_ended; });
            if (m_queue.empty())
                return;
            Piece piece = std::move(m_queue.front());
            m_queue.pop_front();
            m_changed.notify_all();
            const bool going = m_wellFormed && !m_failure;
            lock.unlock();
            bool wellFormed = true;
            std::exception_ptr failure;
            try {
                wellFormed = !going || this->wellFormed(piece);
            } catch (...) {
                failure = std::current_exception();
            }
            piece.bytes.truncate(0); // its room stays, for a piece to come
            lock.lock();
            if (failure && !m_failure)
                m_failure = failure;
            m_wellFormed = m_wellFormed && wellFormed;
            if (m_free.size() < size_t(PiecesQueued))
                m_free.push_back(std::move(piece.bytes));
        }
    }

    static bool wellFormed(const Piece &piece)
    {
        XmlWellFormedCheck check(XmlWellFormedCheck::Checked::ContentPiece);
        return check.feed(piece.bytes.constData() + piece.begin, piece.end - piece.begin) && check.finish();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Piece> m_queue;
    std::vector<QByteArray> m_free; // buffers of pieces checked
    bool m_ended = false;
    bool m_wellFormed = true;
    std::exception_ptr m_failure;       // the first exception of a check
    std::vector<std::thread> m_threads; // the last member: they start once the others are made
};

// Where the first (or last) row of a sheet begins in bytes at or after from; -1 when none does.
qsizetype rowStart(QByteArrayView bytes, qsizetype from, bool last)
{
    for (qsizetype at = last ? bytes.lastIndexOf("<row") : bytes.indexOf("<row", from); at >= from;
         at = last ? (at > 0 ? bytes.lastIndexOf("<row", at - 1) : -1) : bytes.indexOf("<row", at + 1)) {
        if (at + 4 < bytes.size() && (bytes[at + 4] == ' ' || bytes[at + 4] == '>' || bytes[at + 4] == '/'))
            return at;
    }
    return -1;
}

// What a part holds at its ends, read to its end, and whether its XML is well-formed.
struct PartEnds {
    QByteArray head, tail;
    qint64 size = 0;
    bool whole = false;     // its size and checksum are what its entry declares
    bool wellFormed = true; // an XML part: its XML is well-formed (else problem says why)
    QString problem;
    // A piece was refused: it may have been cut where the part was not between two tokens (a
    // comment holding "<row"), so that only a reading in order tells.
    bool pieceRefused = false;
};

// Reads a part to its end; an XML part's well-formedness is checked, a large one's in pieces unless
// inOrder.
PartEnds readPart(const ZipArchive &zip, const QString &name, bool xml, bool inOrder = false)
{
    PartEnds ends;
    ZipEntryDevice part(zip);
    if (!part.openEntry(name, std::numeric_limits<qint64>::max()))
        return ends;
    // The part in order but for the pieces checked beside it (which leave its state as it was).
    XmlWellFormedCheck check;
    bool wellFormed = true;
    const auto checkInOrder = [&](const char *data, qint64 size) { wellFormed = wellFormed && check.feed(data, size); };
    std::optional<PieceChecks> pieces;
    if (xml && !inOrder && part.size() >= CheckedInPiecesFrom)
        pieces.emplace();
    // The bytes not checked yet: a large part's are inflated into it, a piece at a time.
    QByteArray pending(Block, Qt::Uninitialized);
    qsizetype held = 0;
    for (;;) {
        if (!pieces)
            held = 0;
        if (pending.size() < held + Block)
            pending.resize(held + Block);
        char *const into = pending.data() + held;
        const qint64 n = part.read(into, Block);
        if (n <= 0)
            break;
        const QByteArrayView got(into, n);
        if (xml && ends.head.size() < HeadMost)
            ends.head += got.first(std::min<qint64>(n, HeadMost - ends.head.size()));
        if (n >= TailKept)
            ends.tail = got.last(TailKept).toByteArray();
        else
            ends.tail = (ends.tail + got.toByteArray()).right(TailKept);
        ends.size += n;
        if (!pieces) {
            if (xml)
                checkInOrder(into, n);
            continue;
        }
        held += n;
        if (held < PieceBytes)
            continue;
        // From the first row to the last one goes to the pieces, when the part is between two of
        // its tokens there; what comes before is checked in order.
        const QByteArrayView bytes(pending.constData(), held);
        const qsizetype first = rowStart(bytes, 0, false), last = first < 0 ? -1 : rowStart(bytes, first + 1, true);
        if (last < 0) {
            checkInOrder(pending.constData(), held);
            held = 0;
            continue;
        }
        checkInOrder(pending.constData(), first);
        if (wellFormed && check.betweenTokens()) {
            QByteArray next = pieces->buffer();
            next.append(pending.constData() + last, held - last);
            check.passOver(last - first);
            pieces->check(std::move(pending), first, last);
            pending = std::move(next);
        } else {
            checkInOrder(pending.constData() + first, last - first);
            pending.remove(0, last);
        }
        held -= last;
    }
    ends.whole = part.complete() && ends.size == part.size();
    if (xml) {
        if (pieces)
            checkInOrder(pending.constData(), held);
        ends.pieceRefused = pieces && !pieces->allWellFormed();
        ends.wellFormed = wellFormed && check.finish() && !ends.pieceRefused;
        ends.problem = check.problem();
    }
    return ends;
}

} // namespace

FileResult CheckWorkbookPackage(const QByteArray &path, const QString &sheet, qint64 sheetRowsBytes)
{
    const ZipArchive zip(path);
    if (!zip.isOpen())
        return wrong(QStringLiteral("it is no zip archive"));
    QStringList parts;
    if (!zip.names(parts))
        return wrong(QStringLiteral("its list of parts cannot be read"));
    if (!parts.contains(sheet))
        return wrong(QStringLiteral("its part \"%1\" is missing").arg(sheet));

    for (const QString &name : std::as_const(parts)) {
        const bool xml = name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"));
        PartEnds ends = readPart(zip, name, xml);
        if (ends.pieceRefused) {
            const PartEnds inOrder = readPart(zip, name, xml, true);
            ends.wellFormed = inOrder.wellFormed;
            ends.problem = inOrder.problem;
        }
        if (!ends.whole)
            return wrong(QStringLiteral("its part \"%1\" does not hold what its entry declares").arg(name));
        if (!xml)
            continue;
        const QByteArray root = rootName(ends.head);
        if (root.isEmpty() || !trimmedEnd(ends.tail).endsWith(QByteArray("</" + root + '>')))
            return wrong(QStringLiteral("its part \"%1\" stops before the end of its XML").arg(name));
        if (name == sheet) {
            qint64 rows = 0;
            if (!ends.head.contains("<sheetData/>")) {
                const qsizetype open = ends.head.indexOf("<sheetData>");
                const qsizetype close = ends.tail.lastIndexOf("</sheetData>");
                if (open < 0 || close < 0)
                    return wrong(QStringLiteral("its sheet has no rows where they belong"));
                rows = ends.size - ends.tail.size() + close - (open + qsizetype(sizeof "<sheetData>") - 1);
            }
            if (rows != sheetRowsBytes)
                return wrong(
                    QStringLiteral("its sheet holds %1 bytes of rows of the %2 written").arg(rows).arg(sheetRowsBytes));
        }
        if (!ends.wellFormed)
            return wrong(QStringLiteral("its part \"%1\" is not well-formed XML: %2").arg(name, ends.problem));
    }
    return FileResult::success();
}
