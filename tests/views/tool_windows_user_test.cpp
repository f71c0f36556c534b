// The tool windows as a user meets them, through the program's real windows with a catalog of real
// files: one press of a command's key opens its window once, and one click on Close, or one close
// command of the window manager, closes it again and gives the player panel back to the main window;
// the tag editor's picture area shows nothing of a file selected before. These tests run on the offscreen platform with
// the others, and again under a real window manager (test_views_wm: Xvfb and openbox), where every click and key goes
// through the X server as a user's does.

#include "catalog/job_runner.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/file_association.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "support/user_input.h"
#include "views_fixture.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_window.h"
#include "views/duplicate_finder_window.h"
#include "views/find_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class ToolWindowClose : public ProgramWindowsTest {
protected:
    QTemporaryDir music;

    void SetUp() override
    {
        if (const QString missing = UserInputMissing(); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        startProgram(true);
        ASSERT_FALSE(HasFatalFailure());
        for (const char *name : {"rich.mp3", "tagged.flac", "tagged.m4a", "tagged.ogg", "id3v2.mp3"})
            copyInto(sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)), music);
        // The files come into the catalog as a folder dropped on the window does.
        HandleDroppedFiles({music.path()});
        ASSERT_EQ(frmMain->sg->grid()->rowCount(), 6);
        frmMain->sg->selectRect(QRect(QPoint(0, 1), QPoint(0, 5)));
        CatalogSaved = true;
        home0 = frmMain->paPlayer->parentWidget();
        frmMain->show();
        ASSERT_TRUE(waitFor([] { return frmMain->windowHandle() && frmMain->windowHandle()->isExposed(); }));
        UserActivate(frmMain);
        ASSERT_TRUE(waitFor([] { return frmMain->isActiveWindow(); }));
    }

    QWidget *home0 = nullptr; // the player panel's place in the main window
};

// The main window's command key opens the window once; one click on its Close button, or one close
// command of the window manager, closes it. While it is open it shows the player panel.
TEST_F(ToolWindowClose, OneKeyOpensOnceAndOneCloseCloses)
{
    struct Window {
        const char *name;
        QDialog *window;
        QKeySequence key;
        QPushButton *close;
    };
    const Window windows[] = {
        {"duplicate finder", frmDupFinder, QKeySequence(Qt::CTRL | Qt::Key_D), frmDupFinder->btnClose},
        {"tag editor", frmTagEdit, QKeySequence(Qt::ALT | Qt::Key_3), frmTagEdit->btnClose},
        {"File Name to Tag", frmFNameTag, QKeySequence(Qt::ALT | Qt::Key_2), frmFNameTag->btnClose},
    };
    ASSERT_TRUE(frmOptions->chPlAlwaysPlayer->isChecked());
    for (const Window &w : windows) {
        for (const bool byButton : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (byButton ? ", Close button" : ", window manager's close"));
            UserActivate(frmMain);
            ASSERT_TRUE(waitFor([] { return frmMain->isActiveWindow(); }));
            bool hosted = false;
            bool closedByOne = false;
            const int shown = TimesShown(
                w.window, [&] { UserKey(frmMain, w.key); },
                [&] {
                    hosted = frmMain->paPlayer->parentWidget() == w.window;
                    if (byButton)
                        UserClick(w.close);
                    else
                        UserCloseWindow(w.window);
                    closedByOne = waitFor([&] { return w.window->isHidden(); });
                });
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(closedByOne);
            EXPECT_TRUE(hosted);
            EXPECT_EQ(frmMain->paPlayer->parentWidget(), home0);
        }
    }
}

// Find opens once from its menu key and from its toolbar button, with the search text ready to be
// typed over.
TEST_F(ToolWindowClose, FindOpensOnceFromItsKeyAndItsButton)
{
    frmFind->ComboBox->setEditText(QStringLiteral("jazz"));
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "toolbar button" : "Ctrl+F");
        UserActivate(frmMain);
        ASSERT_TRUE(waitFor([] { return frmMain->isActiveWindow(); }));
        bool ready = false;
        const int shown = TimesShown(
            frmFind,
            [&] {
                if (byButton)
                    UserClick(frmMain->tbFind);
                else
                    UserKey(frmMain, QKeySequence(Qt::CTRL | Qt::Key_F));
            },
            [&] {
                ready = waitFor([] {
                    return frmFind->ComboBox->hasFocus() && frmFind->ComboBox->lineEdit()->selectedText() == "jazz";
                });
                frmFind->close();
            });
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(ready);
    }
}

// The tag editor's picture area shows only the selected file's pictures: after the row of a file whose
// picture is described "front", a row without pictures shows no description and no picture details,
// whether its kind takes pictures (the field stays usable) or not (the field is greyed). Several rows
// show "<No changes>" when one of them takes pictures, else nothing.
TEST_F(ToolWindowClose, TheTagEditorsPictureAreaShowsOnlyTheSelectedFile)
{
    TfrmTagEdit *editor = frmTagEdit;
    QStringList faults;
    // A click on the file's row of the active grid, with Shift for a range.
    const auto click = [&](const QString &file, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        StringGridView *view = editor->activeView();
        const StringGrid &main = editor->mainGrid();
        for (int r = 1; r < main.rowCount(); ++r)
            if (main.cell(EditCol::FileName, r) == file) {
                const QModelIndex cell = view->model()->index(view->gridModel()->modelRow(r), 0);
                view->scrollTo(cell);
                UserClick(view->viewport(), view->visualRect(cell).center(), modifiers);
                return waitFor([&] { return view->selectionRect().bottom() == r || view->selectionRect().top() == r; });
            }
        return false;
    };
    // What the picture area shows: comment, whether it can be typed in, details, thumbnails.
    const auto area = [&] {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(editor->edPicComment->text(), editor->edPicComment->isEnabled() ? "usable" : "greyed",
                 editor->lblSongImg->text())
            .arg(editor->ThList->count());
    };
    const int shown = TimesShown(
        editor, [] { UserKey(frmMain, QKeySequence(Qt::ALT | Qt::Key_3)); },
        [&] {
            editor->AdvTabSet->setCurrentIndex(1);
            const struct {
                const char *file;
                const char *shows;
            } rows[] = {{"tagged.flac", "|greyed|Image|0"},
                        {"tagged.m4a", "|greyed|Image|0"},
                        {"tagged.ogg", "|greyed|Image|0"},
                        {"id3v2.mp3", "|usable|Image|0"}};
            for (const auto &row : rows) {
                if (!click(QStringLiteral("rich.mp3")) || !editor->edPicComment->text().startsWith(u"front"))
                    faults << QStringLiteral("rich.mp3: %1").arg(area());
                if (!click(QString::fromLatin1(row.file)) || area() != QLatin1String(row.shows))
                    faults << QStringLiteral("%1 after rich.mp3: %2").arg(QLatin1String(row.file), area());
            }
            const QString t = editor->lblPicNoChange->text();
            click(QStringLiteral("rich.mp3"));
            if (!click(QStringLiteral("tagged.ogg"), Qt::ShiftModifier)
                || area() != t + QStringLiteral("|usable|Image|0"))
                faults << QStringLiteral("rich.mp3 to tagged.ogg: %1").arg(area());
            click(QStringLiteral("rich.mp3"));
            click(QStringLiteral("tagged.flac"));
            if (!click(QStringLiteral("tagged.ogg"), Qt::ShiftModifier) || area() != QStringLiteral("|greyed|Image|0"))
                faults << QStringLiteral("tagged.flac to tagged.ogg: %1").arg(area());
            UserClick(editor->btnClose);
            waitFor([&] { return editor->isHidden(); });
        });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

// A tool window minimised and restored is the same open window: the tag editor keeps its unsaved
// changes marked, and the player panel stays in it.
TEST_F(ToolWindowClose, ARestoredTagEditorKeepsItsChangesAndThePlayer)
{
    TfrmTagEdit *editor = frmTagEdit;
    bool restored = false, modified = false, hosted = false;
    const int shown = TimesShown(
        editor, [] { UserKey(frmMain, QKeySequence(Qt::ALT | Qt::Key_3)); },
        [&] {
            editor->AdvTabSet->setCurrentIndex(1);
            editor->edArtist2->setText(QStringLiteral("Changed"));
            ASSERT_TRUE(editor->isModified(false));
            UserMinimise(editor);
            waitFor([&] { return editor->isMinimized(); });
            UserActivate(editor);
            restored = waitFor([&] { return !editor->isMinimized() && editor->isActiveWindow(); });
            modified = editor->isModified(false);
            hosted = frmMain->paPlayer->parentWidget() == editor;
            // Closed without the question about the changes (and without a click: the window
            // manager may still be drawing the restore).
            editor->clearModified();
            editor->close();
        });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(hosted);
    EXPECT_EQ(frmMain->paPlayer->parentWidget(), home0);
}

} // namespace
