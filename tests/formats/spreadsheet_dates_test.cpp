// Dates in workbooks: which number formats show dates, date numbers in both date systems, ISO texts,
// and an .xlsx workbook whose date cells are told by their styles.

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "formats/spreadsheet_dates.h"
#include "formats/spreadsheet_reader.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace {

class PinnedLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

QString dateText(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return FormatFileDate(QDate(y, m, d), QTime(h, min, s));
}

} // namespace

TEST(SpreadsheetDates, FormatsThatShowDatesAndTimes)
{
    using Kind = SpreadsheetFormatKind;
    const struct {
        int id;
        const char *code;
        Kind kind;
    } cases[] = {
        {0, "", Kind::Number},
        {2, "", Kind::Number},
        {14, "", Kind::Date},
        {18, "", Kind::Time},
        {21, "", Kind::Time},
        {22, "", Kind::Date},
        {45, "", Kind::Time},
        {47, "", Kind::Time},
        {49, "", Kind::Number},
        {164, "yyyy-mm-dd", Kind::Date},
        {165, "0.00", Kind::Number},
        {166, "General", Kind::Number},
        {167, "[h]:mm:ss", Kind::Duration},
        {168, "[Red]0.00", Kind::Number},
        {169, "\"days\" 0", Kind::Number},
        {170, "0\\d", Kind::Number},
        {171, "#,##0_);[Red](#,##0)", Kind::Number},
        {172, "DD/MM/YY HH:MM", Kind::Date},
        {173, "0.00E+00", Kind::Number},
        {174, "[$-409]mmm d", Kind::Date},
        // Times alone: a minute after an hour or before a second, elapsed parts, AM/PM.
        {175, "hh:mm", Kind::Time},
        {176, "mm:ss.0", Kind::Time},
        {177, "h:mm AM/PM", Kind::Time},
        {178, "[mm]:ss", Kind::Duration},
        {179, "[$-F400]h:mm:ss\\ AM/PM", Kind::Time},
        {180, "h \"h\" mm \"min\"", Kind::Time},
        {181, "[Blue][h]:mm", Kind::Duration},
        // A month wherever a minute is not, and a date with its time.
        {182, "mm", Kind::Date},
        {183, "mm/yy", Kind::Date},
        {184, "m/d/yy h:mm", Kind::Date},
        {185, "yyyy-mm-dd hh:mm:ss", Kind::Date},
        {186, "mmm", Kind::Date},
        // Durations: elapsed parts, built-in 46 ([h]:mm:ss); an elapsed part with a date is a date.
        {46, "", Kind::Duration},
        {187, "[ss]", Kind::Duration},
        {188, "[hh]:mm:ss.00", Kind::Duration},
        {189, "yyyy [h]", Kind::Date},
        // Booleans: three sections of a quoted text each, the first two alike.
        {190, "\"TRUE\";\"TRUE\";\"FALSE\"", Kind::Boolean},
        {191, "\"WAHR\";\"WAHR\";\"FALSCH\"", Kind::Boolean},
        {192, "\"yes\";\"no\";\"no\"", Kind::Number},
        {193, "\"TRUE\";\"TRUE\"", Kind::Number},
        {194, "0;\"TRUE\";\"FALSE\"", Kind::Number},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpreadsheetFormatKindOf(c.id, QString::fromLatin1(c.code)), c.kind) << c.id << " " << c.code;
}

TEST_F(PinnedLocale, DateNumbersInBothDateSystems)
{
    const struct {
        double serial;
        bool date1904;
        QString text;
    } cases[] = {
        {1, false, dateText(1900, 1, 1)},
        {59, false, dateText(1900, 2, 28)},
        {61, false, dateText(1900, 3, 1)},
        {36925, false, dateText(2001, 2, 3)},
        {36925.170219907409, false, dateText(2001, 2, 3, 4, 5, 7)},
        // As LibreOffice shows them: the seconds cut, but half a second before midnight the next day.
        {36925 + 14707.6 / 86400, false, dateText(2001, 2, 3, 4, 5, 7)},
        {36925 + 14707.999999 / 86400, false, dateText(2001, 2, 3, 4, 5, 8)},
        {36925 + 86399.4 / 86400, false, dateText(2001, 2, 3, 23, 59, 59)},
        {36925 + 86399.6 / 86400, false, dateText(2001, 2, 4)},
        {36925.9999999, false, dateText(2001, 2, 4)},
        // A number below one is a time alone in the 1900 system, whose day 0 is no day.
        {0.5, false, FormatFileDate(QDate(1899, 12, 30), QTime(12, 0))},
        // In the 1904 system it is 1 January 1904.
        {0, true, dateText(1904, 1, 1)},
        {0.5732638888888889, true, dateText(1904, 1, 1, 13, 45, 30)},
        {1, true, dateText(1904, 1, 2)},
        {1.25, true, dateText(1904, 1, 2, 6)},
        {35463, true, dateText(2001, 2, 3)},
        {-1, false, QString()},
        {3e6, false, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpreadsheetDateText(c.serial, c.date1904), c.text) << c.serial;
    // A time alone is the long time without a date.
    EXPECT_FALSE(SpreadsheetDateText(0.5, false).contains(QLatin1String("1899")));
    EXPECT_EQ(SpreadsheetDateText(0.5, true), dateText(1904, 1, 1, 12));
}

TEST_F(PinnedLocale, NumbersOfTimeFormatsAreTheTimeOfDayAlone)
{
    using Kind = SpreadsheetFormatKind;
    const QDate zero(1899, 12, 30);
    const struct {
        double serial;
        Kind kind;
        QString text;
    } cases[] = {
        {0.5732638888888889, Kind::Time, FormatFileDate(zero, QTime(13, 45, 30))},
        {0.5, Kind::Time, FormatFileDate(zero, QTime(12, 0))},
        {1.25, Kind::Time, FormatFileDate(zero, QTime(6, 0))}, // 30 hours shown as a time of day
        // The seconds cut as LibreOffice cuts them, after rounding to the digits the number holds.
        {0.99999537037037, Kind::Time, FormatFileDate(zero, QTime(23, 59, 59))}, // 23:59:59.6
        {43831.9999999, Kind::Time, FormatFileDate(zero, QTime(23, 59, 59))},
        {36925 + 14707.999999 / 86400, Kind::Time, FormatFileDate(zero, QTime(4, 5, 8))},
        {36925 + 86399.999999 / 86400, Kind::Time, FormatFileDate(zero, QTime(0, 0))},
        {0.52129629629, Kind::Time, FormatFileDate(zero, QTime(12, 30, 39))},
        {-0.5, Kind::Time, QString()},
        {1.25, Kind::Number, QString()},
    };
    for (const bool date1904 : {false, true})
        for (const auto &c : cases)
            EXPECT_EQ(SpreadsheetStyledNumberText(c.serial, SpreadsheetNumberFormat(c.kind), date1904), c.text)
                << c.serial << " " << date1904;
    // A date format: as SpreadsheetDateText, in each date system.
    EXPECT_EQ(SpreadsheetStyledNumberText(1.25, SpreadsheetNumberFormat(Kind::Date), false), dateText(1900, 1, 1, 6));
    EXPECT_EQ(SpreadsheetStyledNumberText(1.25, SpreadsheetNumberFormat(Kind::Date), true), dateText(1904, 1, 2, 6));
    EXPECT_EQ(SpreadsheetStyledNumberText(0, SpreadsheetNumberFormat(Kind::Date), true), dateText(1904, 1, 1));
    // Numbers and booleans are no dates.
    EXPECT_EQ(SpreadsheetStyledNumberText(1, SpreadsheetNumberFormat(Kind::Boolean), false), QString());
}

TEST_F(PinnedLocale, DurationsAsTheirFormatsWriteThem)
{
    // The elapsed hours, minutes or seconds, counting the whole days, then the smaller parts the
    // format shows, rounded to the second (half up) as LibreOffice shows them; the same in both
    // date systems.
    const struct {
        double serial;
        int id;
        const char *code;
        const char *text;
    } cases[] = {
        {1.25, 0, "[h]:mm:ss", "30:00:00"},
        {1.25, 46, "", "30:00:00"},
        {2.1041666666, 0, "[h]:mm", "50:30"},
        {0.52129629629, 0, "[h]:mm", "12:30"}, // 12:30:39.99 rounds to 12:30:40
        {0.0208333333, 0, "[hh]:mm:ss", "00:30:00"},
        {0.0208333333, 0, "[h]:mm", "0:30"},
        {1.25, 0, "[mm]:ss", "1800:00"},
        {1.25, 0, "[m]", "1800"},
        {1.25, 0, "[ss]", "108000"},
        {0.0003472222, 0, "[ss]", "30"},
        {1.25, 0, "[h]", "30"},
        {0.99999537037037, 0, "[h]:mm:ss", "24:00:00"},
        {0.99999537037037, 0, "[h]:mm:ss.00", "23:59:59.60"},
        {0.5 / 86400, 0, "[h]:mm:ss", "0:00:01"},
        {0.49999 / 86400, 0, "[h]:mm:ss", "0:00:00"},
        {36925.170219907409, 0, "[h]:mm:ss", "886204:05:07"},
        {-1.25, 0, "[h]:mm:ss", "-30:00:00"},
        {0, 0, "[h]:mm:ss", "0:00:00"},
    };
    for (const bool date1904 : {false, true})
        for (const auto &c : cases)
            EXPECT_EQ(SpreadsheetStyledNumberText(
                          c.serial, SpreadsheetNumberFormatOf(c.id, QString::fromLatin1(c.code)), date1904),
                      QString::fromLatin1(c.text))
                << c.serial << " " << c.code << " " << date1904;
    EXPECT_EQ(SpreadsheetStyledNumberText(qInf(), SpreadsheetNumberFormat(SpreadsheetFormatKind::Duration), false),
              QString());
}

TEST_F(PinnedLocale, IsoTexts)
{
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("2001-02-03")), dateText(2001, 2, 3));
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("2001-02-03 04:05:07")), dateText(2001, 2, 3, 4, 5, 7));
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("2001-02-03T00:00:00")), dateText(2001, 2, 3));
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("04:05:07")), FormatFileDate(QDate(1899, 12, 30), QTime(4, 5, 7)));
    EXPECT_EQ(IsoDateTimeText(QStringLiteral("soon")), QStringLiteral("soon"));
}

TEST_F(PinnedLocale, XlsxDateCellsByTheirStyles)
{
    const QByteArray workbook = R"(<?xml version="1.0"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="%1"/><sheets><sheet name="One" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    // Styles: 0 general, 1 built-in date 14, 2 a declared date-time format, 3 a declared number format.
    const QByteArray styles = R"(<?xml version="1.0"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd\ hh:mm:ss"/><numFmt numFmtId="165" formatCode="0.000"/>
<numFmt numFmtId="166" formatCode="[h]:mm:ss"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/>
<xf numFmtId="21"/></cellXfs>
</styleSheet>)";
    const QByteArray sheet = R"(<?xml version="1.0"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" s="1"><v>36925</v></c><c r="B1" s="2"><v>36925.170219907409</v></c><c r="C1" s="3"><v>2.5</v></c>
<c r="D1"><v>36925</v></c><c r="E1" t="d"><v>2001-02-03T04:05:07</v></c><c r="F1" s="1" t="s"><v>0</v></c>
<c r="G1" s="4"><v>1.25</v></c><c r="H1" s="5"><v>0.57326388888888891</v></c><c r="I1" s="1"><v>0.5</v></c></row>
</sheetData></worksheet>)";
    const QByteArray shared = R"(<?xml version="1.0"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>36925</t></si></sst>)";

    for (const bool date1904 : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
        zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        ASSERT_TRUE(zip);
        const std::pair<const char *, QByteArray> entries[] = {
            {"xl/workbook.xml", QString::fromUtf8(workbook).arg(date1904 ? 1 : 0).toUtf8()},
            {"xl/_rels/workbook.xml.rels", rels},
            {"xl/styles.xml", styles},
            {"xl/sharedStrings.xml", shared},
            {"xl/worksheets/sheet1.xml", sheet},
        };
        for (const auto &[name, data] : entries) {
            zip_fileinfo info {};
            ASSERT_EQ(zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
                      ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())), ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);

        StringGrid g;
        ASSERT_TRUE(LoadFromXLS(g, path));
        const QDate day = date1904 ? QDate(2005, 2, 4) : QDate(2001, 2, 3);
        EXPECT_EQ(g.cell(0, 0), FormatFileDate(day, QTime(0, 0))) << date1904;
        EXPECT_EQ(g.cell(1, 0), FormatFileDate(day, QTime(4, 5, 7))) << date1904;
        EXPECT_EQ(g.cell(2, 0), "2.5");   // a number format that is no date
        EXPECT_EQ(g.cell(3, 0), "36925"); // no style
        EXPECT_EQ(g.cell(4, 0), dateText(2001, 2, 3, 4, 5, 7));
        EXPECT_EQ(g.cell(5, 0), "36925"); // a text in a date style stays text
        // A duration of 30 hours shown as [h]:mm:ss, a time of format 21 (h:mm:ss) alone in both
        // date systems; a number below one in a date format a time alone in the 1900 system, whose
        // day 0 is no day, and 1 January 1904 with its time in the 1904 one.
        const QDate zero(1899, 12, 30);
        EXPECT_EQ(g.cell(6, 0), QStringLiteral("30:00:00")) << date1904;
        EXPECT_EQ(g.cell(7, 0), FormatFileDate(zero, QTime(13, 45, 30))) << date1904;
        EXPECT_EQ(g.cell(8, 0), FormatFileDate(date1904 ? QDate(1904, 1, 1) : zero, QTime(12, 0))) << date1904;
    }
}

TEST_F(PinnedLocale, The1904WorkbooksOfEveryWriter)
{
    // Made by scripts/make-xls-writer-fixtures.py (its 1904 group) from one sheet counting dates from
    // 1904: LibreOffice's .xls and .xlsx, Gnumeric's three .xls writers and its .xlsx, openpyxl's
    // .xlsx. Each cell as LibreOffice shows it: times alone, durations in their formats, dates with
    // their times, 1 January 1904 a date, 23:59:59.6 cut to 23:59:59.
    const QDate zero(1899, 12, 30);
    const QStringList expected {
        FormatFileDate(zero, QTime(13, 45, 30)),
        FormatFileDate(zero, QTime(12, 0)),
        QStringLiteral("30:00:00"),
        dateText(2020, 1, 1),
        dateText(2020, 1, 1, 13, 45, 30),
        dateText(1904, 1, 1),
        dateText(1904, 1, 1, 12),
        QStringLiteral("50:30"),
        FormatFileDate(zero, QTime(23, 59, 59)),
    };
    for (const char *name : {"xls/libreoffice-1904.xls", "xls/gnumeric-1904.xls", "xls/gnumeric-1904-biff5.xls",
                             "xls/gnumeric-1904-both.xls", "xlsx/libreoffice-1904.xlsx", "xlsx/gnumeric-1904.xlsx",
                             "xlsx/openpyxl-1904.xlsx"}) {
        SCOPED_TRACE(name);
        StringGrid g;
        const FileResult r = LoadFromXLS(
            g, testsupport::sourcePath(QStringLiteral("tests/fixtures/") + QLatin1String(name)));
        ASSERT_TRUE(r) << r.error.toStdString();
        ASSERT_EQ(g.rowCount(), expected.size());
        for (int row = 0; row < g.rowCount(); ++row)
            EXPECT_EQ(g.cell(1, row).toStdString(), expected[row].toStdString()) << g.cell(0, row).toStdString();
    }
}
