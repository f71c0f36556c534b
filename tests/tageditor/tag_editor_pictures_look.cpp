// Pictures of the tag editor's picture area and the picture viewer for a look
// by eye, not run by default; run with QUAVREL_LOOK_DIR=/tmp/look xvfb-run
// build/tests/tageditor/test_tageditor
// --gtest_also_run_disabled_tests --gtest_filter='*PicturesLook*'
#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "picture_fixtures.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/test_support.h"
#include "tageditor/picture_viewer_window.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Draws a gradient from the top left to the bottom right corner with the text in the middle, and
// returns it encoded in the given format. The image never touches the disk.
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
    // The text scales with the picture: a height of 500 gives 83 pixels, a height of 200 gives 33.
    f.setPixelSize(h / 6);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    // Painting has to end before the image is encoded below.
    p.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

} // namespace

TEST(TagEditorPicturesLook, DISABLED_Screenshots)
{
    using namespace picturefixtures;
    const QString out = qEnvironmentVariable("QUAVREL_LOOK_DIR", QDir::tempPath());
    QTemporaryDir dir;
    const QString mp3 = testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/id3v2.mp3")),
                                              dir);
    // The pictures go into the file before the editor reads it. Two still pictures of different
    // shape and an animated one give the thumbnails and the viewer something different to show
    // each time.
    ASSERT_TRUE(addPictures(mp3, {{cover("JPEG", 500, 500, Qt::darkBlue, Qt::cyan, "Front"), "image/jpeg", "front"},
                                  {cover("PNG", 300, 200, Qt::darkRed, Qt::yellow, "Back"), "image/png", "back"},
                                  {gifBytes(true), "image/gif", "blink"}}));
    TfrmTagEdit w;
    frmTagEdit = &w;
    w.resize(1000, 700);
    w.show();
    RunFillTagEditor(JobRunner::instance(), w, PlainEntries({mp3}), EditorListedPaths(w.mainGrid()));
    w.fillEnded();
    w.activeView()->selectRect(QRect(QPoint(0, 1), QPoint(0, 1)));
    // Called by hand so that the thumbnails and text fields belong to row 1 before the lyrics are
    // typed. The argument false says that the selection is not the one of the ID3v1 grid.
    w.SelectionChanged(false);
    w.memSongText->setPlainText(QStringLiteral("First line of the song\nSecond line\nThird line"));
    // Timers, such as those that drive an animation, need real time to pass as well as events to
    // be processed. Ten rounds with a sleep of 20 ms give them at least 200 ms.
    const auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    };
    settle();
    w.grab().save(out + QStringLiteral("/pictures-editor.png"));
    w.ThList->item(1)->setSelected(true);
    // ClearAndSelect leaves the PNG "back" as the only selected thumbnail, so the viewer has one
    // clear picture to open.
    w.ThList->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    w.mPicFullSizeClick();
    settle();
    frmTagImg->grab().save(out + QStringLiteral("/pictures-viewer-still.png"));
    // Place 2 is the GIF. The viewer is asked for again, as the picture it shows is chosen when
    // the full size command runs.
    w.ThList->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    w.mPicFullSizeClick();
    settle();
    frmTagImg->grab().save(out + QStringLiteral("/pictures-viewer-animated.png"));
    w.grab().save(out + QStringLiteral("/pictures-editor-gif.png"));
    // The viewer is a window of its own, so it is closed here and does not stay open after the
    // editor is gone.
    frmTagImg->close();
    frmTagEdit = nullptr;
}
