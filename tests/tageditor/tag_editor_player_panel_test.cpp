// The tag editor borrows the main window's player panel while "always show the player" is ticked.

#include "tageditor/tag_editor_window.h"

#include "settings/options_window.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QStatusBar>

#include <gtest/gtest.h>

TEST(TagEditorPlayer, BorrowsThePlayerPanelWhileShown)
{
    testsupport::ScopedXdgHome xdg;
    testsupport::GtestDialogs dialogs;
    InitMainGlobals();
    // The main window comes first because the options window and the editor are both created as
    // its children.
    frmMain = new TfrmMain;
    frmOptions = new TfrmOptions(frmMain);
    auto *editor = new TfrmTagEdit(frmMain);
    frmTagEdit = editor;
    // The panel's parent and its place in that layout are noted before the editor is shown, so the
    // test can check that hiding the editor puts it back exactly there and not just at the end.
    QWidget *origin = frmMain->paPlayer->parentWidget();
    const int originIndex = origin->layout()->indexOf(frmMain->paPlayer);
    frmOptions->chPlAlwaysPlayer->setChecked(true);
    editor->show();
    ASSERT_EQ(frmMain->paPlayer->parentWidget(), editor);
    // It stands just above the status bar.
    auto *root = static_cast<QBoxLayout *>(editor->layout());
    EXPECT_EQ(root->indexOf(frmMain->paPlayer) + 1, root->indexOf(editor->AdvStatusBar));
    editor->hide();
    EXPECT_EQ(frmMain->paPlayer->parentWidget(), origin);
    EXPECT_EQ(origin->layout()->indexOf(frmMain->paPlayer), originIndex);
    // With the option off, showing the editor must leave the panel in the main window.
    frmOptions->chPlAlwaysPlayer->setChecked(false);
    editor->show();
    EXPECT_EQ(frmMain->paPlayer->parentWidget(), origin);
    editor->hide();
    frmTagEdit = nullptr;
    // Deleting the main window also deletes the editor and the options window, which are its
    // children. They get no delete of their own here, only their globals are cleared.
    delete frmMain;
    frmMain = nullptr;
    frmOptions = nullptr;
}
