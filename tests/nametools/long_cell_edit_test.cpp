// A comment of 40,003 characters in File Name to Tag's ID3v2 grid: the cell editor opened with F2
// and left with Tab keeps it whole, and Apply writes it whole into both files (checked with
// python3-mutagen).

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "nametools/filename_template.h"
#include "nametools/filename_to_tag_jobs.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/gtest_dialogs.h"
#include "support/long_cell_text.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "tags/id3v2_test_bytes.h"

#include "quiet_progress_ui.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace id3t;

namespace {

constexpr int CommentColumn = FNameCol::V2First + 6;

// An MP3 with an ID3v2.3 tag holding a title and a comment of the given text.
QByteArray mp3WithComment(const QByteArray &comment)
{
    const QByteArray plain = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/plain.mp3")));
    // The COMM body is an encoding byte 0 (Latin-1), the language "eng", an empty description
    // closed by a NUL, then the text. The NULs are added as single chars because a plain string
    // literal would end at the first one. The empty description is why the dump key further down
    // is "v2:COMM::eng".
    return tag(3, frame23("TIT2", iso("Old Title")) + frame23("COMM", QByteArray(1, '\0') + "eng" + '\0' + comment),
               256)
           + plain;
}

} // namespace

TEST(FileNameLongCell, AnEditedLongCommentIsWrittenWhole)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QuietUi ui;
    JobRunner::instance().setUi(&ui);
    JobRunner::instance().setPump([] {});
    // The parameters and the cancel flag are globals, so they are reset here to keep state left by
    // an earlier test out of the load job.
    ProcessParam = StructProcessParam();
    ProgressCancelled = false;
    auto *window = new TfrmFNameTag;
    frmFNameTag = window;
    window->mRefreshInCatalog->setChecked(false);
    window->mSaveID3v1->setChecked(true);
    window->mSaveID3v2->setChecked(true);

    QTemporaryDir dir;
    // Latin-1 gives one byte per character, so the byte count here can be compared directly with
    // the cell's QString length after loading.
    const QByteArray comment = testsupport::longCellText(40'003).toLatin1();
    QStringList paths;
    for (const char *name : {"Band - Song.mp3", "Band - Other.mp3"}) {
        paths << dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(testsupport::writeAll(paths.last(), mp3WithComment(comment)));
    }
    ProcessParam.FileList = paths;
    ProcessParam.ProgressJob = ProgressJobCode::AddToFileNameToTag;
    ProcessParam.ProgressJobSource = 1;
    JobRunner::instance().runTick();
    ASSERT_EQ(window->v2().cell(CommentColumn, 1).size(), comment.size());
    // The pattern splits "Band - Song" into artist "Band" and title "Song", so Apply has a new
    // title to store in place of "Old Title".
    PreviewFileNameTags(window->v1(), window->v2(), QStringLiteral("%ARTIST - %TITLE"), false, {});

    window->show();
    // The ID3v2 grid has to be on the visible tab before it can take focus and open a cell editor.
    window->AdvTabSet->setCurrentIndex(1);
    StringGridView *view = window->sg2;
    ASSERT_TRUE(view->isVisible());
    for (int row : {1, 2}) {
        view->setFocus();
        view->setCurrentGridCell(CommentColumn, row);
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit *editor = testsupport::openCellEditor(view);
        ASSERT_TRUE(editor) << row;
        QTest::keyClick(editor, Qt::Key_Tab);
        // Lets events queued by closing the editor run before the cell is read back.
        QApplication::processEvents();
        EXPECT_EQ(window->v2().cell(CommentColumn, row), QString::fromLatin1(comment)) << row;
    }

    testsupport::GtestDialogs dialogs;
    window->mApplyClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (const QString &path : paths) {
        const QMap<QString, QStringList> tags = dumps.value(path);
        // mid(7) drops "Band - ", so "Band - Song" leaves "Song".
        EXPECT_EQ(tags.value(QStringLiteral("v2:TIT2")), QStringList {QFileInfo(path).completeBaseName().mid(7)});
        const QStringList comments = tags.value(QStringLiteral("v2:COMM::eng"));
        ASSERT_EQ(comments.size(), 1) << path.toStdString();
        // Comparing the end tolerates a prefix in the dumped value, yet a shortened comment still
        // fails.
        EXPECT_TRUE(comments.first().endsWith(QString::fromLatin1(comment))) << comments.first().size();
    }

    // The global is cleared before the window goes, so it never points at a deleted object. The
    // runner outlives this test while ui is a local, so it must be detached before returning.
    frmFNameTag = nullptr;
    delete window;
    JobRunner::instance().setUi(nullptr);
    JobRunner::instance().setPump({});
}
