#include <gtest/gtest.h>

#include "catalog/new_catalog_window.h"
#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "language/language_menu.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/file_association.h"
#include "settings/column_widths.h"
#include "settings/settings_ini.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "document/recent_catalogs.h"
#include "shell/splash_window.h"
#include "shell/startup_catalog.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "shell/program_start_fixture.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

// The program's first start (no stored settings) through the real start-up sequence and the real
// main window: a catalog opened then is saved as it stands, whichever way it was opened.

namespace {

using testsupport::waitFor;

enum class OpenWay { CommandLine, OpenCommand, FileManagerDrop };
enum class FollowUp { SortThenQuit, Import };

const char *wayName(OpenWay way)
{
    switch (way) {
    case OpenWay::CommandLine:
        return "command line (also the file manager's open: Exec=quavrel %f)";
    case OpenWay::OpenCommand:
        return "File > Open";
    case OpenWay::FileManagerDrop:
        return "dropped from the file manager";
    }
    return "";
}

// A catalog with texts wider than the designed columns, so that the first start fits its widths.
QString writeCatalog(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("music.qv"));
    StringGrid grid;
    CatalogDocument::InitCatalogGrid(grid);
    grid.setSaveHiddenCells(true);
    grid.setRowCount(4);
    const char *titles[] = {"Zebra crossing at midnight, the long version", "Apples", "Morning"};
    for (int r = 1; r <= 3; ++r) {
        grid.setCell(ColArtist, r, QStringLiteral("An artist with a rather long name %1").arg(r));
        grid.setCell(ColTitle, r, QString::fromLatin1(titles[r - 1]));
        grid.setCell(ColFileName, r, QStringLiteral("track %1.mp3").arg(r));
        grid.setCell(ColFilePath, r, QStringLiteral("/music/a folder with a long name/"));
    }
    if (!WriteCatalogGrid(grid, path))
        return QString();
    return path;
}

class FirstStart : public ProgramStartTest {
protected:
    // Starts the program as main() does, with args as its command line, and shows the main window.
    // The first run's New Catalog window is closed as soon as it shows.
    void start(const QStringList &args)
    {
        RecentFiles.clear();
        LanguageNames.clear();
        CatalogFileName.clear();
        CatalogSaved = true;
        SetStartupArgumentsForTest(&args);
        TfrmSplashScr::fadeStepMs = 0;
        InitMainGlobals();
        ASSERT_FALSE(SettingsIni->KeyExists(QStringLiteral("NewCatalog"))) << "not a first start";
        CreateProgramWindows();
        if (frmSplashScr && frmSplashScr->isVisible())
            frmSplashScr->close();
        SetStartupArgumentsForTest(nullptr);
        ASSERT_TRUE(CatalogWidthsToFit()) << "a first start has no stored column widths";
        bool newCatalogShown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&newCatalogShown] {
            if (frmNewCatalog && frmNewCatalog->isVisible()) {
                newCatalogShown = true;
                frmNewCatalog->reject();
            }
        });
        closer.start(10);
        frmMain->show();
        ASSERT_TRUE(waitFor([] { return frmMain->afterShowRuns() == 1; }));
        ASSERT_TRUE(waitFor([&newCatalogShown] { return newCatalogShown; }));
        closer.stop();
    }

    // Opens path on the running program the way given (after the start for the command line).
    void open(OpenWay way, const QString &path)
    {
        switch (way) {
        case OpenWay::CommandLine:
            start({path});
            break;
        case OpenWay::OpenCommand:
            start({});
            dialogs.expectFiles({path});
            frmMain->mOpen->trigger();
            break;
        case OpenWay::FileManagerDrop: {
            start({});
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(frmMain, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(frmMain, &drop);
            ASSERT_TRUE(waitFor([&path] { return CatalogFileName == path; }));
            break;
        }
        }
        // The first catalog on screen has its widths fitted to its texts (once the window laid it
        // out), and that is no change of the catalog.
        ASSERT_TRUE(waitFor([] { return !CatalogWidthsToFit(); })) << "the widths were never fitted";
        ASSERT_TRUE(testsupport::waitForPostedWork());
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
};

TEST_F(FirstStart, AnOpenedCatalogIsSavedAsItStands)
{
    QTemporaryDir dir;
    const QString catalog = writeCatalog(dir);
    ASSERT_FALSE(catalog.isEmpty());
    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    ASSERT_TRUE(testsupport::writeAll(csv, "Artist,Title\r\nNew Artist,New Title\r\n"));

    for (OpenWay way : {OpenWay::CommandLine, OpenWay::OpenCommand, OpenWay::FileManagerDrop}) {
        for (FollowUp next : {FollowUp::SortThenQuit, FollowUp::Import}) {
            SCOPED_TRACE(wayName(way));
            SCOPED_TRACE(next == FollowUp::Import ? "import" : "sort, then quit");
            testsupport::ScopedXdgHome profile; // an empty profile for every start
            // A language of the user's own.
            const QString languages = profile.dataHome() + QStringLiteral("/Quavrel/Languages/");
            ASSERT_TRUE(QDir().mkpath(languages));
            ASSERT_TRUE(
                testsupport::writeAll(languages + QStringLiteral("Esperanto.lng"), "[ColumnsHeaders]\n2=Titolo\n"));
            ASSERT_NO_FATAL_FAILURE(open(way, catalog));
            StringGrid &sg = *frmMain->sg->grid();
            EXPECT_EQ(CatalogFileName, catalog);
            EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("Zebra crossing at midnight, the long version"));
            EXPECT_TRUE(CatalogSaved) << "opening marked the catalog changed";

            if (next == FollowUp::SortThenQuit) {
                // The language's column headers are no change of the catalog either.
                QAction *esperanto = FindLanguageMenuItem(frmMain->mLanguage, QStringLiteral("Esperanto"));
                ASSERT_NE(esperanto, nullptr);
                esperanto->trigger();
                EXPECT_EQ(sg.cell(ColTitle, 0), QStringLiteral("Titolo"));
                EXPECT_TRUE(CatalogSaved) << "the language switch marked the catalog changed";
                // A click on the Title header sorts; the catalog stays saved.
                QHeaderView *header = frmMain->sg->horizontalHeader();
                const int section = frmMain->sg->gridModel()->modelColumn(ColTitle);
                const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("Apples"));
                EXPECT_TRUE(CatalogSaved) << "the header sort left the catalog unsaved";
                // Quitting asks nothing (an unexpected question fails the test) and ends the run.
                EXPECT_TRUE(frmMain->close());
                EXPECT_TRUE(frmMain->isHidden());
            } else {
                // An import replaces the catalog without asking to save it first; the imported
                // catalog is new and unsaved, so quitting asks about it.
                dialogs.expectFiles({csv});
                frmMain->mImpCSV->trigger();
                EXPECT_EQ(sg.cell(ColArtist, 1), QStringLiteral("New Artist"));
                EXPECT_FALSE(CatalogSaved);
                dialogs.expectMessage(QStringLiteral("Save changes to catalog?"), Dialogs::No);
                EXPECT_TRUE(frmMain->close());
            }
            EXPECT_EQ(dialogs.pendingCount(), 0);
            DestroyProgramWindows();
            FreeMainGlobals();
            ReleaseSettingsIni();
        }
    }
}

} // namespace
