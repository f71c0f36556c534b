#pragma once

// The XML export and the fixed-width text export of a grid. Both write the columns of
// SavedColumns() (cell_save_text.h) over every row, the header row first, and each cell's saved text.
//
// XML, in ISO-8859-1 exactly as its declaration says, lines ended by CR LF:
//   <?xml version="1.0" encoding="ISO-8859-1" ?>
//   <list>
//   <record>
//   <FIELD0>text</FIELD0>          one line per non-empty cell, n = the cell's position
//   </record>
//   </list>
// "&", ">", "<" and the double quote are escaped; characters outside ISO-8859-1 are written as
// numeric character references; characters XML 1.0 forbids are left out. A text's line breaks stay.
//
// Fixed-width text: one line per row; each field is the text padded with spaces to its column's width
// plus one (a column's width is the length of the longest line of its texts; an empty column has
// width 0 and takes one space). Right-aligned texts get leading spaces, centred ones a space on each
// side at a time. A text with line breaks (CR LF, CR or LF) puts its first line in the row's line and
// each further line into a continuation line at its column's place.

#include "formats/progress_part.h"
#include "platform/fileops.h"
#include "platform/grid_cell_look.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class StringGrid;

// True when name is a valid XML element name (letters, digits, "_", "-", "." and ":", not starting
// with a digit, "-" or ".").
bool IsXmlName(const QString &name);
// The XML bytes; empty with *error set when a name is invalid.
QByteArray BuildXml(const StringGrid &grid, const QString &listName, const QString &recordName,
                    const QStringList &fieldNames = {}, QString *error = nullptr);
// Writes the XML file; a failure gives the reason without the file's name, which the caller's
// message names. The rows are told to progress; its Cancel leaves the old file as it was.
FileResult SaveToXML(const StringGrid &grid, const QString &path, const QString &listName, const QString &recordName,
                     const QStringList &fieldNames = {}, const ProgressPart &progress = {});

// The fixed-width text; alignment of a cell from look (left when no look is given).
QString BuildFixedWidthText(const StringGrid &grid, const GridCellLookFn &look = {});
// Writes it as UTF-8 (with a byte-order mark when unicode is set). The widths' count and the rows
// are told to progress; its Cancel leaves the old file as it was.
FileResult SaveToASCII(const StringGrid &grid, const QString &path, bool unicode = true,
                       const GridCellLookFn &look = {}, const ProgressPart &progress = {});
