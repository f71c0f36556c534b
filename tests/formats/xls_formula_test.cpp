// Telling from a formula's tokens what kind of value it gives: the formulas whose kept number
// LibreOffice writes as 0 (texts) or as 1 and 0 (booleans) are told apart from those that give
// numbers, following references, names and shared formulas into the workbook's cells.

#include "formats/xls_formula.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (const int v : values)
        b.append(char(v));
    return b;
}

constexpr XlsResultKinds Number = XlsNumberResult, Text = XlsTextResult, Boolean = XlsBooleanResult, Any = XlsAnyResult;

// A workbook of two sheets as a formula's references see it: its cells' kinds by sheet, row and
// column, one shared formula, two names and a table of references.
class Cells : public XlsFormulaCells {
public:
    QHash<QString, XlsResultKinds> cells; // "sheet,row,col"
    QStringList asked;                    // the rectangles asked for
    QByteArray shared, named;

    XlsResultKinds areaKinds(int sheet, int firstRow, int firstCol, int lastRow, int lastCol, int) override
    {
        asked << QStringLiteral("%1:%2,%3:%4,%5").arg(sheet).arg(firstRow).arg(firstCol).arg(lastRow).arg(lastCol);
        XlsResultKinds kinds = 0;
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = firstCol; c <= lastCol; ++c)
                kinds |= cells.value(QStringLiteral("%1,%2,%3").arg(sheet).arg(r).arg(c), Number);
        return kinds;
    }
    QByteArrayView sharedTokens(int sheet, int row, int col) override
    {
        return sheet == 0 && row == 4 && col == 1 ? QByteArrayView(shared) : QByteArrayView();
    }
    QString nameText(int name) override
    {
        return name == 1 ? QStringLiteral("_xlfn.IFERROR") : name == 2 ? QStringLiteral("Total") : QString();
    }
    QByteArrayView nameTokens(int name) override
    {
        return name == 1 ? QByteArrayView("\x1C\x1D", 2) : name == 2 ? QByteArrayView(named) : QByteArrayView();
    }
    QString externalNameText(int reference, int name) override
    {
        return reference == 1 && name == 1 ? QStringLiteral("_xlfn.IFERROR") : QString();
    }
    int referencedSheet(int reference) override { return reference == 0 ? 1 : -1; }
};

} // namespace

TEST(XlsFormula, WhatFormulasGiveByTheirTokens)
{
    // BIFF8 tokens as LibreOffice writes them; the IF's branches end in gotos past the function.
    const QByteArray ref = bytes({0x44, 0x01, 0x00, 0x01, 0xC0});    // A2
    const QByteArray two = bytes({0x1E, 0x02, 0x00});                // 2
    const QByteArray ab = bytes({0x17, 0x02, 0x00, 'a', 'b'});       // "ab"
    const QByteArray big = bytes({0x17, 0x03, 0x00, 'b', 'i', 'g'}); // "big"
    const QByteArray small = bytes({0x17, 0x05, 0x00, 's', 'm', 'a', 'l', 'l'});
    const auto ifElse = [&](const QByteArray &yes, const QByteArray &no) {
        // cond, tAttrIf, yes, goto, no, goto, tFuncVar IF (3 arguments)
        const int gotoToEnd = int(no.size()) + 4 + 4 - 1; // from the first goto's end past the IF
        return ref + two + bytes({0x0D, 0x19, 0x02, int(yes.size()) + 4, 0x00}) + yes
               + bytes({0x19, 0x08, gotoToEnd, 0x00}) + no + bytes({0x19, 0x08, 0x03, 0x00, 0x42, 0x03, 0x01, 0x00});
    };
    const struct {
        const char *what;
        QByteArray tokens;
        bool biff8;
        XlsResultKinds kinds;
    } cases[] = {
        {"a text", ab, true, Text},
        {"a concatenation", ab + ab + bytes({0x08}), true, Text},
        {"in parentheses", ab + ab + bytes({0x08, 0x15}), true, Text},
        {"UPPER(A2)", ref + bytes({0x41, 0x71, 0x00}), true, Text},
        {"REPT(\"ab\";5000)", ab + bytes({0x1E, 0x88, 0x13, 0x41, 0x1E, 0x00}), true, Text},
        {"CONCATENATE(A2;A2)", ref + ref + bytes({0x42, 0x02, 0x50, 0x01}), true, Text},
        {"IF with texts", ifElse(big, small), true, Text},
        {"IF with a number", ifElse(big, two), true, Text | Number},
        {"IF without its third argument",
         ref + two + bytes({0x0D, 0x19, 0x02, 0x0A, 0x00}) + big
             + bytes({0x19, 0x08, 0x03, 0x00, 0x42, 0x02, 0x01, 0x00}),
         true, Text | Boolean},
        {"1+2", bytes({0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x03}), true, Number},
        {"-2 and 2%", two + bytes({0x13}) + two + bytes({0x14, 0x03}), true, Number},
        {"a comparison", ab + ab + bytes({0x0B}), true, Boolean},
        {"TRUE()", bytes({0x41, 0x22, 0x00}), true, Boolean},
        {"AND(A2;A2)", ref + ref + bytes({0x42, 0x02, 0x24, 0x00}), true, Boolean},
        {"LEN(\"ab\")", ab + bytes({0x41, 0x20, 0x00}), true, Number},
        {"SUM(A2) as tAttrSum", ref + bytes({0x19, 0x10, 0x00, 0x00}), true, Number},
        {"DATE(2020;1;1)", two + two + two + bytes({0x41, 0x41, 0x00}), true, Number},
        {"CHOOSE(2;\"ab\";TRUE)", two + ab + bytes({0x1D, 0x01, 0x42, 0x03, 0x64, 0x00}), true, Text | Boolean},
        {"a reference, its cell unknown", ref, true, Any},
        {"VLOOKUP, its table unknown",
         two + bytes({0x25, 0, 0, 9, 0, 0, 0xC0, 2, 0xC0}) + two + bytes({0x42, 0x03, 0x66, 0x00}), true, Any},
        {"an unknown function", ref + bytes({0x42, 0x01, 0xF4, 0x01}), true, Any},
        {"an error", bytes({0x1C, 0x07}), true, 0},
        {"BIFF5: \"ab\"&\"cd\"", bytes({0x17, 0x02, 'a', 'b', 0x17, 0x02, 'c', 'd', 0x08}), false, Text},
        {"BIFF5: UPPER(A2)", bytes({0x44, 0x01, 0xC0, 0x00, 0x41, 0x71, 0x00}), false, Text},
        {"cut short", ab.left(4), true, Any},
        {"an unknown token", ab + bytes({0x18, 0x01}), true, Any},
        {"two values left", ab + ab, true, Any},
        {"nothing", QByteArray(), true, Any},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsFormulaResultKinds(c.tokens, {0, 5, 1, c.biff8}), c.kinds) << c.what;
}

TEST(XlsFormula, ReferencesNamesAndSharedFormulasLeadIntoTheWorkbook)
{
    // The formula stands at B6 (row 5, column 1) of sheet 0; C22 and the other sheet's B1 hold texts,
    // D6 a boolean, the table E1:F3 numbers in its first column and texts in its second.
    Cells cells;
    cells.cells = {{"0,21,2", Text}, {"1,0,1", Text}, {"0,5,3", Boolean},
                   {"0,0,5", Text},  {"0,1,5", Text}, {"0,2,5", Text}};
    cells.shared = bytes({0x17, 0x01, 0x00, 's', 0x4C, 0x00, 0x00, 0x02, 0xC0, 0x08});     // ="s"&D(row)
    cells.named = bytes({0x3A, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00});                       // Other!B1
    const QByteArray area = bytes({0x25, 0x00, 0x00, 0x02, 0x00, 0x04, 0x00, 0x05, 0x00}); // E1:F3
    const struct {
        const char *what;
        QByteArray tokens;
        bool biff8;
        XlsResultKinds kinds;
        QStringList asked;
    } cases[] = {
        {"=C22", bytes({0x44, 0x15, 0x00, 0x02, 0xC0}), true, Text, {"0:21,2:21,2"}},
        {"=C1, an empty cell", bytes({0x44, 0x00, 0x00, 0x02, 0xC0}), true, Number, {"0:0,2:0,2"}},
        {"=Other!B1", bytes({0x5A, 0x00, 0x00, 0x00, 0x00, 0x01, 0xC0}), true, Text, {"1:0,1:0,1"}},
        {"a 3-D reference into another workbook", bytes({0x5A, 0x01, 0x00, 0x00, 0x00, 0x01, 0xC0}), true, Any, {}},
        {"=D6+1 asks nothing", bytes({0x44, 0x05, 0x00, 0x03, 0xC0, 0x1E, 0x01, 0x00, 0x03}), true, Number, {}},
        {"a relative reference (tRefN): D of the same row",
         bytes({0x4C, 0x00, 0x00, 0x02, 0xC0}),
         true,
         Boolean,
         {"0:5,3:5,3"}},
        {"a shared formula (tExp)", bytes({0x01, 0x04, 0x00, 0x01, 0x00}), true, Text, {}},
        {"a tExp without its formula", bytes({0x01, 0x07, 0x00, 0x01, 0x00}), true, Any, {}},
        {"a name", bytes({0x43, 0x02, 0x00, 0x00, 0x00}), true, Text, {"1:0,1:0,1"}},
        {"IFERROR(1/0;\"caught\") by its name",
         bytes({0x23, 0x01, 0x00, 0x00, 0x00, 0x1E, 0x01, 0x00, 0x1E, 0x00,
                0x00, 0x06, 0x17, 0x01, 0x00, 'c',  0x42, 0x03, 0xFF, 0x00}),
         true,
         Number | Text,
         {}},
        {"IFERROR(1;2) by its external name",
         bytes({0x39, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x42, 0x03, 0xFF, 0x00}),
         true,
         Number,
         {}},
        {"another add-in function",
         bytes({0x23, 0x02, 0x00, 0x00, 0x00, 0x1E, 0x01, 0x00, 0x42, 0x02, 0xFF, 0x00}),
         true,
         Any,
         {"1:0,1:0,1"}},
        {"VLOOKUP(2;E1:F3;2)",
         bytes({0x1E, 0x02, 0x00}) + area + bytes({0x1E, 0x02, 0x00, 0x42, 0x03, 0x66, 0x00}),
         true,
         Text,
         {"0:0,5:2,5"}},
        {"HLOOKUP(2;E1:F3;3)",
         bytes({0x1E, 0x02, 0x00}) + area + bytes({0x1E, 0x03, 0x00, 0x42, 0x03, 0x65, 0x00}),
         true,
         Number | Text,
         {"0:2,4:2,5"}},
        {"INDEX(E1:F3;1;1)",
         area + bytes({0x1E, 0x01, 0x00, 0x1E, 0x01, 0x00, 0x42, 0x03, 0x1D, 0x00}),
         true,
         Number | Text,
         {"0:0,4:2,5"}},
        {"BIFF5: =C22", bytes({0x44, 0x15, 0x00, 0x02}), false, Text, {"0:21,2:21,2"}},
        {"BIFF5: a relative reference a row up", bytes({0x4C, 0xFF, 0xFF, 0x02}), false, Number, {"0:4,3:4,3"}},
        {"BIFF5: =Other!B1",
         bytes({0x5A, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}),
         false,
         Text,
         {"1:0,1:0,1"}},
    };
    for (const auto &c : cases) {
        cells.asked.clear();
        EXPECT_EQ(XlsFormulaResultKinds(c.tokens, {0, 5, 1, c.biff8}, &cells), c.kinds) << c.what;
        EXPECT_EQ(cells.asked, c.asked) << c.what;
    }
}

TEST(XlsFormula, WhatAKeptNumberIs)
{
    // A number is shown where the formula may give one, but not a 0 kept for what may be a text;
    // booleans as TRUE or FALSE where the formula or the cell style says so.
    using K = XlsKeptNumber;
    const struct {
        double kept;
        XlsResultKinds kinds;
        bool booleanStyle;
        K shown;
    } cases[] = {
        {0, Number, false, K::Number},
        {0, Text, false, K::Nothing},
        {5, Text, false, K::Nothing},
        {0, Boolean, false, K::Boolean},
        {1, Boolean, false, K::Boolean},
        {0, Text | Boolean, true, K::Boolean},
        {0, Text | Boolean, false, K::Nothing},
        {1, Text | Boolean, false, K::Boolean},
        {0, Any, false, K::Nothing},
        {3, Any, false, K::Number},
        {1, Any, true, K::Boolean},
        {0, Number | Boolean, false, K::Number},
        {0, Number, true, K::Number},
        {0, 0, false, K::Nothing},
        {7, 0, false, K::Number},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsKeptNumberOf(c.kept, c.kinds, c.booleanStyle), c.shown)
            << c.kept << " " << int(c.kinds) << " " << c.booleanStyle;
    EXPECT_TRUE(XlsKeptNumberAsksCells(0, false));
    EXPECT_TRUE(XlsKeptNumberAsksCells(1, false));
    EXPECT_TRUE(XlsKeptNumberAsksCells(5, true));
    EXPECT_FALSE(XlsKeptNumberAsksCells(0.5, false));
}

TEST(XlsFormula, BranchesAreFollowedOnlySoDeep)
{
    // Formulas of a record's size made of gotos and IFs or CHOOSEs whose branches end in each
    // other, and names whose formulas name themselves: nothing is followed deeper than a few levels
    // (nor the stack exhausted).
    QByteArray tokens;
    while (tokens.size() + 8 <= 8200)
        tokens += bytes({0x19, 0x08, 0x03, 0x00, 0x42, 0x03, 0x01, 0x00});
    EXPECT_EQ(XlsFormulaResultKinds(tokens, {}), Any);
    QByteArray nested = bytes({0x17, 0x01, 0x00, 'x'});
    for (int i = 0; i < 1000; ++i)
        nested += bytes({0x19, 0x08, 0x03, 0x00, 0x42, 0x02, 0x64, 0x00});
    EXPECT_EQ(XlsFormulaResultKinds(nested, {}), Any);
    Cells cells;
    cells.named = bytes({0x43, 0x02, 0x00, 0x00, 0x00}); // the name 2 is itself
    EXPECT_EQ(XlsFormulaResultKinds(cells.named, {}, &cells), Any);
}
