// Pictures of the tag editor for a look by eye, not run by default; run with
// QUAVREL_LOOK_DIR=/tmp/look xvfb-run build/tests/tageditor/test_tageditor
// --gtest_also_run_disabled_tests --gtest_filter='*Look*'
#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "nametools/add_characters_window.h"
#include "nametools/delete_characters_window.h"
#include "nametools/replace_list_window.h"
#include "nametools/trim_spaces_window.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/track_numbering_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Copies the fixtures into dir and fills the editor, shown at 1000 x 700, with the copies.
QStringList fillShownEditor(TfrmTagEdit &w, const QTemporaryDir &dir, std::initializer_list<const char *> names)
{
    // Returns the paths of the copies in the order of names, so paths.at(1) is the file behind
    // grid row 2: the list counts from 0, while the grid keeps row 0 for its header.
    QStringList paths;
    for (const char *n : names)
        paths << testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + n), dir);
    // The global points at the caller's stack window from here on, so both tests set it back to
    // nullptr before that window is destroyed.
    frmTagEdit = &w;
    w.resize(1000, 700);
    w.show();
    RunFillTagEditor(JobRunner::instance(), w, PlainEntries(paths), EditorListedPaths(w.mainGrid()));
    return paths;
}

} // namespace

TEST(TagEditorLook, DISABLED_Screenshots)
{
    // The folder has to exist beforehand, because saving a pixmap creates no folders.
    const QString out = qEnvironmentVariable("QUAVREL_LOOK_DIR", QDir::tempPath());
    QTemporaryDir dir;
    TfrmTagEdit w;
    fillShownEditor(
        w, dir,
        {"both.mp3", "id3v1.mp3", "rich.mp3", "tagged.ogg", "tagged.flac", "tagged.m4a", "tagged.wma", "pcm.wav"});
    // Handling one event can post others, such as a repaint after a new layout, so several rounds
    // run before the window is grabbed.
    const auto shot = [&](const QString &name) {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        w.grab().save(out + QLatin1Char('/') + name);
    };
    for (int tab : {1, 0}) {
        w.AdvTabSet->setCurrentIndex(tab);
        // Points are (column, row), so this selects row 1 alone, the first file.
        w.activeView()->selectRect(QRect(QPoint(0, 1), QPoint(0, 1)));
        shot(QStringLiteral("editor-tab%1-one-row.png").arg(tab));
        // Row 4 holds the fourth name in the list, tagged.ogg.
        w.activeView()->selectRect(QRect(QPoint(0, 4), QPoint(0, 4)));
        shot(QStringLiteral("editor-tab%1-ogg-row.png").arg(tab));
        // A QRect built from two points includes both corners, so this selects the five rows 2 to
        // 6, which mixes MP3, OGG, FLAC and M4A files.
        w.activeView()->selectRect(QRect(QPoint(0, 2), QPoint(0, 6)));
        shot(QStringLiteral("editor-tab%1-several-rows.png").arg(tab));
    }
    // Service > Search Footer on the main grid.
    w.AdvTabSet->setCurrentIndex(1);
    w.mFind->trigger();
    shot(QStringLiteral("editor-search-footer.png"));
    w.mFind->trigger();
    frmTagEdit = nullptr;
}

// The editor after a save in which one file could not be written (it vanished after loading), the
// message that names it, and the character dialogs, the replace list and track numbering.
TEST(TagEditorLook, DISABLED_SaveWithAFailedRowAndTheTextDialogs)
{
    const QString out = qEnvironmentVariable("QUAVREL_LOOK_DIR", QDir::tempPath());
    testsupport::ScopedXdgHome home;
    ScriptedDialogs dialogs;
    // The answer has to be queued before the save raises its message. The script records the
    // message text as well, and the picture of the message box is made from it further down.
    dialogs.expectMessage(QStringLiteral("were not saved"), Dialogs::Ok);
    QTemporaryDir dir;
    TfrmTagEdit w;
    const QStringList paths = fillShownEditor(w, dir, {"both.mp3", "id3v2.mp3", "tagged.ogg", "tagged.flac"});
    w.fillEnded();
    // Index 1 is grid row 2. The file goes only after the fill, so the editor still holds its row
    // and just this one write of the four fails.
    QFile::remove(paths.at(1));
    w.AdvTabSet->setCurrentIndex(1);
    w.activeView()->selectRect(QRect(QPoint(0, 1), QPoint(EditCol::FilePath, 4)));
    w.edAlbum2->setText(QStringLiteral("Saved Album"));
    w.btnRefresh->click();
    // Goes back to a single row, so the picture shows the state after the save without the
    // four-row selection over the failed row.
    w.activeView()->selectRect(QRect(QPoint(0, 3), QPoint(0, 3)));
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    settle();
    w.grab().save(out + QStringLiteral("/editor-save-failed-row.png"));
    // The scripted dialogs answered the real message, so a box with the same title and text is
    // built here. It is opened with show(), because exec() would wait for a click that nobody
    // makes.
    if (!dialogs.messages().isEmpty()) {
        QMessageBox box(QMessageBox::Critical, w.windowTitle(), dialogs.messages().first().text, QMessageBox::Ok);
        box.show();
        settle();
        box.grab().save(out + QStringLiteral("/editor-save-failed-message.png"));
    }
    TfrmSymbAdd add;
    TfrmSymbDel del;
    TfrmDelSpaces trim;
    TfrmSymbReplace replace;
    TfrmTagTrackNum tracks;
    // The dialogs are different classes living on the stack. Pointers to their common base let one
    // loop show, settle, grab and hide each of them.
    const std::pair<QDialog *, const char *> shots[] = {{&add, "dialog-add-symbols.png"},
                                                        {&del, "dialog-delete-symbols.png"},
                                                        {&trim, "dialog-trim-spaces.png"},
                                                        {&replace, "dialog-replace-list.png"},
                                                        {&tracks, "dialog-track-numbering.png"}};
    for (const auto &s : shots) {
        s.first->show();
        settle();
        s.first->grab().save(out + QLatin1Char('/') + QLatin1String(s.second));
        // Hidden before the next one opens, so that at most one of these dialogs is on screen at a
        // time.
        s.first->hide();
    }
    frmTagEdit = nullptr;
}
