#pragma once

// A zip archive read through libzip, and one entry of it read as a stream: inflated a block at a
// time as its reader asks, so that reading a part of a workbook never holds the whole inflated
// part. libzip reads the sizes and places of the zip64 extension (a part of 4 GiB or more, or one
// beyond the first 4 GiB of the archive) and checks each entry's checksum; the device hands out
// never more than the entry declares and checks that it holds exactly that, so an entry declaring
// more than a limit is not opened, nor inflated beyond a reach its reader moves on as it goes
// (setReach). An entry that holds more or fewer bytes than it declares, fails its checksum, does
// not inflate or is not where the archive's table places it is broken: the device then reports an
// error (its reader sees the document end early), complete() stays false and damage() says what is
// wrong.

#include "formats/zip_damage.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

#include <functional>

struct zip;
struct zip_file;

// A zip archive open for reading, closed on every way out.
class ZipArchive {
public:
    explicit ZipArchive(const QByteArray &path);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    // Why the archive could not be opened (NoArchive, DirectoryCut, Directory, NoZip64 or
    // Unopenable), and the part whose entry is damaged where it is known.
    const ZipDamage &damage() const { return m_damage; }
    const QString &damagedPart() const { return m_damagedPart; }
    // The names of its entries in the order of its table; false when one cannot be read.
    bool names(QStringList &out) const;
    // The size the entry name declares; -1 when it is missing.
    qint64 entrySize(const QString &name) const;
    struct zip *handle() const { return m_zip; }
    // The size of the archive's file.
    qint64 fileSize() const { return m_fileSize; }

private:
    struct zip *m_zip = nullptr;
    qint64 m_fileSize = 0;
    ZipDamage m_damage;
    QString m_damagedPart;
};

class XmlAttributeScan;

class ZipEntryDevice : public QIODevice {
public:
    // zip must outlive the device.
    explicit ZipEntryDevice(const ZipArchive &zip);
    ~ZipEntryDevice() override;

    // Opens the entry name for reading; false when it is missing, declares more than limit bytes
    // (beyondLimit(); size() tells what it declares), declares more packed bytes than the archive's
    // file holds or cannot be opened (damage()).
    bool openEntry(const QString &name, qint64 limit);
    void close() override;

    bool isSequential() const override { return true; }
    // The size the entry declares.
    qint64 size() const override { return m_size; }
    bool beyondLimit() const { return m_beyondLimit; }
    // What is wrong with the entry, once the device found it broken.
    const ZipDamage &damage() const { return m_damage; }
    // Has every block scanned before it is handed out: a block the scan refuses ends the entry
    // with an error, and refused() tells it.
    void setScan(XmlAttributeScan *scan) { m_scan = scan; }
    bool refused() const { return m_refused; }
    // Hands out no byte beyond the first bytes of the entry: one asked for beyond them ends the
    // entry with an error, and overran() tells it (the reader's bound on what it reads between two
    // points where it takes stock). No reach while it is 0.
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
    bool finishEntry();
    // Ends the entry as broken by what the library reported.
    void brokenByLibrary();
    void closeFile();

    const ZipArchive &m_zip;
    struct zip_file *m_file = nullptr;
    XmlAttributeScan *m_scan = nullptr;
    std::function<bool()> m_going;
    ZipDamage m_damage;
    bool m_beyondLimit = false;
    bool m_halted = false;
    bool m_refused = false;
    bool m_overran = false;
    qint64 m_reach = 0; // 0: none
    qint64 m_size = 0;
    qint64 m_delivered = 0;
    bool m_complete = false;
    bool m_broken = false;
};
