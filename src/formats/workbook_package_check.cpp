#include "formats/workbook_package_check.h"

#include "formats/xml_well_formed.h"
#include "formats/zip_entry_device.h"

#include <QByteArrayView>
#include <QStringList>

#include <unzip.h>

#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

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

// An XML part of at least this size has its well-formedness checked on a thread of its own while
// its next blocks are inflated, so that the check adds no time to the read-back of a large sheet.
constexpr qint64 CheckedBesideFrom = qint64(8) << 20;

// The blocks of a part handed from the thread that inflates them to the one that checks them, a
// few at a time, each buffer used again once checked.
class CheckedBeside {
public:
    CheckedBeside() : m_thread([this] { run(); }) {}
    ~CheckedBeside()
    {
        end();
        if (m_thread.joinable())
            m_thread.join();
    }
    CheckedBeside(const CheckedBeside &) = delete;
    CheckedBeside &operator=(const CheckedBeside &) = delete;

    // The buffer to inflate the next block into (Block bytes), once one is free.
    char *next()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queued < Buffers; });
        return m_buffers[(m_first + m_queued) % Buffers].data();
    }
    // The buffer next() gave holds size bytes to check.
    void filled(qint64 size)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_sizes[(m_first + m_queued) % Buffers] = size;
        ++m_queued;
        m_changed.notify_all();
    }
    // The part ends: whether it is well-formed once every block is checked (problem: what is not).
    bool wellFormed(QString &problem)
    {
        end();
        m_thread.join();
        problem = m_check.problem();
        return m_whole;
    }

private:
    static constexpr int Buffers = 4;

    void end()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    void run()
    {
        bool going = true;
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_queued > 0 || m_ended; });
            if (m_queued == 0)
                break;
            const QByteArray &block = m_buffers[m_first];
            const qint64 size = m_sizes[m_first];
            lock.unlock();
            going = going && m_check.feed(block.constData(), size);
            lock.lock();
            m_first = (m_first + 1) % Buffers;
            --m_queued;
            m_changed.notify_all();
        }
        m_whole = going && m_check.finish();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_buffers[Buffers] = {QByteArray(Block, Qt::Uninitialized), QByteArray(Block, Qt::Uninitialized),
                                     QByteArray(Block, Qt::Uninitialized), QByteArray(Block, Qt::Uninitialized)};
    qint64 m_sizes[Buffers] = {};
    int m_first = 0, m_queued = 0;
    bool m_ended = false;
    XmlWellFormedCheck m_check;
    bool m_whole = false;
    std::thread m_thread; // the last member: it starts once the others are made
};

// What a part holds at its ends, read to its end, and whether its XML is well-formed.
struct PartEnds {
    QByteArray head, tail;
    qint64 size = 0;
    bool whole = false;     // its size and checksum are what its entry declares
    bool wellFormed = true; // an XML part: its XML is well-formed (else problem says why)
    QString problem;
};

PartEnds readPart(void *zip, const QByteArray &archive, const QString &name, bool xml)
{
    PartEnds ends;
    ZipEntryDevice part(zip, archive);
    if (!part.openEntry(name, std::numeric_limits<qint64>::max()))
        return ends;
    XmlWellFormedCheck check;
    std::optional<CheckedBeside> beside;
    if (xml && part.size() >= CheckedBesideFrom)
        beside.emplace();
    QByteArray block;
    if (!beside)
        block.resize(Block);
    bool wellFormed = true;
    for (;;) {
        char *const into = beside ? beside->next() : block.data();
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
        if (beside)
            beside->filled(n);
        else if (xml)
            wellFormed = wellFormed && check.feed(into, n);
    }
    ends.whole = part.complete() && ends.size == part.size();
    if (beside) {
        ends.wellFormed = beside->wellFormed(ends.problem);
    } else if (xml) {
        ends.wellFormed = wellFormed && check.finish();
        ends.problem = check.problem();
    }
    return ends;
}

} // namespace

FileResult CheckWorkbookPackage(const QByteArray &path, const QString &sheet, qint64 sheetRowsBytes)
{
    const Zip zip(unzOpen64(path.constData()));
    if (!zip)
        return wrong(QStringLiteral("it is no zip archive"));
    QStringList parts;
    int listed = unzGoToFirstFile(zip.get());
    for (; listed == UNZ_OK; listed = unzGoToNextFile(zip.get())) {
        char name[1024];
        if (unzGetCurrentFileInfo64(zip.get(), nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return wrong(QStringLiteral("its list of parts cannot be read"));
        parts << QString::fromUtf8(name);
    }
    if (listed != UNZ_END_OF_LIST_OF_FILE)
        return wrong(QStringLiteral("its list of parts cannot be read"));
    if (!parts.contains(sheet))
        return wrong(QStringLiteral("its part \"%1\" is missing").arg(sheet));

    for (const QString &name : std::as_const(parts)) {
        const bool xml = name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"));
        const PartEnds ends = readPart(zip.get(), path, name, xml);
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
