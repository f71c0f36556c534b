#include <gtest/gtest.h>

#include "platform/cell_text_delegate.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/item_text_style.h"
#include "support/peak_memory.h"

#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Words of changing length and width, so that lines wrap and elide at changing places, made of
// the letters given (each a character as the reader sees it).
QString longText(qsizetype size, const QStringList &letters)
{
    QString text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; ++i) {
        for (int k = 0; k < 1 + (i * 7) % 9; ++k)
            text += letters[(i + k) % letters.size()];
        text += QLatin1Char(' ');
    }
    return text;
}

QStringList lettersOf(const QString &text)
{
    QStringList letters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary())
        letters << text.mid(from, to - from);
    return letters;
}

StringGrid *gridWithCell(QObject *parent, const QString &text)
{
    auto *g = new StringGrid(parent);
    g->setColCount(3);
    g->setRowCount(4);
    g->setRowCells(0, {QStringLiteral("Artist"), QStringLiteral("Title"), QStringLiteral("Album")});
    g->setRowCells(1, {QStringLiteral("short"), text, QStringLiteral("short")});
    g->setRowCells(2, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    for (int c = 0; c < 3; ++c)
        g->setColWidth(c, 150);
    return g;
}

} // namespace

// The grid hands the style no more of a long cell than its column shows, whether it paints the
// cell or measures it (a column fitted to its texts).
TEST(CellTextDelegate, GridHandsTheStyleOnlyWhatACellShows)
{
    const QString text = QString(1'000'000, QLatin1Char('x')) + QStringLiteral("\r\nsecond line");
    StringGridView view;
    view.setGrid(gridWithCell(&view, text));
    testsupport::ItemTextStyle style;
    view.setStyle(&style);
    view.resize(500, 200);
    view.grab();
    EXPECT_GT(style.painted, 0);
    // A column of 150 pixels: a few hundred characters, whatever the font.
    EXPECT_LE(style.painted, 2000);
    view.resizeColumnToContents(1);
    EXPECT_GT(style.measured, 0);
    EXPECT_LE(style.measured, LongestShownLine + 1);
    // The hint and the display text are bounded too; the edit text is the whole cell.
    const QModelIndex cell = view.model()->index(0, 1);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString().size(), LongestShownLine + 1);
    EXPECT_EQ(cell.data(Qt::EditRole).toString(), text);
}

// The same for a list of the program's texts (the groups' values, the explorer's names): a name is
// elided in its middle there.
TEST(CellTextDelegate, ListHandsTheStyleOnlyWhatAnItemShows)
{
    for (const bool icons : {false, true}) {
        QListWidget list;
        list.setItemDelegate(new CellTextDelegate(&list));
        list.setTextElideMode(Qt::ElideMiddle);
        list.setViewMode(icons ? QListView::IconMode : QListView::ListMode);
        list.setWrapping(true);
        list.setWordWrap(icons);
        if (icons)
            list.setGridSize(QSize(100, 60));
        testsupport::ItemTextStyle style;
        list.setStyle(&style);
        list.addItem(QStringLiteral("short"));
        list.addItem(QString(1'000'000, QLatin1Char('n')) + QStringLiteral(".mp3"));
        list.resize(400, 300);
        list.grab();
        EXPECT_GT(style.painted, 0) << icons;
        EXPECT_LE(style.painted, LongestShownLine + 1) << icons;
        EXPECT_LE(style.measured, LongestShownLine + 1) << icons;
    }
}

// A long text is drawn exactly as Qt draws it whole: the same characters up to the elision mark,
// at the same place, left, right or centre aligned, on one line or wrapped, elided at the end, the
// start or the middle, in any script.
TEST(CellTextDelegate, LongTextLooksAsWhenQtLaysItAllOut)
{
    struct Case {
        const char *name;
        QString alphabet;
        Qt::Alignment alignment;
        bool wrap;
        Qt::TextElideMode elide;
    };
    const QString latin = QStringLiteral("WilliamJonesiiilllWWWmm.,");
    const QString cjk = QStringLiteral("音楽の森深い夜明けに歌う鳥");
    const QString marks = QStringLiteral("e\u0301a\u0308\U0001F3B5o\u0302\U0001F3B8");
    const QString rtl = QStringLiteral("שלוםעולםמוזיקה");
    const Case cases[] = {
        {"left", latin, Qt::AlignLeft | Qt::AlignVCenter, false, Qt::ElideRight},
        {"right", latin, Qt::AlignRight | Qt::AlignVCenter, false, Qt::ElideRight},
        {"centre", latin, Qt::AlignHCenter | Qt::AlignVCenter, false, Qt::ElideRight},
        {"wrapped", latin, Qt::AlignLeft | Qt::AlignTop, true, Qt::ElideRight},
        {"wrapped centre", latin, Qt::AlignHCenter | Qt::AlignVCenter, true, Qt::ElideRight},
        {"elided in the middle", latin, Qt::AlignLeft | Qt::AlignVCenter, false, Qt::ElideMiddle},
        {"elided at the start", latin, Qt::AlignRight | Qt::AlignVCenter, false, Qt::ElideLeft},
        {"CJK", cjk, Qt::AlignLeft | Qt::AlignVCenter, false, Qt::ElideRight},
        {"marks and surrogate pairs", marks, Qt::AlignRight | Qt::AlignVCenter, false, Qt::ElideRight},
        {"right to left", rtl, Qt::AlignLeft | Qt::AlignVCenter, false, Qt::ElideRight},
    };
    for (const Case &c : cases) {
        QStandardItemModel model(3, 2);
        auto *item = new QStandardItem(longText(60'000, lettersOf(c.alphabet)));
        item->setData(int(c.alignment), Qt::TextAlignmentRole);
        model.setItem(1, 1, item);
        model.setItem(0, 1, new QStandardItem(QStringLiteral("short")));
        QImage pictures[2];
        for (int bounded = 0; bounded < 2; ++bounded) {
            QTableView view;
            view.setModel(&model);
            if (bounded)
                view.setItemDelegate(new CellTextDelegate(&view));
            view.setWordWrap(c.wrap);
            view.setTextElideMode(c.elide);
            view.verticalHeader()->setDefaultSectionSize(c.wrap ? 60 : 22);
            view.setColumnWidth(1, 170);
            view.resize(400, 220);
            pictures[bounded] = view.grab().toImage();
        }
        EXPECT_EQ(pictures[0], pictures[1]) << c.name;
    }
}

// Painting a grid with one cell of 10 million characters (20 MB) takes next to no memory beyond the
// grid's own: its first line is neither copied whole nor laid out.
TEST(CellTextDelegate, HugeCellPaintsWithinBoundedMemory)
{
    StringGridView view;
    view.setGrid(gridWithCell(&view, QStringLiteral("short")));
    view.resize(600, 300);
    view.grab(); // fonts and caches of a first paint
    view.grid()->setCell(1, 1, QString(10'000'000, QLatin1Char('w')));
    const qint64 grown = testsupport::peakMemoryGrowth([&] { view.grab(); });
    if (grown < 0)
        GTEST_SKIP() << "the system does not tell the peak memory";
    EXPECT_LT(grown, 16 * 1024 * 1024);
}
