#pragma once

// One entry of a zip archive (minizip) read as a stream: inflated a block at a time as its reader
// asks, so that reading a part of a workbook never holds the whole inflated part. Never more than
// the entry declares is inflated, and an entry declaring more than a limit is not opened; nor more
// than a reach its reader moves on as it goes (setReach). An entry that holds more or fewer bytes
// than it declares, or fails its checksum, is broken: the device then reports an error (its reader
// sees the document end early) and complete() stays false.
//
// An entry whose sizes or place the archive gives in its zip64 extension (a part of 4 GiB or more,
// or one beyond the first 4 GiB of the archive) is read from the archive file itself and inflated
// with zlib: minizip 1.1 takes such sizes for 4,294,967,295 bytes on 64-bit systems.

#include <QIODevice>

#include <functional>
#include <memory>

class XmlAttributeScan;

// An open zip archive (minizip's unzFile) closed on every way out.
struct ZipCloser {
    void operator()(void *zip) const;
};
using Zip = std::unique_ptr<void, ZipCloser>;

// The size the entry name of zip (opened from the file archive) declares, zip64 sizes included; -1
// when it is missing.
qint64 ZipEntrySize(void *zip, const QByteArray &archive, const QString &name);

class ZipEntryDevice : public QIODevice {
public:
    // zip: an open unzFile, which must outlive the device, opened from the file archive.
    ZipEntryDevice(void *zip, const QByteArray &archive);
    ~ZipEntryDevice() override;

    // Opens the entry name for reading; false when it is missing, declares more than limit bytes
    // or cannot be opened.
    bool openEntry(const QString &name, qint64 limit);
    void close() override;

    bool isSequential() const override { return true; }
    // The size the entry declares.
    qint64 size() const override { return m_size; }
    // Has every block scanned before it is handed out: a block the scan refuses ends the entry
    // with an error, and refused() tells it.
    void setScan(XmlAttributeScan *scan) { m_scan = scan; }
    bool refused() const { return m_refused; }
    // Hands out no byte beyond the first bytes of the entry: one asked for beyond them ends the
    // entry with an error, and overran() tells it (the reader's bound on what it reads between two
    // points where it takes stock). No reach until it is set.
    void setReach(qint64 bytes) { m_reach = bytes; }
    bool overran() const { return m_overran; }
    // Asks going() before each block is inflated, so that its reader's progress is told (and the
    // events let through) also inside one long token of the document; false ends the entry with an
    // error, and halted() tells it.
    void setPace(std::function<bool()> going) { m_going = std::move(going); }
    bool halted() const { return m_halted; }
    // The bytes handed out so far.
    qint64 delivered() const { return m_delivered; }
    // Reads what is left (its reader stopped at its document's end) and checks the whole entry;
    // true when it held exactly what it declares and its checksum is right.
    bool complete();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    struct Direct;

    bool finishEntry();
    qint64 readDirect(char *data, qint64 size);

    void *m_zip;
    QByteArray m_archive;
    std::unique_ptr<Direct> m_direct; // an entry read from the archive file itself
    XmlAttributeScan *m_scan = nullptr;
    std::function<bool()> m_going;
    bool m_halted = false;
    bool m_refused = false;
    bool m_overran = false;
    qint64 m_reach = 0; // 0: none
    qint64 m_size = 0;
    qint64 m_delivered = 0;
    bool m_entryOpen = false;
    bool m_complete = false;
    bool m_broken = false;
};
