// Workbook packages as other writers pack them, read through the zip library: LibreOffice's,
// Gnumeric's and Info-ZIP's (tests/fixtures/xlsx, made by scripts/make-xlsx-fixtures.sh), and
// Python's zipfile's, ordinary and with every entry's zip64 extension holding both its sizes (which
// differ, so that sizes read in the wrong order fail), each giving every cell its writer wrote.
// Damaged packages, ordinary and zip64 (a checksum, a size, a place, packed bytes cut, garbled or
// past the file's end, a short zip64 extension, sizes left to a zip64 extension the entry lacks, a
// file cut short, a part missing or empty; in the sheet and in other parts) are refused with what is
// wrong and in which part, the grid as it was.

#include "platform/string_grid.h"
#include "formats/csv_file.h"
#include "formats/import_limits.h"
#include "formats/spreadsheet_reader.h"
#include "formats/zip_damage.h"
#include "formats/zip_entry_device.h"
#include "support/test_support.h"
#include "support/workbook_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

QString fixture(const char *name)
{
    return testsupport::sourcePath(QStringLiteral("tests/fixtures/xlsx/") + QLatin1String(name));
}

void expectSameCells(const StringGrid &got, const StringGrid &expected)
{
    ASSERT_EQ(got.rowCount(), expected.rowCount());
    ASSERT_EQ(got.totalColCount(), expected.totalColCount());
    for (int row = 0; row < expected.rowCount(); ++row)
        EXPECT_EQ(got.rowCells(row, got.totalColCount()), expected.rowCells(row, expected.totalColCount())) << row;
}

const QString Sheet = QStringLiteral("xl/worksheets/sheet1.xml");

// Fills expected with the cells of cells.csv, which every package of tests/fixtures/xlsx holds.
void readExpectedCells(StringGrid &expected)
{
    expected.setColCount(6);
    const FileResult csv = CsvFile::LoadFromCSV(expected, fixture("cells.csv"));
    EXPECT_TRUE(csv) << csv.error.toStdString();
    EXPECT_EQ(expected.rowCount(), 161);
    // A workbook keeps a line break as LF alone.
    for (int row = 0; row < expected.rowCount(); ++row)
        for (int col = 0; col < expected.totalColCount(); ++col)
            expected.setCell(col, row, expected.cell(col, row).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    EXPECT_EQ(expected.cell(5, 77), QStringLiteral("Two lines:\nthe second line"));
}

void expectPackagesGive(const QStringList &packages, const StringGrid &expected)
{
    for (const QString &path : packages) {
        SCOPED_TRACE(path.toStdString());
        StringGrid got;
        got.setColCount(6);
        const FileResult r = LoadFromXLS(got, path);
        EXPECT_TRUE(r) << r.error.toStdString();
        if (r)
            expectSameCells(got, expected);
    }
}

// Runs program with args in folder, HOME and the XDG folders private to it; false when it is not
// installed (a failure is reported).
bool runWriter(const QString &program, const QStringList &args, const QString &folder, bool &installed)
{
    installed = !QStandardPaths::findExecutable(program).isEmpty();
    if (!installed)
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QLatin1String(name), folder + QStringLiteral("/home"));
    QDir(folder).mkpath(QStringLiteral("home"));
    QFile::setPermissions(folder + QStringLiteral("/home"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(program, args);
    const bool ran = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ran) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return ran;
}

} // namespace

// The committed packages of LibreOffice, Gnumeric and Info-ZIP, and LibreOffice's and Gnumeric's
// packed again by Python's zipfile: ordinary, with both zip64 sizes in every extension of the table
// of parts and the local headers, and through zipfile's own force_zip64 (both sizes in the local
// headers only).
TEST(WorkbookPackages, PackagesOfOtherWritersGiveEveryCell)
{
    ASSERT_FALSE(testsupport::python3().isEmpty());
    StringGrid expected;
    readExpectedCells(expected);
    QTemporaryDir dir;
    QStringList packages {fixture("libreoffice.xlsx"), fixture("gnumeric.xlsx"), fixture("infozip.xlsx"),
                          fixture("infozip-zip64.xlsx")};
    using testsupport::ZipRepacking;
    const std::pair<ZipRepacking, const char *> repackings[] = {
        {ZipRepacking::Ordinary, ""}, {ZipRepacking::Zip64, "-zip64"}, {ZipRepacking::ForcedZip64, "-forced"}};
    for (const char *writer : {"libreoffice", "gnumeric"}) {
        for (const auto &[how, suffix] : repackings) {
            const QString path = dir.filePath(
                QStringLiteral("%1-python%2.xlsx").arg(QLatin1String(writer), QLatin1String(suffix)));
            ASSERT_TRUE(testsupport::repackZip(fixture((std::string(writer) + ".xlsx").c_str()), path, how));
            packages << path;
        }
    }
    expectPackagesGive(packages, expected);

    // Both sizes stand in the sheet's zip64 extension, and they differ: the sheet read with them
    // swapped would end early or late.
    const QByteArray bytes = testsupport::readAll(dir.filePath(QStringLiteral("libreoffice-python-zip64.xlsx")));
    const auto le = [&](qsizetype at, int size) {
        quint64 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | uchar(bytes[at + i]);
        return v;
    };
    qsizetype entry = bytes.indexOf("PK\x01\x02");
    while (entry >= 0 && bytes.mid(entry + 46, qsizetype(le(entry + 28, 2))) != Sheet.toLatin1())
        entry = bytes.indexOf("PK\x01\x02", entry + 4);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(le(entry + 20, 4), 0xFFFFFFFFu);
    EXPECT_EQ(le(entry + 24, 4), 0xFFFFFFFFu);
    const qsizetype extension = entry + 46 + qsizetype(le(entry + 28, 2));
    EXPECT_EQ(le(extension, 2), 1u);
    ASSERT_GE(le(extension + 2, 2), 16u);
    const ZipArchive ordinary(QFile::encodeName(fixture("libreoffice.xlsx")));
    EXPECT_EQ(qint64(le(extension + 4, 8)), ordinary.entrySize(Sheet));
    EXPECT_LT(le(extension + 12, 8), le(extension + 4, 8) / 4);
}

// Packages the writers installed here make now: LibreOffice and Gnumeric write cells.csv as .xlsx,
// Info-ZIP packs LibreOffice's parts again with the zip64 extension forced (zip -fz). A writer that
// is not installed is left out (CI has none of them; the committed packages stand for them there).
TEST(WorkbookPackages, PackagesTheWritersAtHandMakeNow)
{
    ASSERT_FALSE(testsupport::python3().isEmpty());
    StringGrid expected;
    readExpectedCells(expected);
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_TRUE(QFile::copy(fixture("cells.csv"), dir.filePath(QStringLiteral("cells.csv"))));
    QStringList packages, absent;
    bool installed = false;
    if (runWriter(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"),
                   QStringLiteral("-env:UserInstallation=")
                       + QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
                   QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                   QStringLiteral("--outdir"), folder, QStringLiteral("cells.csv")},
                  folder, installed))
        packages << dir.filePath(QStringLiteral("cells.xlsx"));
    else if (!installed)
        absent << QStringLiteral("soffice");
    if (runWriter(
            QStringLiteral("ssconvert"),
            {QStringLiteral("--import-encoding=UTF-8"), QStringLiteral("cells.csv"), QStringLiteral("gnumeric.xlsx")},
            folder, installed))
        packages << dir.filePath(QStringLiteral("gnumeric.xlsx"));
    else if (!installed)
        absent << QStringLiteral("ssconvert");
    const QString parts = dir.filePath(QStringLiteral("parts"));
    testsupport::runPython(QStringLiteral("import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])"),
                           {fixture("libreoffice.xlsx"), parts});
    ASSERT_TRUE(QFileInfo::exists(parts + QStringLiteral("/xl/workbook.xml")));
    if (runWriter(QStringLiteral("zip"),
                  {QStringLiteral("-q"), QStringLiteral("-X"), QStringLiteral("-r"), QStringLiteral("-fz"),
                   dir.filePath(QStringLiteral("infozip-zip64.xlsx")), QStringLiteral("[Content_Types].xml"),
                   QStringLiteral("_rels"), QStringLiteral("docProps"), QStringLiteral("xl")},
                  parts, installed))
        packages << dir.filePath(QStringLiteral("infozip-zip64.xlsx"));
    else if (!installed)
        absent << QStringLiteral("zip");
    if (!absent.isEmpty())
        std::printf("Not installed, their packages not made: %s\n", qPrintable(absent.join(QStringLiteral(", "))));
    if (packages.isEmpty() && absent.size() == 3)
        GTEST_SKIP() << "none of soffice, ssconvert and zip is installed";
    expectPackagesGive(packages, expected);
}

TEST(WorkbookPackages, DamagedPackagesAreRefusedWithWhatIsWrongAndWhere)
{
    ASSERT_FALSE(testsupport::python3().isEmpty());
    QTemporaryDir dir;
    const QString ordinary = fixture("libreoffice.xlsx");
    const QString zip64 = dir.filePath(QStringLiteral("zip64.xlsx"));
    ASSERT_TRUE(testsupport::repackZip(ordinary, zip64, testsupport::ZipRepacking::Zip64));
    const ZipArchive archive(QFile::encodeName(ordinary));
    const auto sizeOf = [&](const QString &part) { return archive.entrySize(part); };
    const QString workbook = QStringLiteral("xl/workbook.xml"), styles = QStringLiteral("xl/styles.xml"),
                  shared = QStringLiteral("xl/sharedStrings.xml");
    const qint64 sheetSize = sizeOf(Sheet);
    ASSERT_GT(sheetSize, 0);
    // A count the reading finds for itself stands as Any in the message.
    constexpr qint64 Any = 987654321;
    const auto damaged = [](ZipDamage::Kind kind, qint64 held = 0, qint64 declared = 0) {
        return std::optional<ZipDamage>(ZipDamage {kind, held, declared, {}});
    };
    using K = ZipDamage::Kind;
    const struct {
        const char *damage;
        QString part;
        bool zip64Only;
        std::optional<ZipDamage> refused; // none: the part too large
        bool ordinaryOnly = false;
    } cases[] = {
        {"checksum", Sheet, false, damaged(K::Checksum)},
        {"size+1000", Sheet, false, damaged(K::Shorter, sheetSize, sheetSize + 1000)},
        {"size/100", Sheet, false, damaged(K::Longer, 0, sheetSize / 100)},
        {"size*1000", Sheet, false, damaged(K::Shorter, sheetSize, sheetSize * 1000)},
        {"size=2^40", Sheet, true, damaged(K::Shorter, sheetSize, qint64(1) << 40)},
        {"place+7", Sheet, false, damaged(K::Misplaced)},
        {"place-past", Sheet, false, damaged(K::Misplaced)},
        {"packed/2", Sheet, false, damaged(K::Cut, Any, sheetSize)},
        {"packed*1000", Sheet, false, damaged(K::PackedBeyond, Any, Any)},
        {"unpackable", Sheet, false, damaged(K::Unpackable)},
        {"extension-short", Sheet, true, damaged(K::Directory)},
        {"cut", Sheet, false, damaged(K::DirectoryCut)},
        {"checksum", workbook, false, damaged(K::Checksum)},
        {"place+7", workbook, false, damaged(K::Misplaced)},
        {"size+1000", styles, false, damaged(K::Shorter, sizeOf(styles), sizeOf(styles) + 1000)},
        {"packed/2", shared, false, damaged(K::Cut, Any, sizeOf(shared))},
        {"size/100", shared, false, damaged(K::Longer, 0, sizeOf(shared) / 100)},
        {"size=2^40", workbook, true, std::nullopt},
        {"sizes=2^32-1", Sheet, false, damaged(K::NoZip64), true},
        {"sizes=2^32-1", workbook, false, damaged(K::NoZip64), true},
        {"empty", Sheet, false, damaged(K::Empty)},
        {"empty", shared, false, damaged(K::Empty)},
        {"missing", Sheet, false, damaged(K::Missing)},
        {"missing", workbook, false, damaged(K::Missing)},
    };
    for (const bool packedZip64 : {false, true}) {
        for (const auto &c : cases) {
            if ((c.zip64Only && !packedZip64) || (c.ordinaryOnly && packedZip64))
                continue;
            SCOPED_TRACE(std::string(packedZip64 ? "zip64, " : "ordinary, ") + c.damage + " of "
                         + c.part.toStdString());
            const QString path = dir.filePath(QStringLiteral("spoiled.xlsx"));
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(packedZip64 ? zip64 : ordinary, path));
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            ASSERT_TRUE(testsupport::spoilZip(path, c.part, QLatin1String(c.damage)));
            StringGrid g;
            g.setColCount(25);
            g.setRowCount(1);
            g.setCell(0, 0, QStringLiteral("before"));
            const FileResult r = LoadFromXLSColumns(g, path, 25);
            EXPECT_FALSE(r);
            const bool whole = c.refused && (c.refused->kind == K::Directory || c.refused->kind == K::DirectoryCut);
            const QString expected = c.refused
                                         ? ZipDamageMessage(*c.refused, whole ? QString() : c.part)
                                         : ImportPartTooLargeMessage(c.part, qint64(1) << 40, QFileInfo(path).size());
            const QString pattern = QRegularExpression::escape(expected).replace(QStringLiteral("987\\,654\\,321"),
                                                                                 QStringLiteral("[0-9,]+"));
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1$").arg(pattern)).match(r.error).hasMatch())
                << r.error.toStdString() << "\nexpected " << expected.toStdString();
            EXPECT_EQ(g.rowCount(), 1);
            EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
        }
    }
}
