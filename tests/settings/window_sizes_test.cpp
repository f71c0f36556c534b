// Window and panel sizes through the program's real windows: the designed sizes at creation, stored sizes
// below a window's minimum, and the groups panel's stored sizes.

#include "platform/text_list_box.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "settings/window_positions.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "views/duplicate_finder_window.h"
#include "views/find_window.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QSplitter>

#include <gtest/gtest.h>

namespace {

using testsupport::waitFor;

const QString General = QStringLiteral("General");
const QString Positions = QStringLiteral("Positions");

// One run of the program over a settings store in a temporary folder.
class Run : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;

    void SetUp() override
    {
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
    }
    void TearDown() override
    {
        DestroyProgramWindows();
        ReleaseSettingsIni();
        SetPlacementScreenOverride(nullptr);
        SetAssociationToolRunner({});
    }
    // A store that a close has written before: no first run.
    void notFirstRun() { SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true); }
    void start()
    {
        CreateProgramWindows();
        ASSERT_NE(frmMain, nullptr);
    }
    // Closes the main window, which writes the settings.
    void close()
    {
        frmMain->close();
        ASSERT_TRUE(frmMain->isHidden());
    }
    // Waits until the groups panel is laid out at width and its group list at height.
    static testing::AssertionResult panelTakes(int width, int height)
    {
        if (waitFor([=] { return frmMain->Panel->width() == width && frmMain->ListBoxGr->height() == height; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << frmMain->Panel->width() << " x " << frmMain->ListBoxGr->height();
    }
    void expectStoredPanel(int width, int height)
    {
        EXPECT_EQ(SettingsIni->ReadInteger(General, QStringLiteral("GroupPanelWidth"), 0), width);
        EXPECT_EQ(SettingsIni->ReadInteger(General, QStringLiteral("GroupPanelHeight"), 0), height);
    }
};

TEST_F(Run, AFirstRunOnAnyScreenGivesEveryWindowItsDesignedSize)
{
    const PlacementScreen screen {QSize(1366, 768), QRect(0, 0, 1366, 740), {QRect(0, 0, 1366, 768)}};
    SetPlacementScreenOverride(&screen);
    start();
    // The main window's size is the first-run placement's; every other window has the size it was designed
    // with (or gave itself), never the 100 by 30 of a window made and never sized.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->objectName().startsWith(QLatin1String("frm")) || w == frmMain)
            continue;
        SCOPED_TRACE(qPrintable(w->objectName()));
        const QSize minimum = WindowMinimumSize(w);
        EXPECT_GE(w->width(), minimum.width());
        EXPECT_GE(w->height(), minimum.height());
        EXPECT_NE(w->size(), QSize(100, 30));
    }
    EXPECT_EQ(frmFind->size(), DesignedWindowSize(frmFind));
    EXPECT_EQ(frmDupFinder->size(), DesignedWindowSize(frmDupFinder));
    EXPECT_GE(frmFind->width(), 535);
    EXPECT_GE(frmFind->height(), 450);

    // The close stores the designed sizes, not the size of a window never made right.
    close();
    EXPECT_EQ(SettingsIni->ReadInteger(Positions, QStringLiteral("FindWidth"), 0), frmFind->width());
    EXPECT_EQ(SettingsIni->ReadInteger(Positions, QStringLiteral("FindHeight"), 0), frmFind->height());
}

TEST_F(Run, AStoredSizeBelowAWindowsMinimumIsIgnored)
{
    notFirstRun();
    SettingsIni->WriteInteger(Positions, QStringLiteral("FindWidth"), 100);
    SettingsIni->WriteInteger(Positions, QStringLiteral("FindHeight"), 30);
    SettingsIni->WriteInteger(Positions, QStringLiteral("FindLeft"), 40);
    SettingsIni->WriteInteger(Positions, QStringLiteral("FindTop"), 50);
    start();
    const QSize minimum = WindowMinimumSize(frmFind);
    EXPECT_EQ(frmFind->size(), DesignedWindowSize(frmFind));
    EXPECT_GE(frmFind->width(), minimum.width());
    EXPECT_GE(frmFind->height(), minimum.height());
    EXPECT_EQ(frmFind->pos(), QPoint(40, 50));
    frmFind->show();
    EXPECT_GE(frmFind->width(), minimum.width());
    EXPECT_GE(frmFind->height(), minimum.height());
    frmFind->close();

    // A stored size the window can take is applied as it is.
    const QSize bigger = DesignedWindowSize(frmDupFinder) + QSize(30, 20);
    close();
    DestroyProgramWindows();
    SettingsIni->WriteInteger(Positions, QStringLiteral("DupFinderWidth"), bigger.width());
    SettingsIni->WriteInteger(Positions, QStringLiteral("DupFinderHeight"), bigger.height());
    start();
    EXPECT_EQ(frmDupFinder->size(), bigger);
}

TEST_F(Run, TheGroupsPanelTakesItsStoredSizesAtTheFirstShowAndKeepsThem)
{
    notFirstRun();
    SettingsIni->WriteBool(Positions, QStringLiteral("CatalogMaximized"), false);
    SettingsIni->WriteInteger(Positions, QStringLiteral("CatalogWidth"), 1000);
    SettingsIni->WriteInteger(Positions, QStringLiteral("CatalogHeight"), 700);
    SettingsIni->WriteInteger(General, QStringLiteral("GroupPanelWidth"), 200);
    SettingsIni->WriteInteger(General, QStringLiteral("GroupPanelHeight"), 250);
    start();
    frmMain->show();
    EXPECT_TRUE(panelTakes(200, 250));
    EXPECT_GT(frmMain->ListBox->height(),
              100); // the groups list below is not collapsed

    // A close with no change by the user writes the same sizes back.
    close();
    expectStoredPanel(200, 250);

    // What the user leaves is written back.
    DestroyProgramWindows();
    start();
    frmMain->show();
    ASSERT_TRUE(panelTakes(200, 250));
    auto *split = qobject_cast<QSplitter *>(frmMain->Panel->parentWidget());
    ASSERT_NE(split, nullptr);
    QList<int> sizes = split->sizes();
    sizes[1] -= 40;
    sizes[0] += 40;
    split->setSizes(sizes);
    QList<int> groups = frmMain->SplitterGroups->sizes();
    groups[1] += 30;
    groups[0] -= 30;
    frmMain->SplitterGroups->setSizes(groups);
    close();
    expectStoredPanel(240, 220);
}

TEST_F(Run, AGroupsPanelHiddenAllRunKeepsItsStoredSizes)
{
    notFirstRun();
    SettingsIni->WriteBool(General, QStringLiteral("Groups"), false);
    SettingsIni->WriteInteger(General, QStringLiteral("GroupPanelWidth"), 200);
    SettingsIni->WriteInteger(General, QStringLiteral("GroupPanelHeight"), 250);
    start();
    frmMain->show();
    // Hidden still once the work after the show has run.
    ASSERT_TRUE(waitFor([] { return frmMain->afterShowRuns() == 1; }));
    EXPECT_TRUE(frmMain->Panel->isHidden());
    close();
    expectStoredPanel(200, 250);

    // Shown later in a run, the panel takes them then.
    DestroyProgramWindows();
    start();
    frmMain->show();
    ASSERT_TRUE(waitFor([] { return frmMain->afterShowRuns() == 1; }));
    frmMain->mGroups->setChecked(true);
    EXPECT_TRUE(panelTakes(200, 250));
    close();
}

} // namespace
