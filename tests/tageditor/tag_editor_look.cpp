// Pictures of the tag editor for a look by eye, not run by default; run with
// QUAVREL_LOOK_DIR=/tmp/look xvfb-run build/tests/tageditor/test_tageditor
// --gtest_also_run_disabled_tests --gtest_filter='*Look*'
#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TagEditorLook, DISABLED_Screenshots)
{
    const QString out = qEnvironmentVariable("QUAVREL_LOOK_DIR", QDir::tempPath());
    QTemporaryDir dir;
    QStringList paths;
    for (const char *n : {"both.mp3", "id3v1.mp3", "rich.mp3", "tagged.ogg", "tagged.flac", "tagged.m4a",
                          "tagged.wma", "pcm.wav"})
        paths << testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + n), dir);
    TfrmTagEdit w;
    frmTagEdit = &w;
    w.resize(1000, 700);
    w.show();
    RunFillTagEditor(JobRunner::instance(), w, PlainEntries(paths), EditorListedPaths(w.mainGrid()));
    const auto shot = [&](const QString &name) {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        w.grab().save(out + QLatin1Char('/') + name);
    };
    for (int tab : {1, 0}) {
        w.AdvTabSet->setCurrentIndex(tab);
        w.activeView()->selectRect(QRect(QPoint(0, 1), QPoint(0, 1)));
        shot(QStringLiteral("editor-tab%1-one-row.png").arg(tab));
        w.activeView()->selectRect(QRect(QPoint(0, 4), QPoint(0, 4)));
        shot(QStringLiteral("editor-tab%1-ogg-row.png").arg(tab));
        w.activeView()->selectRect(QRect(QPoint(0, 2), QPoint(0, 6)));
        shot(QStringLiteral("editor-tab%1-several-rows.png").arg(tab));
    }
    frmTagEdit = nullptr;
}
