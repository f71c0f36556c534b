/*
 * Checks the popup that ticks, unticks or inverts a whole group of boxes. A number, the tag, names
 * the group, and the boxes are looked up through object names, so small windows built here with
 * the right names are enough. The first two tests call the action directly with a tag. The last
 * one goes the full way: a right click stores the tag in the menu, and the menu's item then acts
 * on the group stored there.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

#include "shell/check_list_popup.h"
#include "shell/main_window.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

namespace {

// A stand-in Add Items window with its twelve format boxes; the popup finds windows by name.
struct FakeAddItems {
    QWidget window;
    QList<QCheckBox *> boxes;
    FakeAddItems()
    {
        window.setObjectName(QStringLiteral("frmAddItems"));
        // The order fixes the indexes used in the test: boxes[0] is cbMp3 and boxes[11] is cbWv.
        // The window owns the boxes, and the list merely points to them.
        for (const char *name : {"cbMp3", "cbOgg", "cbWma", "cbApe", "cbFla", "cbWav", "cbSpx", "cbTta", "cbAac",
                                 "cbMpc", "cbAc3", "cbWv"}) {
            auto *b = new QCheckBox(&window);
            b->setObjectName(QString::fromLatin1(name));
            boxes << b;
        }
    }
};

} // namespace

TEST(CheckListPopup, ActsOnTheGroupItsTagNames)
{
    FakeAddItems w;
    w.boxes[0]->setChecked(true);

    ASSERT_EQ(CheckListBoxes(3).size(), 12);
    // A tag whose window does not exist gives an empty list, not an error.
    EXPECT_TRUE(CheckListBoxes(0).isEmpty()) << "no New Catalog window exists";

    ApplyCheckListAction(3, CheckListAction::Invert);
    // Inverting works box by box: the one ticked box is cleared while the others become ticked.
    EXPECT_FALSE(w.boxes[0]->isChecked());
    EXPECT_TRUE(w.boxes[1]->isChecked());
    EXPECT_TRUE(w.boxes[11]->isChecked());

    ApplyCheckListAction(3, CheckListAction::CheckAll);
    for (QCheckBox *b : w.boxes)
        EXPECT_TRUE(b->isChecked());

    ApplyCheckListAction(3, CheckListAction::UncheckAll);
    for (QCheckBox *b : w.boxes)
        EXPECT_FALSE(b->isChecked());
}

TEST(CheckListPopup, ColumnListItemsChangeWithoutNotice)
{
    QWidget columns;
    columns.setObjectName(QStringLiteral("frmColumns"));
    auto *clb = new QListWidget(&columns);
    clb->setObjectName(QStringLiteral("clb"));
    for (int i = 0; i < 23; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("column %1").arg(i), clb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every third item is ticked, 0 to 21, which makes 8 of 23. After the invert the other 15
        // are ticked.
        item->setCheckState(i % 3 == 0 ? Qt::Checked : Qt::Unchecked);
    }
    // The spy is set up after the list is filled, so only changes made by the actions would count.
    QSignalSpy changed(clb, &QListWidget::itemChanged);

    ApplyCheckListAction(1, CheckListAction::Invert);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(clb->item(i)->checkState(), i % 3 == 0 ? Qt::Unchecked : Qt::Checked) << i;
    ApplyCheckListAction(1, CheckListAction::CheckAll);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(clb->item(i)->checkState(), Qt::Checked);
    ApplyCheckListAction(1, CheckListAction::UncheckAll);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(clb->item(i)->checkState(), Qt::Unchecked);
    // All three actions changed items, yet no itemChanged signal may have been sent.
    EXPECT_EQ(changed.count(), 0);
    ApplyCheckListAction(8, CheckListAction::CheckAll); // names no target
    EXPECT_EQ(clb->item(0)->checkState(), Qt::Unchecked);
}

TEST(CheckListPopup, GroupsOpenTheMenuWithTheirTag)
{
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    auto window = std::make_unique<TfrmMain>();
    frmMain = window.get();
    QWidget find, dup;
    find.setObjectName(QStringLiteral("frmFind"));
    dup.setObjectName(QStringLiteral("frmDupFinder"));
    auto *findIn = new QGroupBox(&find);
    findIn->setObjectName(QStringLiteral("AdvGroupBoxFindIn"));
    auto *inFind = new QCheckBox(findIn);
    inFind->setObjectName(QStringLiteral("cbArtist"));
    auto *criteria = new QGroupBox(&dup);
    criteria->setObjectName(QStringLiteral("AdvGroupBox"));
    auto *inDup = new QCheckBox(criteria);
    inDup->setObjectName(QStringLiteral("cbTitle"));
    find.show();
    dup.show();
    // Attaching comes after the groups are built and named, because they have to be there to be
    // found.
    AttachCheckListPopupsToWindows();

    const auto rightClick = [](QWidget *on) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), on->mapToGlobal(QPoint(1, 1)));
        // The event is delivered directly, so the menu's tag is already set when the next line
        // reads it.
        QApplication::sendEvent(on, &event);
    };
    rightClick(inFind); // a box passes the request on to its group
    EXPECT_EQ(window->AdvPMCheckBoxes->property("Tag").toInt(), 2);
    EXPECT_TRUE(window->AdvPMCheckBoxes->isVisible());
    window->AdvPMCheckBoxes->hide();
    rightClick(criteria);
    EXPECT_EQ(window->AdvPMCheckBoxes->property("Tag").toInt(), 5);
    window->AdvPMCheckBoxes->hide();

    // Invert from the duplicate finder's menu runs the boxes' click handling.
    QSignalSpy clicked(inDup, &QCheckBox::clicked);
    // The menu is hidden but keeps tag 5 from the last right click, so the invert reaches the
    // duplicate finder's box and not the one in the find window.
    window->AdvPMCheckBoxes->findChild<QAction *>(QStringLiteral("pInvert"))->trigger();
    EXPECT_TRUE(inDup->isChecked());
    // One click signal is expected for the one box, unlike the column list, which changes
    // silently.
    EXPECT_EQ(clicked.count(), 1);
    window.reset();
    frmMain = nullptr;
}
