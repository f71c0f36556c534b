// The appearance routes from the Options window to the twelve grids: the start-up copy, the grid
// option handlers, the swatches and fonts, the grid styles and the program styles.

#include "platform/grid_appearance.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/color_swatch.h"
#include "settings/grid_appearance_routing.h"
#include "settings/grid_style.h"
#include "settings/options_window.h"
#include "settings/program_style.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/settings_saver.h"
#include "settings/settings_sections.h"
#include "settings/tcolor.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace R = GridAppearanceRouting;
using V = GridAppearanceValues;

namespace {

// Twelve grids with their appearance objects, standing in for the program's windows.
struct Grids {
    StringGrid grids[AgCount];
    AppearanceTargets t;
    Grids()
    {
        // The position in the array is the Ag constant of the grid, and the tests name grids by
        // that number throughout.
        for (int i = 0; i < AgCount; ++i)
            t.grids[i] = GridAppearance::of(&grids[i]);
    }
    const V &v(int i) const { return t.grids[i]->values(); }
    // The grids whose value passes the test.
    std::set<int> where(const std::function<bool(const V &)> &test) const
    {
        // Returns the exact set, so a comparison fails for a grid that was missed and equally for
        // one that should not have been reached.
        std::set<int> s;
        for (int i = 0; i < AgCount; ++i)
            if (test(v(i)))
                s.insert(i);
        return s;
    }
};

// Both ends belong to the range, and the numbers in without are then taken out.
std::set<int> range(int first, int last, std::initializer_list<int> without = {})
{
    std::set<int> s;
    for (int i = first; i <= last; ++i)
        s.insert(i);
    for (int i : without)
        s.erase(i);
    return s;
}

// The groups are runs of neighbouring Ag constants, so a constant added or moved inside a run
// changes what these sets expect.
const std::set<int> OptionGrids = range(AgCatalog, AgDupFinder);
const std::set<int> OptionGridsAndPlaylist = range(AgCatalog, AgPlaylist);
const std::set<int> BandedGrids = range(AgCatalog, AgReplace);
const std::set<int> TypingGrids = range(AgCatalog, AgReplace, {AgFind});

// Turns the program's colour numbers, system colours such as StyleButtonFace included, into the
// QColor that the grids and palettes hold.
QColor q(qint32 c)
{
    return TColors::toQColor(c);
}

// The sample label is where the Options window keeps a chosen font. Colour and charset travel as
// dynamic properties, since a QFont carries neither.
void setSampleFont(QLabel *label, const QString &family, int size, qint32 color, int charset)
{
    QFont f(family);
    f.setPointSize(size);
    label->setFont(f);
    label->setProperty("fontColor", color);
    label->setProperty("charset", charset);
}

// Each test gets a new Options window and twelve untouched grids, so the sets below start from the
// default values.
class GridAppearanceTest : public ::testing::Test {
protected:
    TfrmOptions o;
    Grids g;
};

} // namespace

TEST_F(GridAppearanceTest, ApplyGridSettingsReachesEachGridAsRouted)
{
    setSampleFont(o.lblGridCellsFont, QStringLiteral("Cells Face"), 11, TColors::rgb(1, 2, 3), 204);
    setSampleFont(o.lblGridFixedFont, QStringLiteral("Fixed Face"), 13, TColors::rgb(4, 5, 6), 161);
    // Each swatch gets a colour of its own, so one that lands in the wrong property or is swapped
    // with another shows up in its case.
    const struct {
        ColorSwatch *swatch;
        qint32 color;
    } swatches[] = {{o.shGridSelColor, 0x010101}, {o.shGridSelColorTo, 0x020202}, {o.shGridBackground, 0x030303},
                    {o.shGridAcRow, 0x040404},    {o.shGridSelText, 0x050505},    {o.shGridHint, 0x060606},
                    {o.shGridLine, 0x070707},     {o.shBandsPrimary, 0x080808},   {o.shBandsSecondary, 0x090909}};
    for (const auto &s : swatches)
        s.swatch->setBrushColor(s.color);
    // The list positions stand for the values checked below: 0 for bdFixed, bcAll and
    // heFirstLastColumn, 2 for ssVertical, 3 for shHorizontal and 1 for glListView.
    o.cbDisplay->setCurrentIndex(0);
    o.cbCells->setCurrentIndex(0);
    o.cbScrollBars->setCurrentIndex(2);
    o.cbHomeEndKeyNav->setCurrentIndex(0);
    o.cbScrollHints->setCurrentIndex(3);
    o.cbLook->setCurrentIndex(1);

    // One call copies everything set above; none of the single handlers is needed for it.
    R::ApplyGridSettings(o, g.t);

    // The charset of the cells font has its own case because its range ends at AgCatalogCopy,
    // while the font and its colour end at AgPlaylist. For the fixed font all three go together.
    const struct {
        const char *what;
        std::function<bool(const V &)> test;
        std::set<int> grids;
    } cases[] = {
        {"cells font",
         [](const V &v) {
             return v.font.family() == QLatin1String("Cells Face") && v.font.pointSize() == 11
                    && v.fontColor == q(TColors::rgb(1, 2, 3));
         },
         OptionGridsAndPlaylist},
        {"cells charset", [](const V &v) { return v.fontCharset == 204; }, range(AgCatalog, AgCatalogCopy)},
        {"fixed font",
         [](const V &v) {
             return v.fixedFont.family() == QLatin1String("Fixed Face") && v.fixedFontColor == q(TColors::rgb(4, 5, 6))
                    && v.fixedFontCharset == 161;
         },
         OptionGridsAndPlaylist},
        {"selection", [](const V &v) { return v.selectionColor == q(0x010101); }, OptionGrids},
        {"selection to", [](const V &v) { return v.selectionColorTo == q(0x020202); }, OptionGrids},
        {"background", [](const V &v) { return v.color == q(0x030303); }, OptionGridsAndPlaylist},
        {"active row", [](const V &v) { return v.activeRowColor == q(0x040404); }, OptionGrids},
        {"selection text", [](const V &v) { return v.selectionTextColor == q(0x050505); }, OptionGridsAndPlaylist},
        {"hint", [](const V &v) { return v.hintColor == q(0x060606); }, OptionGrids},
        {"grid line", [](const V &v) { return v.gridLineColor == q(0x070707); }, OptionGrids},
        {"bands", [](const V &v) { return v.bandsPrimaryColor == q(0x080808) && v.bandsSecondaryColor == q(0x090909); },
         BandedGrids},
        {"display", [](const V &v) { return v.backgroundDisplay == V::bdFixed; }, OptionGrids},
        {"cells", [](const V &v) { return v.backgroundCells == V::bcAll; }, OptionGrids},
        {"scroll bars", [](const V &v) { return v.scrollBars == V::ssVertical; }, OptionGrids},
        {"home and end", [](const V &v) { return v.homeEndKey == V::heFirstLastColumn; }, OptionGrids},
        {"scroll hints", [](const V &v) { return v.scrollHints == V::shHorizontal; }, OptionGrids},
        {"look", [](const V &v) { return v.look == V::glListView; }, OptionGrids},
    };
    for (const auto &c : cases)
        EXPECT_EQ(g.where(c.test), c.grids) << c.what;
    // Check boxes, picture and row heights are not part of the start-up copy.
    EXPECT_TRUE(g.where([](const V &v) { return v.bandsActive; }).empty());
}

// The boxes are switched on one after another on the same grids. That works because each case
// looks only at its own property, which is off in the beginning.
TEST_F(GridAppearanceTest, CheckBoxHandlersReachTheirGroups)
{
    const struct {
        QCheckBox *box;
        std::function<bool(const V &)> test;
        std::set<int> grids;
    } cases[] = {
        {o.chGridBands, [](const V &v) { return v.bandsActive; }, BandedGrids},
        {o.chActiveRowShow, [](const V &v) { return v.activeRowShow; }, OptionGrids},
        {o.chSizeHeightWhileTyping, [](const V &v) { return v.sizeHeightWhileTyping; }, TypingGrids},
        {o.chSizeWidthWhileTyping, [](const V &v) { return v.sizeWidthWhileTyping; }, TypingGrids},
        {o.chWordWrap, [](const V &v) { return v.wordWrap; }, OptionGrids},
        {o.chSelRectangle, [](const V &v) { return v.selectionRectangle; }, OptionGrids},
        {o.chSelResize, [](const V &v) { return v.selectionResizer; }, OptionGrids},
        {o.chHintShowSizing, [](const V &v) { return v.hintShowSizing; }, OptionGrids},
        {o.chHintShowCells, [](const V &v) { return v.hintShowCells; }, OptionGrids},
        {o.chCurWalk, [](const V &v) { return v.cursorWalkEditor; }, TypingGrids},
    };
    for (const auto &c : cases) {
        c.box->setChecked(true);
        // The bands box has a handler of its own; the others share checkBoxClick, which is told
        // the box.
        if (c.box == o.chGridBands)
            R::chGridBandsClick(o, g.t);
        else
            R::checkBoxClick(o, g.t, c.box);
        EXPECT_EQ(g.where(c.test), c.grids) << c.box->objectName().toStdString();
    }
    // Switching off: show selection, long text hints and the focus rectangle start on.
    for (QCheckBox *box : {o.chShowSel, o.chHintShowLargeText, o.chHideFocusRect}) {
        box->setChecked(false);
        R::checkBoxClick(o, g.t, box);
    }
    // All three conditions are joined, so a grid counts only if each of the three boxes reached
    // it.
    EXPECT_EQ(g.where([](const V &v) { return !v.showSelection && !v.hintShowLargeText && !v.hideFocusRect; }),
              OptionGrids);
}

// The three base options stay set whatever the boxes say. Each box adds its own line option, and
// the line width is 1 as soon as one of them is checked: horizontal alone gives base with
// goHorzLine and width 1, neither gives base and width 0.
TEST_F(GridAppearanceTest, GridLinesGiveTheOptionSetAndWidth)
{
    const int base = V::goFixedVertLine | V::goRangeSelect | V::goColSizing;
    const struct {
        bool vert, horz;
        int options, width;
    } cases[] = {{false, false, base, 0},
                 {true, false, base | V::goVertLine, 1},
                 {false, true, base | V::goHorzLine, 1},
                 {true, true, base | V::goVertLine | V::goHorzLine, 1}};
    for (const auto &c : cases) {
        o.chVertLine->setChecked(c.vert);
        o.chHorzLine->setChecked(c.horz);
        // Only the horizontal box is reported, even where the vertical one changed, so the handler
        // has to read both boxes each time.
        R::checkBoxClick(o, g.t, o.chHorzLine);
        EXPECT_EQ(g.where([&c](const V &v) { return v.options == c.options && v.gridLineWidth == c.width; }),
                  OptionGrids)
            << c.vert << c.horz;
    }
}

// The cases build on each other and must keep their order. Text that is no number gives a default
// height of 0, but an empty fixed height leaves the old value, which is why the third case still
// expects the 150 of the second.
TEST_F(GridAppearanceTest, RowHeightsApplyUnlimitedAndTheFixedRowKeepsItsOwn)
{
    const struct {
        const char *def, *fixed;
        int wantDef, wantFixed;
    } cases[] = {{"30", "19", 30, 19}, {"0", "150", 0, 150}, {"abc", "", 0, 150}, {"", "25", 0, 25}};
    for (const auto &c : cases) {
        // The fixed height goes first, so the default height applied after it would be caught if
        // it overwrote the fixed row.
        o.edFixedRowHeight->setText(QString::fromLatin1(c.fixed));
        R::edFixedRowHeightChange(o, g.t);
        o.edDefRowHeight->setText(QString::fromLatin1(c.def));
        R::edDefRowHeightChange(o, g.t);
        EXPECT_EQ(
            g.where([&c](const V &v) { return v.defaultRowHeight == c.wantDef && v.fixedRowHeight == c.wantFixed; }),
            OptionGridsAndPlaylist)
            << c.def << " " << c.fixed;
    }
}

TEST_F(GridAppearanceTest, BackgroundPictureLoadsOnlyAnExistingPicture)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("back.png"));
    // The odd size of 8 by 6 lets the check below recognise this very picture in the grid.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    // Has the ending of a picture but holds text, so only an attempt to read it can tell.
    const QString notPicture = dir.filePath(QStringLiteral("text.png"));
    testsupport::writeAll(notPicture, "no picture");

    o.chGridPicBackground->setChecked(true);
    const auto withPicture = [this] { return g.where([](const V &v) { return !v.backgroundBitmap.isNull(); }); };
    o.edBitmap->setText(dir.filePath(QStringLiteral("back.pn"))); // still being typed
    R::chGridPicBackgroundClick(o, g.t);
    // The half-typed name belongs to no file, so it neither loads a picture nor marks the field as
    // unreadable; otherwise the mark would flicker on while the user types.
    EXPECT_TRUE(withPicture().empty());
    EXPECT_FALSE(o.edBitmap->property("unreadablePicture").toBool());
    o.edBitmap->setText(picture);
    R::chGridPicBackgroundClick(o, g.t);
    EXPECT_EQ(withPicture(), OptionGrids);
    EXPECT_EQ(g.v(AgCatalog).backgroundBitmap.size(), QSize(8, 6));
    // A file that is no picture loads nothing and marks the field; the grids keep their picture.
    o.edBitmap->setText(notPicture);
    R::chGridPicBackgroundClick(o, g.t);
    EXPECT_TRUE(o.edBitmap->property("unreadablePicture").toBool());
    EXPECT_EQ(withPicture(), OptionGrids);
    // Off empties every picture though the field names a file; on again reloads it.
    o.edBitmap->setText(picture);
    o.chGridPicBackground->setChecked(false);
    R::chGridPicBackgroundClick(o, g.t);
    EXPECT_TRUE(withPicture().empty());
    // Switching off also clears the mark that text.png left on the field.
    EXPECT_FALSE(o.edBitmap->property("unreadablePicture").toBool());
    o.chGridPicBackground->setChecked(true);
    R::chGridPicBackgroundClick(o, g.t);
    EXPECT_EQ(withPicture(), OptionGrids);

    o.edLeftPos->setText(QStringLiteral("12"));
    R::edLeftPosChange(o, g.t);
    o.edTopPos->setText(QStringLiteral("x"));
    R::edTopPosChange(o, g.t);
    EXPECT_EQ(g.where([](const V &v) { return v.backgroundLeft == 12; }), OptionGrids);
    // Text that is no number counts as 0. All twelve grids are expected because 0 is also the
    // value that the unreached ones start with.
    EXPECT_EQ(g.where([](const V &v) { return v.backgroundTop == 0; }), range(0, AgCount - 1));
}

TEST_F(GridAppearanceTest, ListsWithoutASelectedItemLeaveTheGrids)
{
    // Index -1 means nothing is selected. The handler must then leave ssBoth, the starting value,
    // instead of casting -1 to a scroll bar mode.
    o.cbScrollBars->setCurrentIndex(-1);
    R::listChange(o, g.t, o.cbScrollBars);
    o.cbHomeEndKeyNav->setCurrentIndex(0);
    R::listChange(o, g.t, o.cbHomeEndKeyNav);
    EXPECT_EQ(g.where([](const V &v) { return v.scrollBars == V::ssBoth && v.homeEndKey == V::heFirstLastColumn; }),
              OptionGrids);
    o.cbHomeEndKeyNav->setCurrentIndex(1);
    R::listChange(o, g.t, o.cbHomeEndKeyNav);
    // Expected in all grids: the handler sets it in the option grids, and the remaining ones have
    // had heFirstLastRow from the start.
    EXPECT_EQ(g.where([](const V &v) { return v.homeEndKey == V::heFirstLastRow; }), range(0, AgCount - 1));
}

TEST_F(GridAppearanceTest, SwatchesReachTheirTargets)
{
    const struct {
        ColorSwatch *swatch;
        std::function<bool(const V &)> test;
        std::set<int> grids;
    } cases[] = {
        {o.shGridSelColor, [](const V &v) { return v.selectionColor == q(0x112233); }, OptionGrids},
        {o.shGridSelColorTo, [](const V &v) { return v.selectionColorTo == q(0x112233); }, OptionGrids},
        {o.shGridAcRow, [](const V &v) { return v.activeRowColor == q(0x112233); }, OptionGrids},
        {o.shGridHint, [](const V &v) { return v.hintColor == q(0x112233); }, OptionGrids},
        {o.shGridLine, [](const V &v) { return v.gridLineColor == q(0x112233); }, OptionGrids},
        {o.shGridBackground, [](const V &v) { return v.color == q(0x112233); }, OptionGridsAndPlaylist},
        {o.shGridSelText, [](const V &v) { return v.selectionTextColor == q(0x112233); }, OptionGridsAndPlaylist},
        {o.shBandsPrimary, [](const V &v) { return v.bandsPrimaryColor == q(0x112233); }, BandedGrids},
        {o.shBandsSecondary, [](const V &v) { return v.bandsSecondaryColor == q(0x112233); }, BandedGrids},
        {o.shGridCellsFont, [](const V &v) { return v.fontColor == q(0x112233); }, OptionGridsAndPlaylist},
        {o.shGridFixedCellsFont, [](const V &v) { return v.fixedFontColor == q(0x112233); }, OptionGridsAndPlaylist},
        {o.shTEID3v1, [](const V &v) { return v.color == q(0x112233) && v.fontColor == q(0x112233); }, {}},
    };
    for (const auto &c : cases) {
        // All cases use the same colour, so each needs new grids; otherwise the colour of an
        // earlier swatch would already be there.
        Grids fresh;
        c.swatch->setBrushColor(0x112233);
        R::swatchApplied(o, fresh.t, c.swatch);
        EXPECT_EQ(fresh.where(c.test), c.grids) << c.swatch->objectName().toStdString();
    }
}

// Runs the whole route from the click on a swatch through the dialog to the views, where the tests
// above call the routing functions directly.
TEST_F(GridAppearanceTest, TheSwatchDialogAnsweredAndCancelledReachesTheGrids)
{
    // The Options window's own signal carries the swatch to the grids of the program's windows.
    QWidget main;
    // The window and its grids are found by their object names, so the names here have to be those
    // the routing looks for.
    main.setObjectName(QStringLiteral("frmMain"));
    auto *sg = new StringGridView(&main);
    sg->setObjectName(QStringLiteral("sg"));
    auto *playlist = new StringGridView(&main);
    playlist->setObjectName(QStringLiteral("sgPlaylist"));
    testsupport::GtestDialogs dialogs;
    // The answer is queued before the click, since the dialog is answered while the click handler
    // is still running.
    dialogs.expectColor(QColor(0x10, 0x20, 0x30));
    o.shGridSelColorMouseUp(o.shGridSelColor);
    // Asserted because the next line follows the pointer.
    ASSERT_NE(sg->appearance(), nullptr);
    EXPECT_EQ(sg->appearance()->values().selectionColor, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(o.shGridSelColor->color(), QColor(0x10, 0x20, 0x30));
    // The playlist does not take the selection colour.
    EXPECT_NE(GridAppearance::of(playlist->grid())->values().selectionColor, QColor(0x10, 0x20, 0x30));

    // Cancel re-applies the swatch's unchanged colour.
    o.shGridBackground->setBrushColor(TColors::rgb(0x40, 0x50, 0x60));
    // Black is what the dialog offers when it is cancelled, so black in a swatch or grid below
    // would mean that the cancel was ignored.
    dialogs.expectColor(Qt::black, false);
    o.shGridSelColorMouseUp(o.shGridBackground);
    EXPECT_EQ(o.shGridBackground->color(), QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(sg->appearance()->values().color, QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(playlist->appearance()->values().color, QColor(0x40, 0x50, 0x60));
    // The palette shows that the colour got as far as the painting of the view and not only into
    // the stored values.
    EXPECT_EQ(sg->palette().color(QPalette::Base), QColor(0x40, 0x50, 0x60));
}

TEST_F(GridAppearanceTest, AFontChosenForTheCellsAlsoReachesTheExplorerList)
{
    QWidget main;
    main.setObjectName(QStringLiteral("frmMain"));
    auto *sg = new StringGridView(&main);
    sg->setObjectName(QStringLiteral("sg"));
    // This is a plain list and no grid, so it has no appearance object and must be given the font
    // directly.
    auto *explorer = new QListWidget(&main);
    explorer->setObjectName(QStringLiteral("lvExplorer"));
    // A bare StringGrid without a view, so its values are read through GridAppearance::of.
    auto *copy = new StringGrid(&main);
    copy->setObjectName(QStringLiteral("sgtmp"));
    testsupport::GtestDialogs dialogs;
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    dialogs.expectFont(arial);
    o.lblAcColFontClick(o.lblGridCellsFont);
    // The label describes its font in words as well as showing it.
    EXPECT_EQ(o.lblGridCellsFont->text(), QStringLiteral("Arial, 10 pt"));
    // family() returns the name that was asked for, so the check holds even where Arial is not
    // installed.
    EXPECT_EQ(explorer->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(sg->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(GridAppearance::of(copy)->values().font.pointSize(), 10);
    // The fixed font does not reach the explorer list.
    QFont courier(QStringLiteral("Courier"));
    courier.setPointSize(12);
    dialogs.expectFont(courier);
    o.lblAcColFontClick(o.lblGridFixedFont);
    EXPECT_EQ(explorer->font().family(), QStringLiteral("Arial"));
    // The header of the view stands for the fixed cells, so this is where the fixed font has to
    // show.
    EXPECT_EQ(sg->horizontalHeader()->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(GridAppearance::of(copy)->values().fixedFont.family(), QStringLiteral("Courier"));
    // Cancelled: the grids take the unchanged font again.
    dialogs.expectFont(QFont(), false);
    o.lblAcColFontClick(o.lblGridCellsFont);
    EXPECT_EQ(sg->font().family(), QStringLiteral("Arial"));
}

TEST_F(GridAppearanceTest, GridStylesColourTheGridsByTheirMarks)
{
    // Set before the grid styles, because styles 0 to 2 take the playlist's selection colours from
    // the current program style.
    ApplyProgramStyle(&o, 0);
    const ProgramStyleColors &program = *ProgramStyleTable(0);
    const V before;
    // One style from each side of the limit at 2: with style 0 the playlist follows the program
    // style, with style 5 it takes the selection of the grid style like the others.
    for (int style : {0, 5}) {
        Grids fresh;
        ApplyGridStyle(o, fresh.t, style);
        const GridStyleColors &s = GridStyleTable()[size_t(style)];
        const QColor A = q(s.fixedFrom), B = q(s.fixedTo), S = q(s.selFrom), E = q(s.selTo), Rr = q(s.activeRow);
        EXPECT_EQ(fresh.where([&](const V &v) { return v.fixedGradientFrom == A && v.fixedGradientTo == B; }),
                  OptionGridsAndPlaylist);
        // The active row colour leaves out AgTagFNameTmp, and the search footer below leaves out
        // AgFind and AgReplace, so neither set equals one of the common groups.
        EXPECT_EQ(fresh.where([&](const V &v) { return v.activeRowColor == Rr; }),
                  range(AgCatalog, AgDupFinder, {AgTagFNameTmp}));
        EXPECT_EQ(fresh.where([&](const V &v) { return v.searchFooterColor == A && v.searchFooterColorTo == B; }),
                  range(AgCatalog, AgPlaylist, {AgFind, AgReplace}));
        EXPECT_EQ(fresh.v(AgFind).searchFooterColor, before.searchFooterColor);
        EXPECT_EQ(fresh.where([&](const V &v) { return v.selectionColor == S && v.selectionColorTo == E; }),
                  style <= 2 ? OptionGrids : OptionGridsAndPlaylist);
        if (style <= 2) {
            EXPECT_EQ(fresh.v(AgPlaylist).selectionColor, q(program.downTo));
            EXPECT_EQ(fresh.v(AgPlaylist).selectionColorTo, q(program.handleHotTo));
        }
        // The copy of the catalog lies outside the styled range and keeps its default gradient.
        EXPECT_EQ(fresh.v(AgCatalogCopy).fixedGradientFrom, before.fixedGradientFrom);
        // The swatches in the Options window follow the style, so that the window shows the
        // colours the grids now have.
        EXPECT_EQ(o.shGridSelColor->brushColor(), s.selFrom);
        EXPECT_EQ(o.shGridSelColorTo->brushColor(), s.selTo);
        EXPECT_EQ(o.shGridAcRow->brushColor(), s.activeRow);
    }
    // The table as given, a style of system colours included.
    EXPECT_EQ(GridStyleTable()[0].fixedFrom, 0xFCE1CB);
    EXPECT_EQ(GridStyleTable()[11].activeRow, 0x939393);
    // Some entries are system colours and not fixed numbers, which is why the comparisons above go
    // through q.
    EXPECT_EQ(GridStyleTable()[6].fixedTo, StyleButtonFace);
    // No style for an index outside the list.
    Grids untouched;
    // An index below zero has to be rejected before it is used to look into the table.
    ApplyGridStyle(o, untouched.t, -1);
    EXPECT_EQ(untouched.where([&](const V &v) { return v.fixedGradientFrom != before.fixedGradientFrom; }),
              std::set<int> {});
}

TEST_F(GridAppearanceTest, ProgramStylesColourNamedControlsAndTheSelectionColour)
{
    // The program style colours controls found by object name, so this small window imitates
    // frmMain with one control for each rule checked below.
    QWidget main;
    main.setObjectName(QStringLiteral("frmMain"));
    auto *panel = new QWidget(&main);
    panel->setObjectName(QStringLiteral("Panel"));
    auto *splitter = new QSplitter(&main);
    splitter->setObjectName(QStringLiteral("SplitterGroups"));
    auto *posVol = new QWidget(&main);
    posVol->setObjectName(QStringLiteral("paPlayerPosVol"));
    auto *groups = new QListWidget(&main);
    groups->setObjectName(QStringLiteral("ListBoxGr"));
    for (int style = 0; style < 12; ++style) {
        ApplyProgramStyle(&o, style);
        const ProgramStyleColors &s = *ProgramStyleTable(style);
        EXPECT_EQ(CurrentProgramStyle(), style);
        EXPECT_EQ(panel->palette().color(QPalette::Window), q(s.color)) << style;
        EXPECT_EQ(splitter->palette().color(QPalette::Window), q(s.colorTo)) << style;
        const QBrush player = posVol->palette().brush(QPalette::Window);
        // Style 6 is the exception for the player panel: its gradient runs from the button face to
        // a fixed grey, whatever the table gives as its two colours.
        const qint32 expectedP = style == 6 ? StyleButtonFace : s.color;
        // Asserted because a plain brush has no gradient, and the next lines follow the pointer.
        ASSERT_NE(player.gradient(), nullptr) << style;
        EXPECT_EQ(player.gradient()->stops().first().second, q(expectedP)) << style;
        EXPECT_EQ(player.gradient()->stops().last().second, q(style == 6 ? 0xE4E4E4 : s.colorTo)) << style;
        // The selection colour depends on the kind of style: color for Office2007, glowHot for
        // Custom and colorTo for the rest. The highlight of the group list has to be the same
        // colour.
        const qint32 selection = s.kind == ProgramStyleColors::Office2007 ? s.color
                                 : s.kind == ProgramStyleColors::Custom   ? s.glowHot
                                                                          : s.colorTo;
        EXPECT_EQ(GetSelectionColor(), selection) << style;
        EXPECT_EQ(groups->palette().color(QPalette::Highlight), q(selection)) << style;
        EXPECT_EQ(o.grbGeneral->palette().color(QPalette::Window), q(s.color)) << style;
    }
    // The three 2007 looks select in the gradient's start, the classic look in the hot colour.
    EXPECT_EQ(ProgramStyleTable(4)->kind, ProgramStyleColors::Office2007);
    EXPECT_EQ(ProgramStyleTable(6)->kind, ProgramStyleColors::Custom);
    // An index outside the list changes nothing.
    ApplyProgramStyle(&o, 12);
    // The loop ended with style 11, so 11 here means that the call with 12 was turned away.
    EXPECT_EQ(CurrentProgramStyle(), 11);
    // The current style belongs to the whole program and outlives this test, so the test does not
    // leave it at the last one tried.
    ApplyProgramStyle(&o, 4);
}

// Plays two starts of the program on one settings file: the first window changes and saves, the
// second loads what was saved.
TEST(GridAppearanceSettings, AFixedCellsFontWithoutStyleStaysRegularAfterTheNextStart)
{
    testsupport::ScopedXdgHome home;
    // Comes after the scoped home, so that the settings are created there and not in the home of
    // whoever runs the test.
    CreateSettingsIni();
    {
        TfrmOptions o;
        // Loading and saving go through this global pointer, which here points to a window on the
        // stack. It has to be reset before the block ends, or it would point to a destroyed
        // window.
        frmOptions = &o;
        LoadAllSettings();
        // With nothing saved yet the fixed font is bold, so a regular one after the reload can
        // only come from the file.
        EXPECT_TRUE(o.lblGridFixedFont->font().bold());
        QFont f = o.lblGridFixedFont->font();
        f.setBold(false);
        o.lblGridFixedFont->setFont(f);
        o.edDefRowHeight->setText(QStringLiteral("abc"));
        SaveAllSettings();
        frmOptions = nullptr;
    }
    // The fixed font needs a word for the plain style because its default is bold. The cells font
    // stores an empty text, and the default "-" in that check shows that the key was really
    // written.
    EXPECT_EQ(SettingsIni->ReadString(QStringLiteral("Fonts"), QStringLiteral("GridFixedCellsFontStyle"), QString()),
              QStringLiteral("Regular"));
    EXPECT_EQ(
        SettingsIni->ReadString(QStringLiteral("Fonts"), QStringLiteral("GridCellsFontStyle"), QStringLiteral("-")),
        QString());
    {
        TfrmOptions o;
        frmOptions = &o;
        LoadAllSettings();
        EXPECT_FALSE(o.lblGridFixedFont->font().bold());
        // The height "abc" typed before saving comes back as 19 and not as the text.
        EXPECT_EQ(o.edDefRowHeight->text(), QStringLiteral("19"));
        frmOptions = nullptr;
    }
    ReleaseSettingsIni();
}
