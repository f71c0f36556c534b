/*
 * Exercises one context menu shared by many text boxes. A test prepares the menu for a line edit
 * or combo box, reads from the actions what is on offer, then runs commands, which take no target
 * argument and act on the widget of the last preparation. Undo, Cut, Copy, Paste and Delete each
 * have a greyed twin that takes their place when they do not apply. The menu comes from a main
 * window built afresh for each test, while the clipboard is shared by the whole process and has to
 * be emptied first.
 */
#include <gtest/gtest.h>

#include "platform/line_box.h"
#include "shell/edits_popup.h"
#include "shell/main_window.h"
#include "support/gtest_dialogs.h"
#include "support/long_cell_text.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// Members are constructed before SetUp runs, so home and dialogs are already in place when the
// window is created.
class EditsPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfrmMain>();
        // A plain global pointer to the window that the unique_ptr owns, which is why TearDown has
        // to clear it again.
        frmMain = window.get();
        menu = window->AdvPMEdits;
        // Text left by an earlier test would make Paste usable and upset the checks that expect an
        // empty clipboard.
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Hidden while the window still exists; menu is a borrowed pointer and is not touched
        // after the reset.
        menu->hide();
        window.reset();
        frmMain = nullptr;
    }
    bool shown(const char *name) const
    {
        // Reads the action's own visible flag, so the menu need not be open. A name that is not
        // found counts as not shown.
        QAction *a = menu->findChild<QAction *>(QString::fromLatin1(name));
        return a && a->isVisible();
    }
    bool enabled(const char *name) const
    {
        QAction *a = menu->findChild<QAction *>(QString::fromLatin1(name));
        return a && a->isEnabled();
    }
    // Exactly one of a command and its greyed twin is visible; true when the command is.
    bool usable(const char *name) const
    {
        const bool command = shown(name);
        // For pEdCut the twin is pEdCutDiz. A misspelt name gives false for both and fails here
        // instead of passing as an unusable command.
        EXPECT_NE(command, shown((QByteArray(name) + "Diz").constData())) << name;
        return command;
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
    QMenu *menu = nullptr;
};

QLineEdit *namedField(QWidget *parent, const char *name, const QString &text = QString())
{
    // The parent owns the field. setText clears the undo history, so a new field has nothing to
    // undo even when it starts with text.
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setText(text);
    return field;
}

} // namespace

TEST_F(EditsPopupTest, PreparingForAFieldShowsWhatApplies)
{
    QWidget host;
    QLineEdit *field = namedField(&host, "edPath");

    PrepareEditsPopup(menu, field, false);
    EXPECT_EQ(EditsPopupTarget(), field);
    EXPECT_FALSE(usable("pEdUndo"));
    EXPECT_FALSE(usable("pEdCut"));
    EXPECT_FALSE(usable("pEdCopy"));
    EXPECT_FALSE(usable("pEdDelete"));
    EXPECT_FALSE(usable("pEdPaste")) << "empty clipboard";
    // Select All is judged by its enabled flag, not by swapping with a twin.
    EXPECT_FALSE(enabled("pEdSelAll")) << "empty text";
    for (const char *twin : {"pEdUndoDiz", "pEdCutDiz", "pEdCopyDiz", "pEdPasteDiz", "pEdDeleteDiz"})
        EXPECT_FALSE(enabled(twin)) << twin;

    // Typed as key presses because setText would leave nothing to undo.
    QTest::keyClicks(field, QStringLiteral("/music/rock"));
    // Selects "/music", since Cut, Copy and Delete need a selection.
    field->setSelection(0, 6);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // Prepared again so that the menu reflects the typed text, the selection and the filled
    // clipboard.
    PrepareEditsPopup(menu, field, false);
    EXPECT_TRUE(usable("pEdUndo"));
    EXPECT_TRUE(usable("pEdCut"));
    EXPECT_TRUE(usable("pEdCopy"));
    EXPECT_TRUE(usable("pEdDelete"));
    EXPECT_TRUE(usable("pEdPaste"));
    EXPECT_TRUE(enabled("pEdSelAll"));
    // Preparing also writes the target's object name into the tooltip of the Undo action.
    EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("pEdUndo"))->toolTip(), QStringLiteral("edPath"));
}

TEST_F(EditsPopupTest, ActionsWorkOnTheTarget)
{
    QWidget host;
    QLineEdit *field = namedField(&host, "edDest", QStringLiteral("alpha beta"));
    PrepareEditsPopup(menu, field, false);

    RunEditAction(EditAction::SelectAll);
    EXPECT_EQ(field->selectedText(), QStringLiteral("alpha beta"));
    // Six characters, "alpha " with its space. Copy leaves the selection alone, so the Cut below
    // takes the same six and "beta" remains.
    field->setSelection(0, 6);
    RunEditAction(EditAction::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha "));
    RunEditAction(EditAction::Cut);
    EXPECT_EQ(field->text(), QStringLiteral("beta"));
    // Position 4 is the end of "beta", so the pasted text lands behind it.
    field->setCursorPosition(4);
    RunEditAction(EditAction::Paste);
    EXPECT_EQ(field->text(), QStringLiteral("betaalpha "));
    // The whole paste is taken back in one step.
    RunEditAction(EditAction::Undo);
    EXPECT_EQ(field->text(), QStringLiteral("beta"));
    // Start 1, length 2: "et" goes and "ba" is left.
    field->setSelection(1, 2);
    RunEditAction(EditAction::Delete);
    EXPECT_EQ(field->text(), QStringLiteral("ba"));
}

// A box showing the start of a text too long to edit there: the menu copies the whole text and
// offers nothing that would change the box, and those commands change nothing when run.
TEST_F(EditsPopupTest, ABoxShowingACutTextOnlyCopiesItWhole)
{
    QWidget host;
    QLineEdit *field = namedField(&host, "edComposer");
    TakeWholeTexts(field);
    // One more than LongestLineBoxText, to get a text just too long for the box; the ASSERT below
    // stops the test if it is not cut.
    const QString text = testsupport::longCellText(LongestLineBoxText + 1);
    ShowInLineBox(field, text);
    ASSERT_TRUE(ShowsCutText(field));
    const QString shown = field->text();
    // With text on the clipboard and a selection in the box, Paste, Cut and Delete can be unusable
    // only because the text is cut.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    field->setSelection(0, 6);
    PrepareEditsPopup(menu, field, false);
    EXPECT_TRUE(usable("pEdCopy"));
    EXPECT_TRUE(enabled("pEdSelAll"));
    for (const char *name : {"pEdUndo", "pEdCut", "pEdDelete", "pEdPaste"})
        EXPECT_FALSE(usable(name)) << name;
    for (const EditAction action : {EditAction::Cut, EditAction::Delete, EditAction::Paste, EditAction::Undo}) {
        // Selected anew for each command, so that Cut and Delete have something they could remove.
        field->setSelection(0, 6);
        RunEditAction(action);
        EXPECT_EQ(field->text(), shown) << int(action);
    }
    // Only the cut text can be selected in the box, yet Copy has to deliver the whole one.
    RunEditAction(EditAction::SelectAll);
    RunEditAction(EditAction::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EXPECT_EQ(WholeTextOf(field), text);
}

TEST_F(EditsPopupTest, ComboBoxesActThroughTheirLineEdit)
{
    QWidget host;
    auto *editable = new QComboBox(&host);
    editable->setObjectName(QStringLiteral("ComboBox"));
    editable->setEditable(true);
    editable->setEditText(QStringLiteral("queen"));
    // Selects "qu", so Cut leaves "een". The selection is that of the inner line edit, but the
    // combo box itself is passed as the target.
    editable->lineEdit()->setSelection(0, 2);
    PrepareEditsPopup(menu, editable, true);
    EXPECT_TRUE(usable("pEdCut"));
    EXPECT_TRUE(enabled("pEdSelAll"));
    RunEditAction(EditAction::Cut);
    EXPECT_EQ(editable->currentText(), QStringLiteral("een"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("qu"));

    // A list-only combo box: the Undo pair stays as the last preparation left it; commands do nothing.
    auto *listOnly = new QComboBox(&host);
    listOnly->setObjectName(QStringLiteral("cbGenre"));
    listOnly->addItems({QStringLiteral("Rock"), QStringLiteral("Pop")});
    QTest::keyClicks(editable->lineEdit(), QStringLiteral("x"));
    PrepareEditsPopup(menu, editable, true);
    // Without a usable Undo here, the same check after preparing for listOnly would prove nothing.
    ASSERT_TRUE(usable("pEdUndo"));
    PrepareEditsPopup(menu, listOnly, true);
    EXPECT_TRUE(usable("pEdUndo"));
    EXPECT_FALSE(usable("pEdCut"));
    EXPECT_TRUE(enabled("pEdSelAll")) << "its text is not empty";
    RunEditAction(EditAction::Delete);
    RunEditAction(EditAction::Undo);
    // "Rock" is current because the first item added to an empty combo box becomes the current
    // one.
    EXPECT_EQ(listOnly->currentText(), QStringLiteral("Rock"));
}

TEST_F(EditsPopupTest, TwoWindowsWithFieldsOfOneNameAndAFieldThatIsGone)
{
    QWidget exportWindow, importWindow;
    exportWindow.setObjectName(QStringLiteral("frmExport"));
    importWindow.setObjectName(QStringLiteral("frmImportPlaylist"));
    QLineEdit *exportPath = namedField(&exportWindow, "edPath", QStringLiteral("export.csv"));
    auto *importPath = namedField(&importWindow, "edPath", QStringLiteral("list.m3u"));

    // Both fields are named edPath, so a target looked up by name could hit the wrong window; the
    // commands must reach the very widget passed in.
    PrepareEditsPopup(menu, importPath, false);
    RunEditAction(EditAction::SelectAll);
    EXPECT_EQ(importPath->selectedText(), QStringLiteral("list.m3u"));
    EXPECT_TRUE(exportPath->selectedText().isEmpty());

    // Deleting a child also takes it off its parent, so importWindow does not delete it a second
    // time. The target must then read as null, not as a dangling pointer.
    delete importPath;
    EXPECT_EQ(EditsPopupTarget(), nullptr);
    RunEditAction(EditAction::SelectAll); // nothing happens, nothing breaks
    EXPECT_TRUE(exportPath->selectedText().isEmpty());
}

TEST_F(EditsPopupTest, AttachedFieldsOpenTheSharedMenu)
{
    QWidget copyMove;
    copyMove.setObjectName(QStringLiteral("frmCopyMove"));
    QLineEdit *source = namedField(&copyMove, "edSource", QStringLiteral("/music/a.mp3"));
    QLineEdit *dest = namedField(&copyMove, "edDest");
    auto *other = namedField(&copyMove, "edOther");
    copyMove.show();

    // Called once the window and its fields exist, as it is given no widgets and has to find them
    // itself.
    AttachEditsPopupsToWindows();
    EXPECT_EQ(source->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(dest->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_NE(other->contextMenuPolicy(), Qt::CustomContextMenu) << "only the fields of the table";

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), source->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers at once, so target and menu can be checked on the next lines, with the
    // menu still open.
    QApplication::sendEvent(source, &event);
    EXPECT_EQ(EditsPopupTarget(), source);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // A combo box attached by a window of its own: its line edit opens the menu for the combo box.
    auto *box = new QComboBox(&copyMove);
    box->setEditable(true);
    AttachEditsPopup(box);
    QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    // Sent to the inner line edit, where a click on an editable combo box lands; the target must
    // still be the combo box.
    QApplication::sendEvent(box->lineEdit(), &onEdit);
    EXPECT_EQ(EditsPopupTarget(), box);
}

TEST_F(EditsPopupTest, MenuItemsRunTheirCommands)
{
    QWidget host;
    QLineEdit *field = namedField(&host, "edPos", QStringLiteral("12345"));
    PrepareEditsPopup(menu, field, false);
    // Goes through the action's own trigger instead of RunEditAction, which tests the wiring.
    // Delete below relies on the selection made here.
    menu->findChild<QAction *>(QStringLiteral("pEdSelAll"))->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("12345"));
    menu->findChild<QAction *>(QStringLiteral("pEdDelete"))->trigger();
    EXPECT_TRUE(field->text().isEmpty());
}
