#include "support/workbook_fixtures.h"

#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace testsupport {

bool writeZip(const QString &path, const ZipEntries &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto &[name, data] : entries) {
        zip_fileinfo info {};
        ok = ok && zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

namespace {

bool runZipPackages(const QStringList &args)
{
    QProcess p;
    p.start(python3(), QStringList {sourcePath(QStringLiteral("tests/support/zip_packages.py"))} + args);
    const bool ran = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ran)
        ADD_FAILURE() << "zip_packages.py " << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return ran;
}

} // namespace

bool repackZip(const QString &source, const QString &target, ZipRepacking how)
{
    const char *kind = how == ZipRepacking::Zip64 ? "zip64" : how == ZipRepacking::ForcedZip64 ? "forced" : "ordinary";
    return runZipPackages({QStringLiteral("repack"), source, target, QLatin1String(kind)});
}

bool spoilZip(const QString &path, const QString &part, const QString &damage)
{
    return runZipPackages({QStringLiteral("spoil"), path, part, damage});
}

bool writeSheetXlsx(const QString &path, const QByteArray &sheetData, const QByteArray &sharedItems)
{
    ZipEntries entries {
        {"xl/workbook.xml", R"(<workbook><sheets><sheet name="One" r:id="rId1"
             xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    if (!sharedItems.isEmpty())
        entries.emplace_back("xl/sharedStrings.xml", "<sst>" + sharedItems + "</sst>");
    return writeZip(path, entries);
}

bool writeSharedTextXlsx(const QString &path, qsizetype textLength, int cells)
{
    const QByteArray workbook = R"(<?xml version="1.0"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="One" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    const QByteArray shared = "<sst><si><t>" + QByteArray(textLength, 'x') + "</t></si></sst>";
    QByteArray sheet = "<worksheet><sheetData>";
    for (int r = 1; r <= cells; ++r)
        sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
                 + "\" t=\"s\"><v>0</v></c></row>";
    sheet += "</sheetData></worksheet>";
    return writeZip(path, {{"xl/workbook.xml", workbook},
                           {"xl/_rels/workbook.xml.rels", rels},
                           {"xl/sharedStrings.xml", shared},
                           {"xl/worksheets/sheet1.xml", sheet}});
}

bool writeCostlyWorkbook(const QString &path, CostlyWorkbook kind)
{
    static const char *kScript = R"(import sys, zipfile
workbook = ('<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="One" sheetId="1" r:id="rId1"/></sheets></workbook>')
rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
kind = sys.argv[2]
if kind == "deep":
    rows = ["<a>" * 1000000, "</a>" * 1000000]
elif kind == "inline":
    rows = ['<row r="%d"><c r="A%d" t="inlineStr"><is><t>%08d%s</t></is></c></row>' % (r, r, r, "x" * 92)
            for r in range(1, 250001)]
elif kind == "lastcol":
    rows = ['<row r="1"><c r="A1" t="inlineStr"><is><t>Artist</t></is></c><c r="XFD1"><v>1</v></c></row>']
    rows += ['<row r="%d"><c r="XFD%d"><v>%d</v></c></row>' % (r, r, r % 10) for r in range(2, 1000001)]
else:
    rows = ["<row>", "<c/>" * 8000000, "</row>"]
sheet = "<worksheet><sheetData>" + "".join(rows) + "</sheetData></worksheet>"
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", workbook)
    z.writestr("xl/_rels/workbook.xml.rels", rels)
    z.writestr("xl/worksheets/sheet1.xml", sheet)
)";
    const char *names[] = {"deep", "inline", "lastcol", "empty"};
    runPython(QString::fromLatin1(kScript), {path, QString::fromLatin1(names[int(kind)])});
    return QFile::exists(path);
}

qint64 inflatedSize(const QString &path)
{
    static const char *kScript = R"(import sys, zipfile
print(sum(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()))
)";
    return runPython(QString::fromLatin1(kScript), {path}).trimmed().toLongLong();
}

bool writeXls(const QString &path, const QList<QStringList> &rows)
{
    static const char *kScript = R"(import json, sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("One")
with open(sys.argv[1], encoding="utf-8") as f:
    rows = json.load(f)
for r, cells in enumerate(rows):
    for c, text in enumerate(cells):
        if text:
            sheet.write(r, c, text)
book.save(sys.argv[2])
)";
    QJsonArray json;
    for (const QStringList &row : rows)
        json.append(QJsonArray::fromStringList(row));
    QTemporaryDir dir;
    const QString rowsFile = dir.filePath(QStringLiteral("rows.json"));
    if (!writeAll(rowsFile, QJsonDocument(json).toJson()))
        return false;
    runPython(QString::fromLatin1(kScript), {rowsFile, path});
    return QFile::exists(path);
}

bool writeSharedTextXls(const QString &path, int textLength, int rows, int cols)
{
    static const char *kScript = R"(import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("One")
text = "x" * int(sys.argv[2])
for r in range(int(sys.argv[3])):
    for c in range(int(sys.argv[4])):
        sheet.write(r, c, text)
book.save(sys.argv[1])
)";
    runPython(QString::fromLatin1(kScript),
              {path, QString::number(textLength), QString::number(rows), QString::number(cols)});
    return QFile::exists(path);
}

bool openpyxlAvailable()
{
    static const bool available = [] {
        QProcess probe;
        probe.start(python3(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        return probe.waitForFinished(-1) && probe.exitCode() == 0;
    }();
    return available;
}

QList<QStringList> openpyxlRows(const QString &path)
{
    static const char *kScript = R"(import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).active
rows = [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]
sys.stdout.write(json.dumps(rows))
)";
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(runPython(QString::fromLatin1(kScript), {path})).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

} // namespace testsupport
