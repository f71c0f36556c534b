// Telling from a formula's tokens that it gives a text: the formulas whose kept number LibreOffice
// writes as 0 are the ones whose number is none of their values.

#include "formats/xls_formula.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (const int v : values)
        b.append(char(v));
    return b;
}

} // namespace

TEST(XlsFormula, FormulasThatGiveTexts)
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
        bool text;
    } cases[] = {
        {"a text", ab, true, true},
        {"a concatenation", ab + ab + bytes({0x08}), true, true},
        {"in parentheses", ab + ab + bytes({0x08, 0x15}), true, true},
        {"UPPER(A2)", ref + bytes({0x41, 0x71, 0x00}), true, true},
        {"REPT(\"ab\";5000)", ab + bytes({0x1E, 0x88, 0x13, 0x41, 0x1E, 0x00}), true, true},
        {"CONCATENATE(A2;A2)", ref + ref + bytes({0x42, 0x02, 0x50, 0x01}), true, true},
        {"IF with texts", ifElse(big, small), true, true},
        {"IF with a number", ifElse(big, two), true, false},
        {"IF without its third argument",
         ref + two + bytes({0x0D, 0x19, 0x02, 0x0A, 0x00}) + big
             + bytes({0x19, 0x08, 0x03, 0x00, 0x42, 0x02, 0x01, 0x00}),
         true, false},
        {"1+2", bytes({0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x03}), true, false},
        {"a comparison", ab + ab + bytes({0x0B}), true, false},
        {"LEN(\"ab\")", ab + bytes({0x41, 0x20, 0x00}), true, false},
        {"a reference", ref, true, false},
        {"BIFF5: \"ab\"&\"cd\"", bytes({0x17, 0x02, 'a', 'b', 0x17, 0x02, 'c', 'd', 0x08}), false, true},
        {"BIFF5: UPPER(A2)", bytes({0x44, 0x01, 0xC0, 0x00, 0x41, 0x71, 0x00}), false, true},
        {"cut short", ab.left(4), true, false},
        {"an unknown token", ab + bytes({0x18, 0x01}), true, false},
        {"nothing", QByteArray(), true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsFormulaGivesText(c.tokens, c.biff8), c.text) << c.what;
}

TEST(XlsFormula, BranchesAreFollowedOnlySoDeep)
{
    // Formulas of a record's size made of gotos and IFs or CHOOSEs whose branches end in each
    // other: no branch is followed deeper than a few dozen levels (nor the stack exhausted).
    QByteArray tokens;
    while (tokens.size() + 8 <= 8200)
        tokens += bytes({0x19, 0x08, 0x03, 0x00, 0x42, 0x03, 0x01, 0x00});
    EXPECT_FALSE(XlsFormulaGivesText(tokens, true));
    QByteArray nested = bytes({0x17, 0x01, 0x00, 'x'});
    for (int i = 0; i < 1000; ++i)
        nested += bytes({0x19, 0x08, 0x03, 0x00, 0x42, 0x02, 0x64, 0x00});
    EXPECT_FALSE(XlsFormulaGivesText(nested, true));
}
