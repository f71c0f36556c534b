// The names of the explorer page's list as its lines show them, in the list style and in the icon
// style, on a page 930 pixels wide: read from what the list hands the style when it paints, laid
// out as the style lays an item's text out, never by comparing pixels.

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "shell/main_window.h"
#include "views/explorer_page.h"

#include "views_fixture.h"

#include <QApplication>
#include <QFont>
#include <QListWidget>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a list item shows: the text the style was handed, and its lines as the style lays them out
// in the item's text box; cut when a line is wider than the box or the lines are taller than it.
struct ShownItem {
    QString text;
    QStringList lines;
    bool cut = false;
};

// The list's own style, noting every item it is asked to draw.
class NotingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_ItemViewItem)
            if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
                shown.append(shownOf(*item, widget));
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // The item's text laid out as the style lays it out in the item's text box: wrapped at words
    // when the item wraps, each line break kept.
    ShownItem shownOf(const QStyleOptionViewItem &item, const QWidget *widget) const
    {
        const QRect box = subElementRect(SE_ItemViewItemText, &item, widget);
        const int margin = pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int width = box.width() - 2 * margin;
        QTextLayout layout(item.text, item.font);
        QTextOption wrapping;
        wrapping.setWrapMode(item.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                            : QTextOption::ManualWrap);
        layout.setTextOption(wrapping);
        ShownItem shown {item.text, {}, false};
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            height += line.height();
            shown.lines << item.text.mid(line.textStart(), line.textLength()).trimmed();
            shown.cut = shown.cut || line.naturalTextWidth() > width || height > box.height();
        }
        layout.endLayout();
        return shown;
    }

    mutable QList<ShownItem> shown;
};

class ExplorerNames : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        startProgram(true);
        ASSERT_FALSE(HasFatalFailure());
        list = frmMain->lvExplorer;
        frmMain->resize(1200, 700);
        frmMain->show();
        frmMain->AdvOfficePager->setCurrentIndex(1);
        QApplication::processEvents();
        frmMain->resize(frmMain->width() + 930 - list->width(), 700);
        QApplication::processEvents();
        ASSERT_EQ(list->width(), 930);
        style = new NotingStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(list);
        list->setStyle(style);
    }

    // The catalog: folders and files in /music/ named as a library's are.
    void fill(const QStringList &folders, const QStringList &files)
    {
        StringGrid &g = *frmMain->sg->grid();
        CatalogDocument::InitCatalogGrid(g);
        g.setRowCount(1 + int(folders.size() + files.size()));
        int r = 1;
        for (const QString &f : folders) {
            g.setCell(ColFilePath, r, QStringLiteral("/music/") + f + QLatin1Char('/'));
            g.setCell(ColFileName, r++, QStringLiteral("01.mp3"));
        }
        for (const QString &f : files) {
            g.setCell(ColFilePath, r, QStringLiteral("/music/"));
            g.setCell(ColFileName, r++, f);
        }
        BackupGrid();
    }

    // The items of /music/ as the list paints them in a style (icons or the list).
    QList<ShownItem> shownItems(bool icons)
    {
        ExplorerPage *page = ExplorerPage::of(frmMain);
        page->setIconStyle(icons);
        page->ExplorerShowFolder(QStringLiteral("/music/"));
        return paintedItems();
    }
    QList<ShownItem> paintedItems()
    {
        list->doItemsLayout();
        style->shown.clear();
        list->viewport()->grab();
        return style->shown;
    }

    QListWidget *list = nullptr;
    NotingStyle *style = nullptr;
};

const QStringList Folders = {QStringLiteral("Ab"), QStringLiteral("Aerial Cathedral Soul"),
                             QStringLiteral("Blue Horizon Tide"), QStringLiteral("Kingdom of the Northern Sea")};
// The list lays its items out at one size; Qt's own guess for that size is the last item's.
const QStringList Files = {QStringLiteral("01 - Meadow Over Velvet Hills.flac"),
                           QStringLiteral("07 - Supercalifragilistic.ogg"), QStringLiteral("04 - Ember Silver.mp3")};

TEST_F(ExplorerNames, TheListStyleShowsEveryNameWholeInColumnsAsWideAsTheLongestName)
{
    fill(Folders, Files);
    ExplorerPage *page = ExplorerPage::of(frmMain);
    QFont larger = list->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    // Listed in the list style; listed in the icon style, then the list style chosen; the list's
    // font made larger.
    const std::function<QList<ShownItem>()> ways[] = {
        [&] { return shownItems(false); },
        [&] {
            shownItems(true);
            page->setIconStyle(false);
            return paintedItems();
        },
        [&] {
            list->setFont(larger);
            return paintedItems();
        },
    };
    for (const auto &way : ways) {
        const QList<ShownItem> shown = way();
        ASSERT_EQ(shown.size(), Folders.size() + Files.size());
        for (int i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shown[i].text.toStdString());
            EXPECT_EQ(shown[i].text, list->item(i)->text());
            EXPECT_EQ(shown[i].lines, QStringList {list->item(i)->text()});
            EXPECT_FALSE(shown[i].cut);
        }
        // A column is no wider than its longest name needs, not as wide as the list.
        int longest = 0;
        for (const QString &name : Folders + Files)
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(name));
        EXPECT_LT(list->visualRect(list->model()->index(0, 0)).width(), longest + list->iconSize().width() + 40);
    }
}

TEST_F(ExplorerNames, TheIconStyleWrapsANameOnItsLinesAndShortensOnlyWhatIsLongerStill)
{
    const QString endless = QStringLiteral("12 - ")
                            + QStringLiteral("Endless Sand Dunes Under A Violet Sky ").repeated(4)
                            + QStringLiteral(".flac");
    fill(Folders, QStringList {endless} + Files);
    const QList<ShownItem> shown = shownItems(true);
    ASSERT_EQ(shown.size(), Folders.size() + Files.size() + 1);
    for (int i = 0; i < shown.size(); ++i) {
        const QString name = list->item(i)->text();
        SCOPED_TRACE(name.toStdString() + " | " + shown[i].lines.join(QStringLiteral(" / ")).toStdString());
        EXPECT_FALSE(shown[i].cut);
        EXPECT_LE(shown[i].lines.size(), 3);
        if (name == endless) {
            // Its first lines, then a last line shortened in its middle.
            EXPECT_EQ(shown[i].lines.size(), 3);
            EXPECT_TRUE(name.startsWith(shown[i].lines.first()));
            EXPECT_TRUE(shown[i].lines.last().contains(QChar(0x2026)));
            EXPECT_TRUE(shown[i].lines.last().endsWith(QStringLiteral(".flac")));
        } else {
            // The name whole: its lines hold all of its characters, in order.
            EXPECT_EQ(shown[i].lines.join(QString()).remove(QLatin1Char(' ')), QString(name).remove(QLatin1Char(' ')));
        }
    }
}

} // namespace
