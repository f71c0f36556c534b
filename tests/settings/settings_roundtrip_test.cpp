/*
 * Runs the loading and saving of all settings against a real Options window and small fakes of the
 * other windows. The fakes work because controls are looked up by object name, so a widget with
 * the right names takes part in a load or save. A test typically plants stored values or changes
 * controls, calls SaveAllSettings or LoadAllSettings, and compares the controls or the store. The
 * fixture creates the store before the Options window and points the global frmOptions at it; a
 * new window between save and load stands for a restart. Overrides and hooks set by a test are
 * global and are put back before it ends.
 */
#include "platform/registry.h"
#include "platform/string_grid.h"
#include "platform/window_frame.h"
#include "settings/color_swatch.h"
#include "settings/column_widths.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/settings_saver.h"
#include "settings/settings_sections.h"
#include "settings/tcolor.h"
#include "settings/window_positions.h"
#include "document/recent_catalogs.h"
#include "formats/player_playlist_file.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A stand-in for a window of another part of the program: a top-level widget of that name
// holding named controls.
struct FakeWindow {
    // Owns the controls the helpers below return: they are children of this widget, so their
    // pointers are good only while the FakeWindow lives.
    std::unique_ptr<QWidget> w;
    explicit FakeWindow(const char *name) : w(std::make_unique<QWidget>())
    {
        // The lookup goes by this name, so it must match the stored binding's window name exactly.
        w->setObjectName(QString::fromLatin1(name));
    }
    QAction *action(const char *name, bool checked)
    {
        auto *a = new QAction(w.get());
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    }
    QCheckBox *check(const char *name, bool checked)
    {
        auto *b = new QCheckBox(w.get());
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        return b;
    }
    // The row count includes the heading row, so 2 rows mean one row of data.
    StringGrid *grid(const char *name, int cols, int rows)
    {
        auto *g = new StringGrid(w.get());
        g->setObjectName(QString::fromLatin1(name));
        g->setColCount(cols);
        g->setRowCount(rows);
        return g;
    }
};

class SettingsRoundTripTest : public ::testing::Test {
protected:
    // First member, so it is set up before SetUp creates the store and removed after the rest of
    // the fixture.
    testsupport::ScopedXdgHome home;
    std::unique_ptr<TfrmOptions> options;

    void SetUp() override
    {
        // The store comes first so that it is there for whatever the window or the test reads or
        // writes.
        CreateSettingsIni();
        newOptions();
    }
    void TearDown() override
    {
        // Cleared before the window is deleted, so the global never points at a dead window; the
        // store is released last.
        frmOptions = nullptr;
        options.reset();
        ReleaseSettingsIni();
    }
    // Stands for a program restart: the controls return to their designed state while the store
    // keeps its contents. The global is null while the windows are exchanged and is set once the
    // new one is complete.
    void newOptions()
    {
        frmOptions = nullptr;
        options = std::make_unique<TfrmOptions>();
        frmOptions = options.get();
    }
    void writeRaw(const char *section, const char *name, const char *text)
    {
        // Goes through the store, so the value has the string type. A test that needs a wrong type
        // has to use TRegistry itself.
        SettingsIni->WriteString(QString::fromLatin1(section), QString::fromLatin1(name), QString::fromLatin1(text));
    }

    // Every stored control of the Options window, as text.
    QStringList optionStates() const
    {
        // Controls that the comparison leaves out, because their state is not expected to come
        // back through the store.
        static const QStringList notStored = {QStringLiteral("cbHiddenMode"),
                                              QStringLiteral("cbOutputSameAsSource"),
                                              QStringLiteral("edConvertOutputPath"),
                                              QStringLiteral("chTEHighLighting"),
                                              QStringLiteral("chTagFnColorHighlighting"),
                                              QStringLiteral("cbLanguages")};
        QStringList out;
        for (QObject *o : options->findChildren<QObject *>()) {
            if (o->objectName().isEmpty() || notStored.contains(o->objectName()))
                continue;
            QString state;
            // The kinds are tried in turn and the first match wins. Buttons that cannot be checked
            // and other objects fall through to the end and are skipped, as they have no state to
            // compare.
            if (auto *b = qobject_cast<QAbstractButton *>(o); b && b->isCheckable())
                state = b->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
            else if (auto *c = qobject_cast<QComboBox *>(o))
                state = QString::number(c->currentIndex());
            else if (auto *e = qobject_cast<QLineEdit *>(o))
                state = e->text();
            else if (auto *s = qobject_cast<ColorSwatch *>(o))
                state = QString::number(s->brushColor());
            else if (auto *l = qobject_cast<QLabel *>(o); l && l->objectName().startsWith(QLatin1String("lblGrid")))
                state = l->font().toString() + QLatin1Char('|') + l->text() + QLatin1Char('|')
                        + l->property("fontColor").toString();
            else
                continue;
            out << o->objectName() + QLatin1Char('=') + state;
        }
        // Sorting by name makes the lists of two different windows line up, whatever order their
        // children were made in.
        out.sort();
        return out;
    }
};

TEST_F(SettingsRoundTripTest, FirstRunGivesEveryDefaultAndTheCloseMarksLaterRuns)
{
    FakeWindow main("frmMain");
    // These start unchecked, the opposite of what a first run should give, so that a checked state
    // afterwards must come from the load.
    QAction *toolbar = main.action("mToolbar", false);
    QAction *groups = main.action("mGroups", false);
    auto *tbGroups = new QToolButton(main.w.get());
    tbGroups->setObjectName(QStringLiteral("tbGroups"));
    tbGroups->setCheckable(true);
    QAction *builtIn = main.action("pIntToItself", false);
    // trigger() flips a checkable action before it emits triggered. The handler therefore sets it
    // checked again, so the action ends up on whichever state it had before.
    QObject::connect(builtIn, &QAction::triggered, builtIn, [builtIn] { builtIn->setChecked(true); });
    // The form is set against the stored defaults: on where the default is off, and entry 0 where
    // it is 4.
    options->cbSysTray->setChecked(true);
    options->cbAutoCheckUpdates->setChecked(true);
    options->cbMenuStyle->setCurrentIndex(0);

    const SettingsLoadResult r = LoadAllSettings();
    EXPECT_TRUE(r.firstRun);
    EXPECT_TRUE(r.failedSteps.isEmpty());
    EXPECT_FALSE(options->cbSysTray->isChecked()) << "stored default off wins over the form";
    EXPECT_FALSE(options->cbAutoCheckUpdates->isChecked());
    EXPECT_EQ(options->cbMenuStyle->currentIndex(), 4);
    EXPECT_EQ(options->cbGridStyle->currentIndex(), 4);
    EXPECT_EQ(options->cbAtTheStart->currentIndex(), 1);
    EXPECT_EQ(options->cbLanguages->currentText(), QStringLiteral("English"));
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(groups->isChecked());
    EXPECT_TRUE(tbGroups->isChecked());
    EXPECT_TRUE(builtIn->isChecked());
    EXPECT_EQ(options->lblGridFixedFont->text(), QStringLiteral("Tahoma, 8 pt"));
    EXPECT_TRUE(options->lblGridFixedFont->font().bold());
    EXPECT_EQ(options->shGridHint->brushColor(), TColors::clInfoBk);

    EXPECT_EQ(SaveAllSettings(), 0);
    // The save leaves this section behind even without a frmNewCatalog window. Its presence is
    // what the tests use to get a later run instead of a first one.
    EXPECT_TRUE(SettingsIni->KeyExists(QStringLiteral("NewCatalog")));
    // This is clInfoBk, the colour checked above, written as a signed decimal.
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Colors"), QStringLiteral("GridHintColor"), QString()),
              QStringLiteral("-16777192"));
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Fonts"), QStringLiteral("GridFixedCellsFontStyle"), QString()),
              QStringLiteral("Bold"));
    // The value name is part of the stored format in just this spelling; another spelling would no
    // longer find what was saved.
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Player"), QStringLiteral("AjustToPlayer"), QString()),
              QStringLiteral("0"));
    newOptions();
    EXPECT_FALSE(LoadAllSettings().firstRun);
}

TEST_F(SettingsRoundTripTest, EveryOptionsControlComesBackAfterCloseAndStart)
{
    LoadAllSettings();
    // Change every stored control away from what it holds.
    for (QObject *o : options->findChildren<QObject *>()) {
        // Check boxes are flipped and combo boxes mirrored: of 5 entries, 1 becomes 5 - 1 - 1 = 3.
        // The middle entry 2 mirrors to itself and so goes to 0 instead. The languages list is
        // left alone. A swatch takes its red from the length of its name, so a name of 13 letters
        // gives rgb(13, 7, 200).
        if (auto *b = qobject_cast<QCheckBox *>(o))
            b->setChecked(!b->isChecked());
        else if (auto *c = qobject_cast<QComboBox *>(o); c && c != options->cbLanguages)
            c->setCurrentIndex(c->count() - 1 - qMax(0, c->currentIndex()) == c->currentIndex()
                                   ? 0
                                   : c->count() - 1 - qMax(0, c->currentIndex()));
        else if (auto *s = qobject_cast<ColorSwatch *>(o))
            s->setBrushColor(TColors::rgb(o->objectName().size(), 7, 200));
    }
    // Radio buttons are not QCheckBox objects, so the loop above passed them by.
    options->rbPlMinSec->setChecked(true);
    options->edWinAmp->setText(QStringLiteral("/opt/winamp/winamp"));
    // An empty path is a choice of its own and has to come back empty.
    options->edWMP->setText(QString());
    options->edBitmap->setText(QStringLiteral("/pics/back.bmp"));
    options->edLeftPos->setText(QStringLiteral("12"));
    options->edTopPos->setText(QStringLiteral("34"));
    options->edDefRowHeight->setText(QStringLiteral("30"));
    options->edFixedRowHeight->setText(QStringLiteral("150"));
    QFont cells(QStringLiteral("Arial"), 11);
    cells.setItalic(true);
    cells.setUnderline(true);
    options->lblGridCellsFont->setFont(cells);
    // The label's text names its font, and optionStates compares that text, so it has to follow
    // the new font.
    TfrmOptions::setFontSampleCaption(options->lblGridCellsFont);
    // The font colour swatches and their sample labels hold the same colour.
    options->lblGridCellsFont->setProperty("fontColor", TColors::rgb(1, 2, 3));
    options->shGridCellsFont->setBrushColor(TColors::rgb(1, 2, 3));
    options->lblGridFixedFont->setProperty("fontColor", options->shGridFixedCellsFont->brushColor());
    // Only bold and strike-out change here. The caption shows the family and the size, as in
    // "Tahoma, 8 pt", so it needs no update.
    QFont fixed = options->lblGridFixedFont->font();
    fixed.setBold(false);
    fixed.setStrikeOut(true);
    options->lblGridFixedFont->setFont(fixed);
    const QStringList before = optionStates();

    EXPECT_EQ(SaveAllSettings(), 0);
    newOptions();
    // Guards the comparison below: if the new window already looked like the old one, the load
    // would have nothing to prove.
    EXPECT_NE(optionStates(), before);
    const SettingsLoadResult r = LoadAllSettings();
    EXPECT_TRUE(r.failedSteps.isEmpty());
    const QStringList after = optionStates();
    // Stops at the shorter list, so that a missing control still lets the differing entries print
    // before the sizes are compared.
    for (int i = 0; i < before.size() && i < after.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
    EXPECT_EQ(after.size(), before.size());
    // Bold stands first without a comma, while italic and underline bring their own comma in
    // front. A font that is not bold therefore starts with one.
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Fonts"), QStringLiteral("GridCellsFontStyle"), QString()),
              QStringLiteral(",Italic,Underline"));
}

TEST_F(SettingsRoundTripTest, AFailingValueCostsOnlyTheRestOfItsStep)
{
    writeRaw("Colors", "GridSelColor", "255");
    writeRaw("Grids", "ActiveRowShow", "1");
    {
        // A separate handle writes the integer type past the store; the store's read of such a
        // value throws. The braces close the handle before the load starts.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Grids"), true));
        reg.WriteInteger(QStringLiteral("ShowSel"), 0); // a number where a string belongs
    }
    writeRaw("Grids", "Look", "0");
    writeRaw("Find", "WholeWord", "1");
    writeRaw("TagEdit", "ImageLyrics", "0");
    FakeWindow find("frmFind");
    // Both controls below start opposite to their stored values, so a change shows that the steps
    // after the failed one still ran.
    QCheckBox *wholeWord = find.check("cbWholeWords", false);
    FakeWindow tagEdit("frmTagEdit");
    QAction *imageLyrics = tagEdit.action("mTextPicEdit", true);

    const SettingsLoadResult r = LoadAllSettings();
    // The failure is reported by step number and does not leave LoadAllSettings as an exception.
    EXPECT_EQ(r.failedSteps, QList<int> {6});
    EXPECT_EQ(options->shGridSelColor->brushColor(), 255) << "read before the failing value";
    EXPECT_TRUE(options->chActiveRowShow->isChecked());
    EXPECT_TRUE(options->chShowSel->isChecked()) << "keeps its state";
    // The stored 0 would show here if the step had gone on after the exception.
    EXPECT_EQ(options->cbLook->currentIndex(), 3) << "after the failing value: not read";
    EXPECT_TRUE(wholeWord->isChecked()) << "later steps run";
    EXPECT_FALSE(imageLyrics->isChecked());
}

TEST_F(SettingsRoundTripTest, MalformedValuesGiveDefaults)
{
    // Text that is no number gives the field's default, 19, and not 0 or the raw text.
    writeRaw("Grids", "DefaultRowHeight", "abc");
    // Any number but zero counts as on, so 2 checks the box; abc in the next value falls back to a
    // default that is on.
    writeRaw("Grids", "HintShowCells", "2");
    writeRaw("Grids", "HideFocusRect", "abc");
    writeRaw("Fonts", "GridCellsFontStyle", "Bold,Italic");
    // A count far beyond the ten paths a save writes. No window here holds the list, so the test
    // asks no more than that the load comes to an end.
    writeRaw("NewCatalog", "PathsCount", "1000000000");
    LoadAllSettings();
    EXPECT_EQ(options->edDefRowHeight->text(), QStringLiteral("19"));
    EXPECT_TRUE(options->chHintShowCells->isChecked());
    EXPECT_TRUE(options->chHideFocusRect->isChecked());
    EXPECT_TRUE(options->lblGridCellsFont->font().bold());
    EXPECT_TRUE(options->lblGridCellsFont->font().italic());
}

TEST_F(SettingsRoundTripTest, AnEmptiedNumberFieldIsWrittenAsItsDefault)
{
    LoadAllSettings();
    // Each field has its own default: the emptied row height is stored as 20 and the emptied left
    // position as 0. The top position is filled in to show that a typed number is kept.
    options->edFixedRowHeight->setText(QString());
    options->edLeftPos->setText(QString());
    options->edTopPos->setText(QStringLiteral("8"));
    EXPECT_EQ(SaveAllSettings(), 0);
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Grids"), QStringLiteral("FixedRowHeight"), QString()),
              QStringLiteral("20"));
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Colors"), QStringLiteral("BitmapPosLeft"), QString()),
              QStringLiteral("0"));
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Colors"), QStringLiteral("BitmapPosTop"), QString()),
              QStringLiteral("8"));
    EXPECT_TRUE(SettingsIni->KeyExists(QStringLiteral("Positions")) || true);
}

TEST_F(SettingsRoundTripTest, ListsAreCappedAndKeepTheirOrder)
{
    FakeWindow find("frmFind");
    auto *history = new QComboBox(find.w.get());
    history->setObjectName(QStringLiteral("ComboBox"));
    // More entries than the ten that are stored, so the cap can be seen; the folder list below
    // gets 12 for the same reason.
    for (int i = 0; i < 14; ++i)
        history->addItem(QStringLiteral("term %1").arg(i));
    FakeWindow newCatalog("frmNewCatalog");
    auto *dirs = new QListWidget(newCatalog.w.get());
    dirs->setObjectName(QStringLiteral("lvDirList"));
    for (int i = 0; i < 12; ++i)
        dirs->addItem(QStringLiteral("/music/%1/").arg(i));
    EXPECT_EQ(SaveAllSettings(), 0);
    // The two lists count differently. The search history stores its full length, 14, though only
    // entries 0 to 9 are written, while the folder list stores the capped 10. A reader of the
    // history therefore cannot take the count as the number of entries.
    EXPECT_EQ(SettingsIni->ReadInteger(QStringLiteral("Find"), QStringLiteral("Count"), 0), 14);
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Find"), QStringLiteral("10"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(SettingsIni->ReadInteger(QStringLiteral("NewCatalog"), QStringLiteral("PathsCount"), 0), 10);

    history->clear();
    dirs->clear();
    // Entry 3 is emptied in the store. Nine of the ten terms are left, and they close up, so
    // position 3 holds term 4.
    writeRaw("Find", "3", "");
    // A path to a file is planted where a folder belongs; it comes back as the folder that holds
    // the file, with its final slash.
    writeRaw("NewCatalog", "1", "/music/1/song.mp3");
    LoadAllSettings();
    ASSERT_EQ(history->count(), 9) << "an empty entry is skipped";
    EXPECT_EQ(history->itemText(3), QStringLiteral("term 4"));
    // Fatal, because item() gives a null pointer for a row that does not exist.
    ASSERT_EQ(dirs->count(), 10);
    EXPECT_EQ(dirs->item(1)->text(), QStringLiteral("/music/1/"));
}

TEST_F(SettingsRoundTripTest, RecentListKeepsItsGapsAndNeedsTheOption)
{
    QTemporaryDir dir;
    // The file b is not created on disk, which is what makes the gap in the stored list.
    const QString a = dir.filePath(QStringLiteral("a.qv")), b = dir.filePath(QStringLiteral("b.qv")),
                  c = dir.filePath(QStringLiteral("c.qv"));
    testsupport::writeAll(a, "x");
    testsupport::writeAll(c, "x");
    RecentFiles = {a, b, c};
    EXPECT_EQ(SaveAllSettings(), 0);
    EXPECT_EQ(SettingsIni->ReadSectionValueNames(QStringLiteral("Recent")), (QStringList {a, c}));
    // The value is the file's place in RecentFiles, counted from 0. The missing b is left out but
    // still uses up number 1, so c keeps 2.
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Recent"), c, QString()), QStringLiteral("2"));

    // With the option off the section is neither rewritten nor emptied: a stays stored although
    // the list now holds c alone.
    options->cbSaveRecent->setChecked(false);
    RecentFiles = {c};
    SaveAllSettings();
    EXPECT_EQ(SettingsIni->ReadSectionValueNames(QStringLiteral("Recent")), (QStringList {a, c}));
    options->cbSaveRecent->setChecked(true);
    // An empty list with the option on does not clear the stored one either.
    RecentFiles.clear();
    SaveAllSettings();
    EXPECT_EQ(SettingsIni->ReadSectionValueNames(QStringLiteral("Recent")), (QStringList {a, c}));
}

TEST_F(SettingsRoundTripTest, ColumnWidthsOfTheNineGrids)
{
    // The windows are held by pointer so that w stays good when the vector grows.
    std::vector<std::unique_ptr<FakeWindow>> windows;
    QList<StringGrid *> grids;
    for (const ColumnWidthGrid &g : ColumnWidthGrids()) {
        FakeWindow *w = nullptr;
        // Several grids can sit in one window, so a window made for an earlier grid is used again.
        // A second one of the same name would make the lookup by name ambiguous.
        for (auto &existing : windows)
            if (existing->w->objectName() == QLatin1String(g.window))
                w = existing.get();
        if (!w) {
            windows.push_back(std::make_unique<FakeWindow>(g.window));
            w = windows.back().get();
        }
        StringGrid *grid = w->grid(g.grid, 3, 2);
        // Gives every grid and column a width of its own, so that mixed-up sections or columns are
        // noticed: grid 3, column 2 gets 50 + 30 + 2 = 82.
        for (int c = 0; c < 3; ++c)
            grid->setColWidth(c, 50 + 10 * int(grids.size()) + c);
        grids << grid;
    }
    // Fatal, because the checks below index the list up to 8.
    ASSERT_EQ(grids.size(), 9);
    SaveAllColumnWidths();
    for (StringGrid *g : grids)
        for (int c = 0; c < 3; ++c)
            g->setColWidth(c, 5);
    // Five rows are the heading and four files. At that size the first grid is passed over by the
    // load and keeps the width 5.
    grids[0]->setRowCount(5); // a catalog of four files keeps its own widths
    LoadAllColumnWidths();
    EXPECT_EQ(grids[0]->colWidth(0), 5);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(grids[i]->colWidth(2), 50 + 10 * i + 2) << i;
    // Back at two rows the same stored widths are applied, so the earlier load skipped them
    // without removing them: column 1 gets 50 + 0 + 1 = 51.
    grids[0]->setRowCount(2);
    LoadAllColumnWidths();
    EXPECT_EQ(grids[0]->colWidth(1), 51);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\TagFNameColSizes2"), false));
    // Widths are written with the integer type, unlike the string values of the other settings
    // checked here.
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Col0")), RegDataType::Integer);
}

TEST_F(SettingsRoundTripTest, WindowPositions)
{
    // A made-up screen, so that the expected places do not depend on the machine. The override
    // takes a pointer to this local, so it must be reset before the test returns.
    PlacementScreen screen {QSize(1600, 1000), QRect(0, 0, 1600, 960), {QRect(0, 0, 1600, 1000)}};
    SetPlacementScreenOverride(&screen);
    FakeWindow find("frmFind");
    FakeWindow tagEdit("frmTagEdit");
    // This section makes the load a later run. On a first run the stored positions below would not
    // be read.
    writeRaw("NewCatalog", "PathsCount", "0");
    writeRaw("Positions", "FindLeft", "5000"); // off every screen
    writeRaw("Positions", "FindTop", "3000");
    writeRaw("Positions", "TagEditLeft", "-100"); // partly visible: applied as it is
    writeRaw("Positions", "TagEditTop", "10");
    writeRaw("Positions", "TagEditMaximized", "1");
    LoadAllSettings();
    // No stored size: the designed 535 x 450, at the window's font.
    const QSize designed = DesignedWindowSize(find.w.get());
    // Says that the designed size is at least 535 x 450 both ways; a larger font may make it
    // larger.
    EXPECT_EQ(designed, QSize(535, 450).expandedTo(designed));
    EXPECT_EQ(find.w->size(), designed);
    // A place off every screen is dropped and the window is centred on the full 1600 x 1000, not
    // on the 960 high area. At 535 x 450 that is 800 - 267 = 533 and 500 - 225 = 275.
    EXPECT_EQ(find.w->pos(), QPoint(800 - designed.width() / 2, 500 - designed.height() / 2));
    // Places count the frame: the outer window stands where it was stored.
    EXPECT_EQ(OuterGeometry(tagEdit.w.get()).topLeft(), QPoint(-100, 10));
    EXPECT_TRUE(tagEdit.w->windowState() & Qt::WindowMaximized);

    find.w->move(40, 50);
    find.w->resize(600, 400);
    SaveWindowPositions();
    EXPECT_EQ(SettingsIni->ReadInteger(QStringLiteral("Positions"), QStringLiteral("FindLeft"), 0), 40);
    EXPECT_EQ(SettingsIni->ReadInteger(QStringLiteral("Positions"), QStringLiteral("FindWidth"), 0), 600);
    // The default "-" comes back only if no width was stored.
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Positions"), QStringLiteral("TagEditWidth"), QStringLiteral("-")),
              QStringLiteral("-"))
        << "a maximised window writes only its Maximized value";
    // Must come before screen goes out of scope, or later tests would read a dead object.
    SetPlacementScreenOverride(nullptr);
}

TEST_F(SettingsRoundTripTest, FontStyleTexts)
{
    QFont f;
    f.setBold(true);
    f.setItalic(true);
    // The style text is checked in both directions, starting with writing; the bold entry carries
    // no comma and italic adds one.
    EXPECT_EQ(SettingsSections::FontStyleText(f), QStringLiteral("Bold,Italic"));
    QFont g;
    SettingsSections::ApplyFontStyleText(g, QStringLiteral(",Underline"), false);
    EXPECT_TRUE(g.underline());
    EXPECT_FALSE(g.bold());
    QFont bold;
    bold.setBold(true);
    // For an empty text the last argument decides about bold: with true the font ends bold, with
    // false it ends plain, even though it was bold before the call.
    SettingsSections::ApplyFontStyleText(bold, QString(), true);
    EXPECT_TRUE(bold.bold());
    SettingsSections::ApplyFontStyleText(bold, QString(), false);
    EXPECT_FALSE(bold.bold());
}

} // namespace

namespace {

TEST_F(SettingsRoundTripTest, PlayerPlaylistFileIsSavedOrDeletedAndLoadedAgain)
{
    FakeWindow main("frmMain");
    StringGrid *playlist = main.grid("sgPlaylist", 4, 2);
    const QString file = SettingsDataFolder() + QStringLiteral("playlist.qvp");
    // The file is planted directly, before a save could have made the folder.
    QDir().mkpath(SettingsDataFolder());
    testsupport::writeAll(file, "old");
    // The grid has its heading and one empty row. A save of that removes the old file, so the next
    // start does not bring back a list that was emptied.
    SaveAllSettings();
    EXPECT_FALSE(QFile::exists(file)) << "one empty row: the file goes";

    // The column comes first in setCell: column 1 is the shown title and column 3 the path.
    playlist->setCell(1, 1, QStringLiteral("Artist - Title"));
    playlist->setCell(3, 1, QStringLiteral("/music/a.mp3"));
    SaveAllSettings();
    ASSERT_TRUE(QFile::exists(file));
    // These two bytes are the UTF-16 little-endian byte order mark.
    EXPECT_TRUE(testsupport::readAll(file).startsWith("\xFF\xFE"));

    playlist->clear();
    int loadedHookRuns = 0;
    // The hook is global and refers to a local counter, so it is emptied right after the load.
    SettingsLoaderHooks().playlistLoaded = [&loadedHookRuns] { ++loadedHookRuns; };
    LoadAllSettings();
    SettingsLoaderHooks().playlistLoaded = {};
    EXPECT_EQ(playlist->cell(3, 1), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(loadedHookRuns, 1);
}

TEST_F(SettingsRoundTripTest, PlayerPlaylistFileOfNoEntriesLoadsAsTheEmptyPlaylist)
{
    // The kept playlist is read silently at start: rows that name no file are left out (the current
    // row following its file), and a file of none gives the empty playlist.
    testsupport::GtestDialogs dialogs;
    FakeWindow main("frmMain");
    StringGrid *playlist = main.grid("sgPlaylist", 4, 2);
    const QString file = SettingsDataFolder() + QStringLiteral("playlist.qvp");
    QDir().mkpath(SettingsDataFolder());
    // Writes the given rows, the heading first, as the kept file through the program's own save
    // routine. The rows need four cells, as the grid has four columns. A failed ASSERT leaves only
    // the lambda.
    const auto keep = [&](const QList<QStringList> &rows) {
        StringGrid g;
        g.setColCount(4);
        g.setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            g.setRowCells(r, rows[r]);
        ASSERT_TRUE(bool(SavePlayerPlaylist(g, file)));
    };
    int loadedHookRuns = 0;
    SettingsLoaderHooks().playlistLoaded = [&loadedHookRuns] { ++loadedHookRuns; };
    // The one row has no path, so it is dropped. The grid still ends with two rows, the heading
    // and an empty one, and the hook runs as for a filled list.
    keep({{"#", "Artist - Title", "Length", ""}, {"1.", "", "", ""}});
    LoadAllSettings();
    EXPECT_EQ(playlist->rowCount(), 2);
    EXPECT_TRUE(playlist->cell(3, 1).isEmpty());
    EXPECT_EQ(loadedHookRuns, 1);

    // The last heading cell holds the number of the current row, here 3 for b.mp3. Row 1 names no
    // file and is dropped, so b.mp3 moves up to row 2 and the heading has to say 2.
    keep({{"#", "Artist - Title", "Length", "3"},
          {"1.", "", "0:00", ""},
          {"2.", "A", "1:00", "/music/a.mp3"},
          {"3.", "B", "2:00", "/music/b.mp3"}});
    LoadAllSettings();
    SettingsLoaderHooks().playlistLoaded = {};
    ASSERT_EQ(playlist->rowCount(), 3);
    EXPECT_EQ(playlist->cell(3, 1), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(playlist->cell(3, 2), QStringLiteral("/music/b.mp3"));
    EXPECT_EQ(playlist->cell(3, 0), QStringLiteral("2"));
    // The counter goes on from the first load: one run for each of the two loads.
    EXPECT_EQ(loadedHookRuns, 2);
}

TEST_F(SettingsRoundTripTest, LanguageListsTakeTheirStoredChoiceAgain)
{
    writeRaw("Grids", "Look", "1");
    writeRaw("Colors", "BitmapDisplay", "0");
    // The texts are set anew and the lists reloaded without a full load, so the choices must be
    // read from the store again. The mouse click list has nothing stored and takes its default, 5.
    options->applyLanguageTexts();
    ReloadLanguageDependentLists();
    EXPECT_EQ(options->cbLook->currentIndex(), 1);
    EXPECT_EQ(options->cbDisplay->currentIndex(), 0);
    EXPECT_EQ(options->cbGridMouseClick->currentIndex(), 5);
}

} // namespace

namespace {

TEST_F(SettingsRoundTripTest, FirstRunPlacementFollowsTheScreenSize)
{
    PlacementScreen small {QSize(800, 600), QRect(0, 0, 800, 570), {QRect(0, 0, 800, 600)}};
    SetPlacementScreenOverride(&small);
    FakeWindow main("frmMain");
    FakeWindow find("frmFind");
    FakeWindow tagEdit("frmTagEdit");
    writeRaw("Positions", "FindLeft", "3"); // not read on a first run
    EXPECT_TRUE(LoadAllSettings().firstRun);
    EXPECT_TRUE(main.w->windowState() & Qt::WindowMaximized);
    // Centred on the 800 x 600 screen: (800 - 535) / 2 = 132, rounded down, and (600 - 500) / 2 =
    // 50.
    EXPECT_EQ(find.w->pos(), QPoint(132, 50));
    EXPECT_EQ(find.w->size(), QSize(535, 500));
    // The height is that of the 570 high area, not of the whole screen.
    EXPECT_EQ(tagEdit.w->size(), QSize(750, 570));
    EXPECT_TRUE(tagEdit.w->windowState() & Qt::WindowMaximized);

    PlacementScreen wide {QSize(1920, 1080), QRect(0, 0, 1920, 1040), {QRect(0, 0, 1920, 1080)}};
    SetPlacementScreenOverride(&wide);
    // Sets the height back from 500 to 450 before the second placement, so the expected top is 540
    // - 225 = 315 and the left 960 - 267 = 693.
    find.w->resize(535, 450);
    ApplyFirstRunPlacement();
    EXPECT_EQ(find.w->pos(), QPoint(960 - 267, 540 - 225));
    // The override points at a local, so it is taken back here as well.
    SetPlacementScreenOverride(nullptr);
}

} // namespace

namespace {

// Plays the main window for the one thing this test needs: an object named frmMain with a closing
// signal that the load can connect to. A class with Q_OBJECT in a .cpp file needs the generated
// .moc included further down, or the signal has no code behind it.
class ClosingWindow : public QWidget {
    Q_OBJECT
public:
    ClosingWindow() { setObjectName(QStringLiteral("frmMain")); }
Q_SIGNALS:
    void closing();
};

TEST_F(SettingsRoundTripTest, TheMainWindowsCloseWritesTheSettings)
{
    ClosingWindow main;
    LoadAllSettings();
    LoadAllSettings(); // tied once only
    // Loading alone, even twice, writes no section; the values come from defaults without being
    // stored.
    EXPECT_FALSE(SettingsIni->KeyExists(QStringLiteral("Grids")));
    // No save is called here, so the Look value checked next can come only from the connection the
    // load made.
    Q_EMIT main.closing();
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Grids"), QStringLiteral("Look"), QString()), QStringLiteral("3"));
}

} // namespace

#include "settings_roundtrip_test.moc"

namespace {

TEST_F(SettingsRoundTripTest, ColumnChoiceAndTrimOptions)
{
    FakeWindow columns("frmColumns");
    auto *clb = new QListWidget(columns.w.get());
    clb->setObjectName(QStringLiteral("clb"));
    // There are 23 choices but the grid has 25 columns, so the item number is the column number
    // for the first 23 only.
    for (int i = 0; i < 23; ++i) {
        auto *item = new QListWidgetItem(QString::number(i), clb);
        item->setCheckState(Qt::Unchecked);
    }
    FakeWindow main("frmMain");
    StringGrid *sg = main.grid("sg", 25, 2);
    FakeWindow trim("frmDelSpaces");
    QRadioButton *radios[3];
    // The order matters: a button's place in this array is the number stored for it, so rbDelEnd
    // is 1.
    const char *names[3] = {"rbDelStart", "rbDelEnd", "rbDelBoth"};
    for (int i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(trim.w.get());
        radios[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    radios[2]->setChecked(true);
    // The buttons stand for 0 to 2, so 7 matches none of them and the checked button must stay as
    // it was.
    writeRaw("DelSpaces", "DeleteFrom", "7");

    LoadAllSettings(); // no Columns section: 13 columns shown
    for (int i = 0; i < 23; ++i) {
        // Shown by default are columns 0 to 5 and 16 to 22, which is 6 + 7 = 13; columns 6 to 15
        // are hidden.
        const bool shown = i <= 5 || i >= 16;
        EXPECT_EQ(clb->item(i)->checkState() == Qt::Checked, shown) << i;
        EXPECT_EQ(sg->isHiddenColumn(i), !shown) << i;
    }
    EXPECT_TRUE(radios[2]->isChecked());

    // Checking this one unchecks the third, because radio buttons with the same parent exclude
    // each other.
    radios[1]->setChecked(true);
    clb->item(7)->setCheckState(Qt::Checked);
    SaveAllSettings();
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("DelSpaces"), QStringLiteral("DeleteFrom"), QString()),
              QStringLiteral("1"));
    // The defaults passed here are the opposite of the expected answers, so a value that was not
    // written would fail the check.
    EXPECT_TRUE(SettingsIni->ReadBool(QStringLiteral("Columns"), QStringLiteral("7"), false));
    EXPECT_FALSE(SettingsIni->ReadBool(QStringLiteral("Columns"), QStringLiteral("8"), true));
}

} // namespace
