/*
 * Streams a minimal workbook into a zip archive, one part after another, so a huge sheet never has
 * to be in memory whole. Content is copied as given, without escaping, so callers must supply
 * well-formed XML.
 */
#include "common/workbook_parts.h"

#include <QFile>

#include <zip.h>

bool WriteOneSheetWorkbook(const QString &path, const std::function<QByteArray()> &nextRows,
                           const QByteArray &sharedStrings)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    // A part of head, the blocks of next (when given) and tail.
    const auto entry = [&](const char *name, const QByteArray &head, const std::function<QByteArray()> &next,
                           const QByteArray &tail) {
        zip_fileinfo info {};
        // The last argument turns on zip64, which an entry of 4 GiB or more needs.
        if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1) != ZIP_OK)
            return false;
        bool ok = zipWriteInFileInZip(zip, head.constData(), unsigned(head.size())) == ZIP_OK;
        // The first empty block or failed write ends the loop; next is not called again after
        // either.
        for (QByteArray block = next ? next() : QByteArray(); ok && !block.isEmpty(); block = next())
            ok = zipWriteInFileInZip(zip, block.constData(), unsigned(block.size())) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, tail.constData(), unsigned(tail.size())) == ZIP_OK;
        // The close comes before ok in the test, so that the entry is closed after a failed write
        // too.
        return zipCloseFileInZip(zip) == ZIP_OK && ok;
    };
    // The first part that fails stops the chain.
    const bool ok =
        entry("xl/workbook.xml",
              R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
              R"(<sheets><sheet name="One" sheetId="1" r:id="rId1"/></sheets></workbook>)",
              {}, {})
        && entry("xl/_rels/workbook.xml.rels",
                 R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)", {}, {})
        && (sharedStrings.isEmpty() || entry("xl/sharedStrings.xml", sharedStrings, {}, {}))
        && entry("xl/worksheets/sheet1.xml", "<worksheet><sheetData>", nextRows, "</sheetData></worksheet>");
    // Closes the archive even when a part failed; the incomplete file stays on disk.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
