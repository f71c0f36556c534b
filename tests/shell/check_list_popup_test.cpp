#include <gtest/gtest.h>

#include <QCheckBox>
#include <QWidget>

#include "shell/check_list_popup.h"

namespace {

// A stand-in Add Items window with its twelve format boxes; the popup finds windows by name.
struct FakeAddItems {
    QWidget window;
    QList<QCheckBox *> boxes;
    FakeAddItems()
    {
        window.setObjectName(QStringLiteral("frmAddItems"));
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
    EXPECT_TRUE(CheckListBoxes(0).isEmpty()) << "no New Catalog window exists";

    ApplyCheckListAction(3, CheckListAction::Invert);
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
