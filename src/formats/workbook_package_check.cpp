#include "formats/workbook_package_check.h"

#include "formats/zip_entry_device.h"

#include <QByteArrayView>
#include <QStringList>

#include <unzip.h>

#include <limits>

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

// What a part holds at its ends, read to its end.
struct PartEnds {
    QByteArray head, tail;
    qint64 size = 0;
    bool whole = false; // its size and checksum are what its entry declares
};

PartEnds readPart(void *zip, const QString &name, bool keepHead)
{
    PartEnds ends;
    ZipEntryDevice part(zip);
    if (!part.openEntry(name, std::numeric_limits<qint64>::max()))
        return ends;
    QByteArray block(Block, Qt::Uninitialized);
    for (;;) {
        const qint64 n = part.read(block.data(), Block);
        if (n <= 0)
            break;
        const QByteArrayView got(block.constData(), n);
        if (keepHead && ends.head.size() < HeadMost)
            ends.head += got.first(std::min<qint64>(n, HeadMost - ends.head.size()));
        if (n >= TailKept)
            ends.tail = got.last(TailKept).toByteArray();
        else
            ends.tail = (ends.tail + got.toByteArray()).right(TailKept);
        ends.size += n;
    }
    ends.whole = part.complete() && ends.size == part.size();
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
        const PartEnds ends = readPart(zip.get(), name, xml);
        if (!ends.whole)
            return wrong(QStringLiteral("its part \"%1\" does not hold what its entry declares").arg(name));
        if (!xml)
            continue;
        const QByteArray root = rootName(ends.head);
        if (root.isEmpty() || !trimmedEnd(ends.tail).endsWith(QByteArray("</" + root + '>')))
            return wrong(QStringLiteral("its part \"%1\" stops before the end of its XML").arg(name));
        if (name != sheet)
            continue;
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
    return FileResult::success();
}
