#include "nametools/filename_to_tag_jobs.h"
#include "nametools/filename_to_tag_window.h"
#include "nametools/replace_list_window.h"
#include "nametools/tag_to_filename_window.h"
#include "platform/grid_search_footer.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The menu items both file-name tools build alike: the same names, captions, shortcuts and order,
// and the same commands on the grid each window has in use.

namespace {

// A menu as lines "name "caption" shortcut", a separator as "-".
QStringList outline(const QMenu *menu)
{
    QStringList lines;
    for (const QAction *a : menu->actions())
        lines << (a->isSeparator() ? QStringLiteral("-")
                                   : QStringLiteral("%1 \"%2\" %3")
                                         .arg(a->objectName(), a->text(), a->shortcut().toString())
                                         .trimmed());
    return lines;
}

struct Tool {
    QWidget *window;
    const char *firstWordCaption;
    // The Service menu's item that the Search Footer item follows.
    const char *findFollows;
    // Puts text into a tag cell of the grid the window has in use (its second grid), current and
    // selected; cell() reads it back.
    std::function<StringGridView *(const QString &text)> prepare;
    std::function<QString()> cell;
};

class NameToolMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fromNames = std::make_unique<TfrmFNameTag>();
        frmFNameTag = fromNames.get();
        toNames = std::make_unique<TfrmTagFName>();
        frmTagFName = toNames.get();
    }
    void TearDown() override
    {
        frmFNameTag = nullptr;
        frmTagFName = nullptr;
    }

    std::vector<Tool> tools()
    {
        TfrmFNameTag *f = fromNames.get();
        TfrmTagFName *t = toNames.get();
        return {
            {f, "Capitalize first word", nullptr,
             [f](const QString &text) {
                 f->v1().setCell(FNameCol::Path, 1, QStringLiteral("/m/"));
                 f->v1().setCell(FNameCol::Name, 1, QStringLiteral("a.mp3"));
                 f->v2().setCell(FNameCol::V2Name, 1, QStringLiteral("a.mp3"));
                 f->AdvTabSet->setCurrentIndex(1);
                 f->v2().setCell(FNameCol::V2First, 1, text);
                 f->sg2->setCurrentGridCell(FNameCol::V2First, 1);
                 f->sg2->selectRect(QRect(QPoint(FNameCol::V2First, 1), QPoint(FNameCol::V2First, 1)));
                 return f->sg2;
             },
             [f] { return f->v2().cell(FNameCol::V2First, 1); }},
            {t, "Capitalize First Word", "mDelSpacesAuto",
             [t](const QString &text) {
                 t->names().setCell(RenameCol::Path, 1, QStringLiteral("/m/"));
                 t->names().setCell(RenameCol::OldName, 1, QStringLiteral("a.mp3"));
                 t->tags().setCell(0, 1, text);
                 t->setFocusedGrid(t->sgTmp);
                 t->sgTmp->setCurrentGridCell(0, 1);
                 TfrmTagFName::selectRect(t->sgTmp, QRect(QPoint(0, 1), QPoint(0, 1)));
                 return t->sgTmp;
             },
             [t] { return t->tags().cell(0, 1); }},
        };
    }

    std::unique_ptr<TfrmFNameTag> fromNames;
    std::unique_ptr<TfrmTagFName> toNames;
};

TEST_F(NameToolMenusTest, TheSharedItemsStandAlikeInBothWindows)
{
    for (const Tool &tool : tools()) {
        SCOPED_TRACE(qPrintable(tool.window->objectName()));
        const QMenuBar *bar = tool.window->findChild<QMenuBar *>();
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(bar->actions().isEmpty());
        EXPECT_EQ(bar->actions().first()->objectName(), QStringLiteral("mFile"));
        EXPECT_EQ(outline(bar->actions().first()->menu()),
                  QStringList({"mAddFiles \"Add Files\" Ctrl+O", "mAddFolder \"Add Folder\" Ctrl+D", "-",
                               "mClose \"Close\" Alt+X"}));

        const auto *cases = tool.window->findChild<QMenu *>(QStringLiteral("mSymbCase"));
        ASSERT_NE(cases, nullptr);
        EXPECT_EQ(outline(cases).mid(0, 4),
                  QStringList({"mCaseLower \"lower case\"", "mCaseUpper \"UPPER CASE\"",
                               "mCaseEveryWordBig \"Capitalize Every Word\"",
                               QStringLiteral("mCaseFirstWordBig \"%1\"").arg(tool.firstWordCaption)}));

        // One Search Footer item, at the window's own place: after the trim items in Tag to File
        // Name, last (after a separator) in File Name to Tag.
        const auto *service = tool.window->findChild<QMenu *>(QStringLiteral("mService"));
        ASSERT_NE(service, nullptr);
        const QStringList items = outline(service);
        const int find = items.indexOf(QStringLiteral("mFind \"Search Footer\" Ctrl+F"));
        ASSERT_GE(find, 0);
        EXPECT_EQ(tool.window->findChildren<QAction *>(QStringLiteral("mFind")).size(), 1);
        EXPECT_TRUE(service->actions().at(find)->isCheckable());
        if (tool.findFollows)
            EXPECT_TRUE(items.at(find - 1).startsWith(QLatin1String(tool.findFollows)));
        else
            EXPECT_EQ(find, items.size() - 1);
    }
}

TEST_F(NameToolMenusTest, TheSharedCommandsWorkOnTheGridInUse)
{
    TfrmSymbReplace replaceList;
    frmSymbReplace = &replaceList;
    for (const Tool &tool : tools()) {
        SCOPED_TRACE(qPrintable(tool.window->objectName()));
        const auto item = [&tool](const char *name) {
            return tool.window->findChild<QAction *>(QString::fromLatin1(name));
        };
        const QString start = QStringLiteral("hello World");

        // Characters Case: each item its own case, on the selected cell.
        const std::pair<const char *, const char *> cases[] = {{"mCaseUpper", "HELLO WORLD"},
                                                               {"mCaseLower", "hello world"},
                                                               {"mCaseEveryWordBig", "Hello World"},
                                                               {"mCaseFirstWordBig", "Hello world"}};
        for (const auto &[name, expected] : cases) {
            tool.prepare(start);
            item(name)->trigger();
            EXPECT_EQ(tool.cell(), QString::fromLatin1(expected)) << name;
        }

        // Search Footer: the footer of the grid in use; the item takes its state as Service opens.
        StringGridView *grid = tool.prepare(start);
        item("mFind")->trigger();
        ASSERT_NE(grid->existingSearchFooter(), nullptr);
        EXPECT_FALSE(grid->existingSearchFooter()->isHidden());
        item("mFind")->setChecked(false);
        Q_EMIT tool.window->findChild<QMenu *>(QStringLiteral("mService"))->aboutToShow();
        EXPECT_TRUE(item("mFind")->isChecked());
        item("mFind")->trigger();
        EXPECT_TRUE(grid->existingSearchFooter()->isHidden());

        // Edit: the cell editor of the grid in use.
        tool.prepare(start);
        item("mEditCell")->trigger();
        EXPECT_NE(grid->indexWidget(grid->currentIndex()), nullptr);

        // Character Combinations List...: the replace list window, shown modally.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = replaceList.isVisible();
            replaceList.reject();
        });
        item("mRepList")->trigger();
        EXPECT_TRUE(shown);
    }
    frmSymbReplace = nullptr;
}

} // namespace
