#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_table.h"
#include "support/language_table_check.h"
#include "support/test_support.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A small window with the kinds of components the blocks write.
struct SampleWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QMenuBar *bar = new QMenuBar(window.get());
    QMenu *mFile = bar->addMenu(QStringLiteral("design"));
    QAction *mOpen = mFile->addAction(QStringLiteral("design"));
    QAction *mOpenCopy = mFile->addAction(QStringLiteral("design"));
    QLabel *lblPath = new QLabel(window.get());
    QPushButton *btnGo = new QPushButton(window.get());
    QTabWidget *pager = new QTabWidget(window.get());
    QWidget *page = new QWidget;

    SampleWindow()
    {
        window->setObjectName(QStringLiteral("frmSample"));
        mFile->setObjectName(QStringLiteral("mFile"));
        mOpen->setObjectName(QStringLiteral("mOpen"));
        mOpenCopy->setObjectName(QStringLiteral("pOpen"));
        lblPath->setObjectName(QStringLiteral("lblPath"));
        btnGo->setObjectName(QStringLiteral("btnGo"));
        page->setObjectName(QStringLiteral("aopPage"));
        pager->addTab(page, QStringLiteral("design"));
    }
};

const LangRow SampleRows[] = {
    LangKey("frmSample", LangProp::Caption, "Sample", 1, "Sample window"),
    LangKey("mFile", LangProp::Caption, "Sample", 2, "File"),
    LangKey("mOpen", LangProp::Caption, "Sample", 3, "Open"),
    LangCopy("pOpen", LangProp::Caption, "mOpen"),
    LangKey("lblPath", LangProp::Caption, "Sample", 4, "Address:", "  %1 "),
    LangKey("btnGo", LangProp::Hint, "Other", 7, "Go on"),
    LangCopy("btnGo", LangProp::Caption, "btnGo", LangProp::Hint),
    LangCopy("aopPage", LangProp::Caption, "mFile"),
};

class LanguageBlocks : public ::testing::Test {
protected:
    void TearDown() override { SetLanguageIni(nullptr); }
    QTemporaryDir dir;
    QString file(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("Test%1.lng").arg(++files));
        EXPECT_TRUE(testsupport::writeAll(path, bytes));
        return path;
    }
    int files = 0;
};

TEST_F(LanguageBlocks, BlocksRunInSlotOrderWhateverOrderTheyRegister)
{
    QObject owner;
    QStringList ran;
    RegisterLanguageBlock(LanguageSlot::ColumnChooser, &owner, QStringLiteral("chooser"), [&] { ran << "chooser"; });
    RegisterLanguageBlock(LanguageSlot::TagEditor, &owner, QStringLiteral("editor"), [&] { ran << "editor"; });
    RegisterLanguageBlock(LanguageSlot::MainMenu, &owner, QStringLiteral("menu"), [&] { ran << "menu"; });
    RegisterLanguageBlock(LanguageSlot::Find, &owner, QStringLiteral("find1"), [&] { ran << "find1"; });
    RegisterLanguageBlock(LanguageSlot::Find, &owner, QStringLiteral("find2"), [&] { ran << "find2"; });
    ran.clear(); // a language may already have been applied in this process: registering ran them
    const LanguageApplyResult result = ApplyLanguage(QStringLiteral("0"));
    EXPECT_EQ(ran, (QStringList {"menu", "find1", "find2", "editor", "chooser"}));
    EXPECT_GE(result.blocksRun, 5);
    EXPECT_TRUE(result.failedBlocks.isEmpty());
    EXPECT_TRUE(LanguageEverApplied());
    EXPECT_EQ(LanguageBlockNames(LanguageSlot::Find).mid(LanguageBlockNames(LanguageSlot::Find).size() - 2),
              (QStringList {"find1", "find2"}));
}

TEST_F(LanguageBlocks, ABlockRegisteredLateRunsAtOnceAndEveryBlockReadsTheNewFile)
{
    ApplyLanguage(file("[Sample]\n1=Eins\n"));
    QObject owner;
    QString seen;
    RegisterLanguageBlock(LanguageSlot::FileNameToTag, &owner, QStringLiteral("late"),
                          [&] { seen = Lang(QStringLiteral("Sample"), 1, QStringLiteral("One")); });
    EXPECT_EQ(seen, QStringLiteral("Eins"));
    ApplyLanguage(file("[Sample]\n1=Un\n"));
    EXPECT_EQ(seen, QStringLiteral("Un"));
    ApplyLanguage(QStringLiteral("0"));
    EXPECT_EQ(seen, QStringLiteral("One"));
}

TEST_F(LanguageBlocks, ABlockOfADestroyedOwnerNeverRunsAgain)
{
    int runs = 0;
    {
        QObject owner;
        RegisterLanguageBlock(LanguageSlot::About, &owner, QStringLiteral("gone"), [&] { ++runs; });
        runs = 0;
    }
    ApplyLanguage(QStringLiteral("0"));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(LanguageBlockNames(LanguageSlot::About).contains(QStringLiteral("gone")));
}

TEST_F(LanguageBlocks, TheBracketClosesAndLaterBlocksRunAfterAFailingBlock)
{
    auto window = std::make_unique<QWidget>();
    auto *toolbar = new QWidget(window.get());
    auto *grid = new QWidget(window.get());
    auto *menu = new QWidget(window.get());
    menu->setUpdatesEnabled(false); // a component already suspended stays suspended
    SetLanguageUpdateBracket(window.get(), {toolbar, grid, menu});
    bool suspendedWhileRunning = false, laterRan = false;
    RegisterLanguageBlock(LanguageSlot::MainMenu, window.get(), QStringLiteral("looks"),
                          [&] { suspendedWhileRunning = !toolbar->updatesEnabled() && !grid->updatesEnabled(); });
    RegisterLanguageBlock(LanguageSlot::MainPopups, window.get(), QStringLiteral("throws"),
                          [] { throw std::runtime_error("broken block"); });
    RegisterLanguageBlock(LanguageSlot::Options, window.get(), QStringLiteral("later"), [&] { laterRan = true; });
    laterRan = false;

    const LanguageApplyResult result = ApplyLanguage(QStringLiteral("0"));
    EXPECT_TRUE(suspendedWhileRunning);
    EXPECT_TRUE(laterRan);
    EXPECT_TRUE(toolbar->updatesEnabled());
    EXPECT_TRUE(grid->updatesEnabled());
    EXPECT_FALSE(menu->updatesEnabled());
    ASSERT_EQ(result.failedBlocks.size(), 1);
    EXPECT_TRUE(result.failedBlocks[0].startsWith(QStringLiteral("MainPopups/throws: broken block")));
    window.reset();
    // The bracket's window is gone: applying a language touches nothing of it.
    EXPECT_TRUE(ApplyLanguage(QStringLiteral("0")).failedBlocks.isEmpty());
}

TEST_F(LanguageBlocks, TableRowsWriteKeysPatternsAndCopiesTopToBottom)
{
    SampleWindow s;
    SetLanguageIni(TLanguageIni::fromBytes("[Sample]\n2=Datei\n3=Oeffnen\n4=Adresse:\n[Other]\n7=Weiter\n"));
    EXPECT_TRUE(ApplyLanguageTable(s.window.get(), SampleRows).isEmpty());
    EXPECT_EQ(s.window->windowTitle(), QStringLiteral("Sample window"));
    EXPECT_EQ(s.mFile->title(), QStringLiteral("Datei"));
    EXPECT_EQ(s.mFile->menuAction()->text(), QStringLiteral("Datei"));
    EXPECT_EQ(s.mOpenCopy->text(), QStringLiteral("Oeffnen"));
    EXPECT_EQ(s.lblPath->text(), QStringLiteral("  Adresse: "));
    EXPECT_EQ(s.btnGo->toolTip(), QStringLiteral("Weiter"));
    EXPECT_EQ(s.btnGo->text(), QStringLiteral("Weiter"));
    EXPECT_EQ(s.pager->tabText(0), QStringLiteral("Datei"));

    const LangRow broken[] = {LangKey("mNothing", LangProp::Caption, "Sample", 1, "x"),
                              LangCopy("mOpen", LangProp::Caption, "mAbsent")};
    EXPECT_EQ(ApplyLanguageTable(s.window.get(), broken), (QStringList {"mNothing", "mAbsent"}));
    EXPECT_EQ(s.mOpen->text(), QStringLiteral("Oeffnen"));
    EXPECT_EQ(MissingLanguageTargets(s.window.get(), broken), (QStringList {"mNothing", "mAbsent"}));
}

TEST_F(LanguageBlocks, TheTableCheckPassesARegisteredTableAndCatchesAFaultyBlock)
{
    SampleWindow s;
    QObject *window = s.window.get();
    bool faulty = false;
    RegisterLanguageBlock(LanguageSlot::TrimSpaces, window, QStringLiteral("sample"), [window, &faulty] {
        ApplyLanguageTable(window, SampleRows);
        if (faulty) // a block that keeps one text of the language applied first
            window->findChild<QAction *>(QStringLiteral("pOpen"))->setText(QStringLiteral("Full stale"));
    });
    EXPECT_EQ(testsupport::checkLanguageTable(window, SampleRows, dir.path()), QStringList());
    faulty = true;
    EXPECT_FALSE(testsupport::checkLanguageTable(window, SampleRows, dir.path()).isEmpty());
}

} // namespace
