// Long work on the catalog holds the user's input as a user meets it, through the program's real
// windows: clicks on the groups panel while File > Open reads a long catalog change nothing, and
// the file opens whole under its own name. These tests run on the offscreen platform with the
// others, and again under a real window manager (test_views_wm), where every click goes through the
// X server as a user's does.

#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "platform/input_hold.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/text_list_box.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "support/user_input.h"
#include "views/groups_panel.h"
#include "views_fixture.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>

using namespace testsupport;

namespace {

// Notes whether a press reached the application during a hold or after it.
class PressWatch : public QObject {
public:
    PressWatch() { QCoreApplication::instance()->installEventFilter(this); }
    int duringHold = 0, afterHold = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            ++(InputHold::held() ? duringHold : afterHold);
        return false;
    }
};

class CatalogBusyInput : public ProgramWindowsTest {
protected:
    static constexpr int LongRows = 400000;
    QTemporaryDir dir;
    QString longFile;

    void SetUp() override
    {
        if (const QString missing = UserInputMissing(); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        startProgram(true);
        ASSERT_FALSE(HasFatalFailure());
        // The long catalog, saved as the program saves one.
        StringGrid grid;
        CatalogDocument::InitCatalogGrid(grid);
        grid.setRowCount(LongRows + 1);
        const int columns[] = {ColArtist, ColTitle, ColFileName, ColFilePath, ColFileSize};
        for (int r = 1; r <= LongRows; ++r) {
            const QString title = QStringLiteral("title %1").arg(r);
            const QString texts[] = {QStringLiteral("artist %1").arg(r % 97), title, title + QStringLiteral(".mp3"),
                                     QStringLiteral("/music/%1/").arg(r % 1000), QStringLiteral("1.00 MB")};
            for (int c = 0; c < 5; ++c)
                grid.setCell(columns[c], r, texts[c]);
        }
        longFile = dir.filePath(QStringLiteral("long.qv"));
        ASSERT_TRUE(WriteCatalogGrid(grid, longFile));
        // A short catalog open, its groups panel on Artists.
        StringGrid &sg = *frmMain->sg->grid();
        FillCatalog(sg, {FileRow("/a/", "1.mp3", {{ColArtist, "A"}}), FileRow("/a/", "2.mp3", {{ColArtist, "B"}}),
                         FileRow("/a/", "3.mp3", {{ColArtist, "A"}})});
        BackupGrid();
        CatalogSaved = true;
        frmMain->mGroups->setChecked(true);
        frmMain->show();
        ASSERT_TRUE(waitFor([] { return frmMain->windowHandle() && frmMain->windowHandle()->isExposed(); }));
        UserActivate(frmMain);
        groups = frmMain->findChild<GroupsPanel *>(QStringLiteral("GroupsPanel"));
        ASSERT_NE(groups, nullptr);
        frmMain->ListBoxGr->setCurrentRow(1);
        groups->groupClick();
        ASSERT_GT(frmMain->ListBox->count(), 0);
    }

    GroupsPanel *groups = nullptr;
};

// A click on a value of the groups panel, or on its kind list, while the open reads the file: the
// click changes nothing, and the file opens whole, named after itself, as it does without a click.
TEST_F(CatalogBusyInput, ClicksOnTheGroupsPanelDuringAnOpenChangeNothing)
{
    struct Case {
        const char *what;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"a value",
         [] {
             QAbstractItemView *list = frmMain->ListBox;
             UserClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
         }},
        {"the kind list",
         [] {
             QListWidget *kinds = frmMain->ListBoxGr;
             UserClick(kinds->viewport(), kinds->visualItemRect(kinds->item(2)).center());
         }},
        {"nothing", {}},
    };
    // Under a window manager the click goes through the X server and may reach the program only
    // after the reading: such a case is left untried; the others still are.
    int tried = 0;
    QStringList untried;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PressWatch watch;
        // The click is given at the reading's first pump point, while it holds the input, however
        // fast or slow the machine reads.
        QTimer clickWhenHeld;
        clickWhenHeld.setInterval(0);
        QObject::connect(&clickWhenHeld, &QTimer::timeout, [&] {
            if (!InputHold::held())
                return;
            clickWhenHeld.stop();
            c.click();
        });
        if (c.click)
            clickWhenHeld.start();
        ASSERT_TRUE(TheCatalog()->load(longFile));
        clickWhenHeld.stop();
        const StringGrid &sg = *frmMain->sg->grid();
        EXPECT_EQ(sg.rowCount(), LongRows + 1);
        EXPECT_EQ(CatalogFileName, longFile);
        EXPECT_FALSE(FilterActive);
        EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("title 1"));
        EXPECT_EQ(sg.cell(ColTitle, LongRows), QStringLiteral("title %1").arg(LongRows));
        EXPECT_EQ(TheCatalog()->sgtmp().rowCount(), LongRows + 1);
        if (c.click) {
            waitFor([&watch] { return watch.duringHold + watch.afterHold > 0; });
            if (watch.duringHold == 0) {
                untried << QString::fromLatin1(c.what);
                continue;
            }
            ++tried;
            EXPECT_EQ(watch.afterHold, 0);
        }
    }
    if (!untried.isEmpty())
        std::cout << "[ untried  ] the click came after the reading: " << qPrintable(untried.join(u", ")) << '\n';
    if (tried == 0)
        GTEST_SKIP() << "every click came after the reading";
}

} // namespace
