/*
 * Checks how text is shortened for display: cut to a limit, reduced to its first line, or trimmed
 * for a text box, with the limit for a box derived from its size and font. Limits count UTF-16
 * units and leave out the ellipsis, so a cut text can be one unit longer than its limit. A cut
 * that would split a character moves to a boundary and keeps fewer units. Small cases compare
 * exact strings, large ones mostly sizes and endings.
 */
#include <gtest/gtest.h>

#include "platform/shown_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QSize>

namespace {

// The ellipsis is a single UTF-16 unit, which is why the size checks below add exactly 1 for it.
const QString Mark(QChar(0x2026));
// U+1F3B5 (musical note), a surrogate pair.
const QString Note = QString::fromUtf16(u"\U0001F3B5");
// "e" and a combining acute accent: one character as the reader sees it, two units.
const QString EAcute = QStringLiteral("e\u0301");

} // namespace

TEST(ShownText, CutsOnlyWhatIsLongerThanTheLimitAtCharacterBoundaries)
{
    struct Case {
        const char *name;
        QString text;
        qsizetype limit;
        Qt::TextElideMode mode;
        QString expected;
    };
    const QString digits = QStringLiteral("0123456789");
    // A middle cut shares the limit between the ends: 4 gives 2 and 2. In "ab" and two notes,
    // limit 3 falls between the halves of the first note, so "ab" is left, while 4 takes that note
    // whole. In the last case the two leading units would part "e" from its accent, so only "a"
    // stays, but the two trailing units are a complete character and are kept.
    const Case cases[] = {
        {"short text as it is", QStringLiteral("abc"), 3, Qt::ElideRight, QStringLiteral("abc")},
        {"empty", QString(), 0, Qt::ElideRight, QString()},
        {"end cut", digits, 4, Qt::ElideRight, QStringLiteral("0123") + Mark},
        {"no elision asked: cut at the end too", digits, 4, Qt::ElideNone, QStringLiteral("0123") + Mark},
        {"start cut keeps the last characters", digits, 4, Qt::ElideLeft, Mark + QStringLiteral("6789")},
        {"middle cut keeps both ends", digits, 4, Qt::ElideMiddle, QStringLiteral("01") + Mark + QStringLiteral("89")},
        {"zero limit", digits, 0, Qt::ElideRight, Mark},
        {"never inside a surrogate pair (end)", QStringLiteral("ab") + Note + Note, 3, Qt::ElideRight,
         QStringLiteral("ab") + Mark},
        {"never inside a surrogate pair (start)", Note + Note + QStringLiteral("ab"), 3, Qt::ElideLeft,
         Mark + QStringLiteral("ab")},
        {"a whole pair fits", QStringLiteral("ab") + Note + Note, 4, Qt::ElideRight,
         QStringLiteral("ab") + Note + Mark},
        {"never before a combining mark (end)", QStringLiteral("ab") + EAcute + QStringLiteral("cd"), 3, Qt::ElideRight,
         QStringLiteral("ab") + Mark},
        {"never before a combining mark (start)", QStringLiteral("ab") + EAcute + QStringLiteral("cd"), 3,
         Qt::ElideLeft, Mark + QStringLiteral("cd")},
        {"never before a combining mark (middle)", QStringLiteral("a") + EAcute + QStringLiteral("xyz") + EAcute, 4,
         Qt::ElideMiddle, QStringLiteral("a") + Mark + EAcute},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CutToShown(c.text, c.limit, c.mode), c.expected) << c.name;
}

TEST(ShownText, OneLetterWithMoreMarksThanTheLimitIsCutBetweenCodePoints)
{
    // These 5001 units are one character to the reader, so going back to a character boundary
    // would leave nothing but the mark. The cut falls between code points instead: "a", 99 accents
    // and the mark make 101 units.
    const QString text = QStringLiteral("a") + QString(5000, QChar(0x0301));
    const QString cut = CutToShown(text, 100, Qt::ElideRight);
    EXPECT_EQ(cut.size(), 101);
    EXPECT_TRUE(cut.endsWith(Mark));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("a")));
}

TEST(ShownText, FirstLineIsReadOnlyAsFarAsTheLimit)
{
    struct Case {
        const char *name;
        QString text;
        qsizetype limit;
        QString expected;
    };
    // With limit 5, "12345\nx" is not cut, because the break follows directly after the fifth
    // unit, whereas "123456\nx" has a sixth and gets the mark. In the last case the fifth unit is
    // the first half of the note, so four units remain.
    const Case cases[] = {
        {"one line", QStringLiteral("Title"), 10, QStringLiteral("Title")},
        {"lines parted by CR LF", QStringLiteral("first\r\nsecond"), 10, QStringLiteral("first")},
        {"by LF", QStringLiteral("first\nsecond"), 10, QStringLiteral("first")},
        {"by CR", QStringLiteral("first\rsecond"), 10, QStringLiteral("first")},
        {"empty first line (a rating cell)", QStringLiteral("\r\n3"), 10, QString()},
        {"line as long as the limit", QStringLiteral("12345\nx"), 5, QStringLiteral("12345")},
        {"longer line cut", QStringLiteral("123456\nx"), 5, QStringLiteral("12345") + Mark},
        {"long line and no break", QString(100, QLatin1Char('x')), 5, QStringLiteral("xxxxx") + Mark},
        {"cut not inside a pair", QStringLiteral("1234") + Note + QStringLiteral("\nx"), 5,
         QStringLiteral("1234") + Mark},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShownFirstLine(c.text, c.limit), c.expected) << c.name;

    // The default limit: a line of millions of characters gives LongestShownLine and the mark.
    const QString longLine = QString(3'000'000, QLatin1Char('y')) + QStringLiteral("\nz");
    const QString shown = ShownFirstLine(longLine);
    EXPECT_EQ(shown.size(), LongestShownLine + 1);
    EXPECT_TRUE(shown.endsWith(Mark));
}

TEST(ShownText, LimitCoversEveryCharacterTheBoxCanShow)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSize(8);
    const QFontMetrics fm(font);
    const QSize box(200, fm.height() + 4);
    // The loop below sets only half this many narrow characters and still expects them to overflow
    // the 200 pixels, so the limit must leave a margin. The upper bound is 2 * (200 + 8) = 416.
    const qsizetype oneLine = ShownCharacterLimit(box, fm, false);
    // The narrowest characters there are in the font: more of them than fit in the box.
    for (QChar narrow : {QChar(u'i'), QChar(u'l'), QChar(u'.'), QChar(u' '), QChar(u'\'')})
        EXPECT_GT(fm.horizontalAdvance(QString(oneLine / 2, narrow)), box.width()) << int(narrow.unicode());
    // Not far more than that: the limit grows with the box, not with the text.
    EXPECT_LE(oneLine, 2 * (box.width() + 8));
    EXPECT_EQ(ShownCharacterLimit(QSize(400, box.height()), fm, false) > oneLine, true);
    // A wrapped text: every line the box holds, and the one after it.
    const QSize tall(200, 5 * fm.lineSpacing());
    // Five line spacings and the one extra line give the factor 6. Without wrapping, the added
    // height must not change the limit.
    EXPECT_GE(ShownCharacterLimit(tall, fm, true), 6 * oneLine);
    EXPECT_EQ(ShownCharacterLimit(tall, fm, false), oneLine);
    // An empty box still gets a positive limit; with zero, CutToShown would reduce any text that
    // is not empty to the mark.
    EXPECT_GT(ShownCharacterLimit(QSize(0, 0), fm, false), 0);
}

// A text box takes a text whole within its limits; past them it shows the first lines, each long
// line cut at a character boundary, and no more than the limits allow.
TEST(ShownText, TextBoxTakesWhatItCanLayOutQuickly)
{
    const QString longLine(LongestEditedLine + 1, u'x');
    QString manyLines;
    // The text ends with a break, so the empty line after it is one more than MostEditedLines.
    for (qsizetype i = 0; i < MostEditedLines; ++i)
        manyLines += QStringLiteral("a\r\n");
    QString muchText;
    // Each round adds 100 units, so the text ends between 1 and 100 units over LongestEditedText.
    while (muchText.size() <= LongestEditedText)
        muchText += QString(99, u'y') + u'\n';
    // The first note takes the units at LongestEditedLine - 1 and LongestEditedLine, so a cut at
    // the limit would split it.
    const QString noteLine = QString(LongestEditedLine - 1, u'n') + Note + Note;
    // A text taken whole keeps its own breaks, CR LF and lone CR included. Once something is cut,
    // the result has LF breaks: "first\r\n" comes back as "first\n".
    const struct {
        const char *name;
        QString text;
        bool whole;
        QString shown; // null: not compared
    } cases[] = {
        {"empty", QString(), true, QString()},
        {"lines with CR LF as they are", QStringLiteral("one\r\ntwo\rthree\n"), true,
         QStringLiteral("one\r\ntwo\rthree\n")},
        {"a line at the limit", QString(LongestEditedLine, u'x'), true, QString(LongestEditedLine, u'x')},
        {"a line past the limit", QStringLiteral("first\r\n") + longLine + QStringLiteral("\r\nlast"), false,
         QStringLiteral("first\n") + QString(LongestEditedLine, u'x') + Mark + QStringLiteral("\nlast")},
        {"never inside a surrogate pair", noteLine, false, QString(LongestEditedLine - 1, u'n') + Mark},
        {"too many lines", manyLines, false, QString()},
        {"too much text", muchText, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TextBoxText t = ShownBoxText(c.text);
        EXPECT_EQ(t.whole, c.whole);
        // The empty case has a null expectation too, so only its flag and the bounds below are
        // checked.
        if (!c.shown.isNull()) {
            EXPECT_EQ(t.text, c.shown);
        }
        EXPECT_LE(t.text.size(), LongestEditedText + LongestEditedLine + 2);
        EXPECT_LE(t.text.count(u'\n'), MostEditedLines);
        // This picks the two texts with too many lines or too much text: their dropped rest is
        // shown by a mark on a line of its own, not at the end of a cut line.
        if (!t.whole && c.shown.isNull()) {
            EXPECT_TRUE(t.text.endsWith(QStringLiteral("\n") + Mark));
        }
    }
    // One line of millions of characters: its start, cut.
    const TextBoxText huge = ShownBoxText(QString(4'000'000, u'z'));
    EXPECT_FALSE(huge.whole);
    // No line follows the cut one, so its own mark is the last thing shown and no separate line is
    // added.
    EXPECT_EQ(huge.text, QString(LongestEditedLine, u'z') + Mark);
}
