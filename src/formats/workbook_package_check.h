#pragma once

// A packed workbook read back before it takes a file's place: whatever wrote it, no part of it may
// be cut.

#include "platform/fileops.h"

#include <QByteArray>
#include <QString>

// Reads the workbook package at path (a zip archive) back: every part read to its end against the
// size and checksum its entry declares, every XML part (.xml, .rels) ending with the end tag of its
// root element and well-formed (formats/xml_well_formed.h; a large part is checked on a thread of
// its own while it is inflated), and the part sheet holding between its <sheetData> and
// </sheetData> exactly sheetRowsBytes bytes (<sheetData/> for none): the rows its writer wrote. The
// failure says what is wrong and names the part.
FileResult CheckWorkbookPackage(const QByteArray &path, const QString &sheet, qint64 sheetRowsBytes);
