// The tag editor with files of every kind on both tabs, its search footer, a save in which one file
// could not be written and the message that names it, and the picture area and picture viewer with
// a still and an animated picture.

#include "picture_folder.h"

#include "catalog/job_runner.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid_view.h"
#include "support/test_support.h"
#include "tageditor/picture_fixtures.h"
#include "tageditor/picture_viewer_window.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_window.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>

namespace {

// A fresh editor in place of the program's, shown at 1000 x 700 and filled with copies of the
// fixtures (or the files given); the program's editor comes back when it goes.
class ShownEditor {
public:
    // The initializer reads frmTagEdit before the body redirects it, so the program's editor is
    // remembered and code that goes through the global reaches this one instead.
    explicit ShownEditor(const QStringList &paths) : m_program(frmTagEdit)
    {
        frmTagEdit = &w;
        w.resize(1000, 700);
        w.show();
        RunFillTagEditor(JobRunner::instance(), w, PlainEntries(paths), EditorListedPaths(w.mainGrid()));
    }
    ~ShownEditor()
    {
        w.hide(); // gives the main window's player panel back
        // Members are destroyed after this body, so the global already points at the program's
        // editor again when w goes.
        frmTagEdit = m_program;
    }
    TfrmTagEdit w;

private:
    TfrmTagEdit *m_program;
};

// Copies the named audio fixtures into dir, so that saving or deleting in a scene leaves the
// originals alone. The paths come back in the order of the names, and the scenes count on that
// when they pick grid rows.
QStringList copies(const QTemporaryDir &dir, std::initializer_list<const char *> names)
{
    QStringList paths;
    for (const char *n : names)
        paths << testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + n), dir);
    return paths;
}

void takeEveryKind(PictureFolder &folder, const QTemporaryDir &dir)
{
    ShownEditor e(copies(dir, {"both.mp3", "id3v1.mp3", "rich.mp3", "tagged.ogg", "tagged.flac", "tagged.m4a",
                               "tagged.wma", "pcm.wav"}));
    TfrmTagEdit &w = e.w;
    for (int tab : {1, 0}) {
        w.AdvTabSet->setCurrentIndex(tab);
        // Both corners of the QRect are inclusive cells given as column, row, so equal points
        // select one cell. Row 1 is the first file, both.mp3; row 4 below is the fourth,
        // tagged.ogg; and rows 2 to 6 run from id3v1.mp3 to tagged.m4a.
        w.activeView()->selectRect(QRect(QPoint(0, 1), QPoint(0, 1)));
        folder.take(&w, QStringLiteral("tag-editor-tab%1-one-row").arg(tab));
        w.activeView()->selectRect(QRect(QPoint(0, 4), QPoint(0, 4)));
        folder.take(&w, QStringLiteral("tag-editor-tab%1-ogg-row").arg(tab));
        w.activeView()->selectRect(QRect(QPoint(0, 2), QPoint(0, 6)));
        folder.take(&w, QStringLiteral("tag-editor-tab%1-several-rows").arg(tab));
    }
    // Service > Search Footer on the main grid.
    w.AdvTabSet->setCurrentIndex(1);
    w.mFind->trigger();
    folder.take(&w, QStringLiteral("tag-editor-search-footer"));
    w.mFind->trigger();
}

void takeFailedSave(PictureFolder &folder, const QTemporaryDir &dir)
{
    ScriptedDialogs dialogs;
    // The expected message has to be registered before the save, which would otherwise meet a
    // dialog without a prepared answer.
    dialogs.expectMessage(QStringLiteral("were not saved"), Dialogs::Ok);
    const QStringList paths = copies(dir, {"both.mp3", "id3v2.mp3", "tagged.ogg", "tagged.flac"});
    ShownEditor e(paths);
    TfrmTagEdit &w = e.w;
    w.fillEnded();
    // The second file vanishes after loading.
    QFile::remove(paths.at(1));
    w.AdvTabSet->setCurrentIndex(1);
    // Covers all four files, so the new album goes to three that still exist and to id3v2.mp3,
    // which was just removed; that one brings up the message.
    w.activeView()->selectRect(QRect(QPoint(0, 1), QPoint(EditCol::FilePath, 4)));
    w.edAlbum2->setText(QStringLiteral("Saved Album"));
    w.btnRefresh->click();
    w.activeView()->selectRect(QRect(QPoint(0, 3), QPoint(0, 3)));
    folder.take(&w, QStringLiteral("tag-editor-save-failed-row"));
    // Without a message there is no text to picture. The null image makes keep() list the failure,
    // and the reason travels in the name.
    if (dialogs.messages().isEmpty()) {
        folder.keep(QImage(), QStringLiteral("tag-editor-save-failed-message (none shown)"));
        return;
    }
    // The scripted dialogs answered the real message without showing it, so a box with the same
    // text is built here just for the picture.
    QMessageBox box(QMessageBox::Critical, w.windowTitle(), dialogs.messages().first().text, QMessageBox::Ok);
    folder.take(&box, QStringLiteral("tag-editor-save-failed-message"));
}

// Draws a gradient from the top left to the bottom right corner with the text centred in white,
// and returns it encoded in the given format. The text is a sixth of the height: 83 pixels for the
// 500 pixel front cover, 33 for the 200 pixel back cover.
QByteArray cover(const char *format, int w, int h, QColor from, QColor to, const QString &text)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(h / 6);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    p.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

void takePictures(PictureFolder &folder, const QTemporaryDir &dir)
{
    using namespace picturefixtures;
    const QStringList mp3 = copies(dir, {"id3v2.mp3"});
    // The pictures must be in the file before the editor loads it. Their order matters below: list
    // row 0 is the front cover, 1 the back cover and 2 the animated GIF.
    if (!addPictures(mp3.first(), {{cover("JPEG", 500, 500, Qt::darkBlue, Qt::cyan, "Front"), "image/jpeg", "front"},
                                   {cover("PNG", 300, 200, Qt::darkRed, Qt::yellow, "Back"), "image/png", "back"},
                                   {gifBytes(true), "image/gif", "blink"}})) {
        folder.keep(QImage(), QStringLiteral("tag-editor-pictures (no pictures added)"));
        return;
    }
    ShownEditor e(mp3);
    TfrmTagEdit &w = e.w;
    w.fillEnded();
    w.activeView()->selectRect(QRect(QPoint(0, 1), QPoint(0, 1)));
    w.SelectionChanged(false);
    w.memSongText->setPlainText(QStringLiteral("First line of the song\nSecond line\nThird line"));
    folder.take(&w, QStringLiteral("tag-editor-pictures"));
    w.ThList->item(1)->setSelected(true);
    // ClearAndSelect leaves the back cover as the only selected picture, whatever was selected
    // before.
    w.ThList->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    w.mPicFullSizeClick();
    folder.take(frmTagImg, QStringLiteral("picture-viewer-still"));
    w.ThList->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    w.mPicFullSizeClick();
    folder.take(frmTagImg, QStringLiteral("picture-viewer-animated"));
    // Taken while the GIF is still the current picture, so the editor's own picture area shows it
    // too.
    folder.take(&w, QStringLiteral("tag-editor-pictures-animated"));
    frmTagImg->close();
}

} // namespace

// The scenes share one temporary folder. Each editor is local to its scene, so it is gone before
// the folder is deleted on return.
void TakeTagEditorPictures(PictureFolder &folder)
{
    QTemporaryDir dir;
    takeEveryKind(folder, dir);
    takeFailedSave(folder, dir);
    takePictures(folder, dir);
}
