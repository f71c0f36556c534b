// What every window that takes dropped files answers the drag's source: the files are taken as a
// copy, whatever the source proposes (the program only records their names, and a source told they
// were moved would delete them); a source that offers no copy is refused and its drop not handled.
#include "catalog/new_catalog_window.h"
#include "document/catalog_state.h"
#include "platform/string_grid_view.h"
#include "shell/main_window.h"
#include "shell/program_start_fixture.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

class DropAnswerTest : public ProgramStartTest {
protected:
    void SetUp() override
    {
        ProgramStartTest::SetUp();
        showProgramWindows();
        ASSERT_TRUE(dir.isValid());
        data.setUrls({QUrl::fromLocalFile(dir.path())}); // an empty folder: nothing to add anywhere
    }

    // What the target answered to the drag entering, moving over it and dropping.
    struct Answers {
        bool proposedAsAsked = true;
        Qt::DropAction enter = Qt::IgnoreAction, move = Qt::IgnoreAction, drop = Qt::IgnoreAction;
    };
    static Qt::DropAction answer(const QDropEvent &e) { return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction; }
    Answers drag(QWidget *target, Qt::DropActions offered, Qt::KeyboardModifiers keys, Qt::DropAction proposed)
    {
        Answers a;
        QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, keys);
        a.proposedAsAsked = enter.proposedAction() == proposed;
        QCoreApplication::sendEvent(target, &enter);
        a.enter = answer(enter);
        QDragMoveEvent move(QPoint(6, 6), offered, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(target, &move);
        a.move = answer(move);
        QDropEvent drop(QPointF(6, 6), offered, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(target, &drop);
        a.drop = answer(drop);
        testsupport::waitForPostedWork(); // the drop is handled after it returns
        return a;
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    QMimeData data;
};

TEST_F(DropAnswerTest, EveryFileDropIsTakenAsACopyAndOneWithoutACopyIsRefused)
{
    struct Target {
        const char *what;
        QWidget *widget;
        // Whether the dropped folder was handled: the catalog marked changed, the folder listed.
        std::function<bool()> handled;
    };
    const Target targets[] = {
        {"the main window", frmMain, [] { return !CatalogSaved; }},
        {"the New Catalog window", frmNewCatalog, [] { return frmNewCatalog->lvDirList->count() > 0; }},
        {"the player bar", frmMain->paPlayer, {}},
        {"the playlist panel", frmMain->paFitPlayer, {}},
        {"the playlist", frmMain->sgPlaylist->viewport(), {}},
    };
    struct Offer {
        const char *what;
        Qt::DropActions offered;
        Qt::KeyboardModifiers keys; // Shift proposes a move, Ctrl+Shift a link
        Qt::DropAction proposed;
        Qt::DropAction answered;
    };
    const Offer offers[] = {
        {"copy or move, move proposed", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, Qt::MoveAction,
         Qt::CopyAction},
        {"copy, move or link, link proposed", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
         Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction, Qt::CopyAction},
        {"copy or move, copy proposed", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, Qt::CopyAction,
         Qt::CopyAction},
        {"move alone", Qt::MoveAction, Qt::NoModifier, Qt::MoveAction, Qt::IgnoreAction},
        {"link alone", Qt::LinkAction, Qt::NoModifier, Qt::LinkAction, Qt::IgnoreAction},
    };
    for (const Target &target : targets) {
        SCOPED_TRACE(target.what);
        ASSERT_NE(target.widget, nullptr);
        for (const Offer &offer : offers) {
            SCOPED_TRACE(offer.what);
            CatalogSaved = true;
            frmNewCatalog->lvDirList->clear();
            const Answers a = drag(target.widget, offer.offered, offer.keys, offer.proposed);
            ASSERT_TRUE(a.proposedAsAsked);
            EXPECT_EQ(a.enter, offer.answered);
            EXPECT_EQ(a.move, offer.answered);
            EXPECT_EQ(a.drop, offer.answered);
            if (target.handled) {
                EXPECT_EQ(target.handled(), offer.answered != Qt::IgnoreAction);
            }
        }
    }
    CatalogSaved = true;
}

} // namespace
