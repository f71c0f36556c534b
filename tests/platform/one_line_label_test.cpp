#include <gtest/gtest.h>

#include "platform/one_line_label.h"
#include "platform/shown_text.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStatusBar>

#include <algorithm>
#include <memory>

namespace {

const QString Mark(QChar(0x2026));
const QString Note = QString::fromUtf16(u"\U0001F3B5");
const QString EAcute = QStringLiteral("e\u0301");

// Counts the characters of the texts the label hands the style to draw.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override
    {
        drawn += text.size();
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    }
    mutable qsizetype drawn = 0;
};

// Keeps the longest line the label hands to the font's elision, which lays out all of it: a line of
// millions of characters costs seconds there. Such a line is not elided here (the test fails on
// its count, without waiting for it).
class CountingLabel : public OneLineLabel {
public:
    using OneLineLabel::OneLineLabel;
    mutable qsizetype longestElided = 0;

protected:
    QString elided(const QFontMetrics &metrics, const QString &line, int width) const override
    {
        longestElided = std::max(longestElided, line.size());
        return line.size() > LongestShownLine ? QString() : OneLineLabel::elided(metrics, line, width);
    }
};

} // namespace

// A label of one line shows the first line of its text as far as its width holds it, ending in the
// mark, never cutting a character as the reader sees it; it hands the style no more than that and
// asks for one line's height whatever its text.
TEST(OneLineLabel, ShowsWhatItsWidthHoldsOfAnyText)
{
    const struct {
        const char *name;
        QString text;
        bool cut; // false: the whole first line shows
    } cases[] = {
        {"letters", QStringLiteral("Long title ").repeated(200'000), true},
        {"surrogate pairs", Note.repeated(500'000), true},
        {"combining marks", EAcute.repeated(500'000), true},
        {"lines", QStringLiteral("a line\r\n").repeated(100'000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto style = std::make_unique<CountingStyle>();
        CountingLabel label;
        label.setStyle(style.get());
        label.resize(300, 30);
        label.setText(QStringLiteral("x"));
        const QSize shortHint = label.sizeHint();
        label.setText(c.text);
        EXPECT_EQ(label.sizeHint().height(), shortHint.height());
        EXPECT_EQ(label.minimumSizeHint().height(), shortHint.height());
        const QString shown = label.shownText();
        // The elision is handed what the width can show, not the whole first line.
        const qsizetype limit = ShownCharacterLimit(label.contentsRect().size(), label.fontMetrics(), false);
        EXPECT_GT(label.longestElided, 0);
        EXPECT_LE(label.longestElided, limit + 1);
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
        if (!c.cut) {
            EXPECT_EQ(shown, QStringLiteral("a line"));
            continue;
        }
        EXPECT_TRUE(shown.endsWith(Mark));
        const QString kept = shown.chopped(1);
        EXPECT_TRUE(c.text.startsWith(kept));
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_FALSE(kept.back().isHighSurrogate());
        if (kept.size() < c.text.size()) {
            EXPECT_NE(c.text.at(kept.size()).category(), QChar::Mark_NonSpacing);
        }
        label.grab();
        EXPECT_GT(style->drawn, 0);
        EXPECT_LE(style->drawn, limit + 1);
        label.setStyle(nullptr);
    }
}

// In a status bar the panel stays one line high, however long the text.
TEST(OneLineLabel, StatusBarStaysOneLineHigh)
{
    QStatusBar bar;
    auto *panel = new OneLineLabel(&bar);
    panel->setFixedWidth(250);
    bar.addWidget(panel);
    bar.resize(600, bar.sizeHint().height());
    panel->setText(QStringLiteral("short"));
    const int height = bar.sizeHint().height();
    panel->setText(QStringLiteral("a long title ").repeated(400'000));
    EXPECT_EQ(bar.sizeHint().height(), height);
}
