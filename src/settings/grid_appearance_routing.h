#pragma once

// Which grid takes which appearance setting from the Options window: the start-up copy
// (ApplyGridSettings), the handlers of the grid options, the colour swatches and the font samples.
// The routines read the Options window's live controls and write into the appearance objects of the
// grids they are given, so tests drive them over a list of appearance objects without windows.

#include <QList>

#include <array>

class ColorSwatch;
class GridAppearance;
class QComboBox;
class QLabel;
class QObject;
class QWidget;
class TfrmOptions;

// The twelve grids, in the order in which the routines visit them.
enum AppearanceGrid {
    AgCatalog,     // frmMain.sg
    AgTagEdit,     // frmTagEdit.sg
    AgTagEditV1,   // frmTagEdit.sgid3v1
    AgFNameTag1,   // frmFNameTag.sg1
    AgFNameTag2,   // frmFNameTag.sg2
    AgTagFName,    // frmTagFName.sg
    AgTagFNameTmp, // frmTagFName.sgTmp
    AgFind,        // frmFind.sg
    AgReplace,     // frmSymbReplace.sg
    AgDupFinder,   // frmDupFinder.sg
    AgPlaylist,    // frmMain.sgPlaylist
    AgCatalogCopy, // frmMain.sgtmp, the hidden full copy
    AgCount
};

struct AppearanceTargets {
    std::array<GridAppearance *, AgCount> grids {}; // null: that grid does not exist
    QWidget *explorerList = nullptr;                // frmMain.lvExplorer

    // Grids 1 to 10.
    QList<GridAppearance *> optionGrids() const;
    // Grids 1 to 11.
    QList<GridAppearance *> optionGridsAndPlaylist() const;
    // Grids 1 to 9 (the duplicate finder colours its rows itself).
    QList<GridAppearance *> bandedGrids() const;
    // Grids 1 to 7 and 9.
    QList<GridAppearance *> typingGrids() const;
};

// The program's grids, found by their windows' and their own names.
AppearanceTargets FindAppearanceTargets();

// The window and object names of each grid, in the order of AppearanceGrid.
struct AppearanceGridName {
    const char *window;
    const char *grid;
};
const std::array<AppearanceGridName, AgCount> &AppearanceGridNames();

namespace GridAppearanceRouting {

// The Options window's colours, fonts and lists to the grids, once at the end of start-up loading.
void ApplyGridSettings(const TfrmOptions &o, const AppearanceTargets &t);

// The handlers of the grid options: each applies its control's current state.
void chGridBandsClick(const TfrmOptions &o, const AppearanceTargets &t);
void chGridPicBackgroundClick(TfrmOptions &o, const AppearanceTargets &t);
void edLeftPosChange(const TfrmOptions &o, const AppearanceTargets &t);
void edTopPosChange(const TfrmOptions &o, const AppearanceTargets &t);
void edFixedRowHeightChange(const TfrmOptions &o, const AppearanceTargets &t);
void edDefRowHeightChange(const TfrmOptions &o, const AppearanceTargets &t);
void chVertLineClick(const TfrmOptions &o, const AppearanceTargets &t);
// The plain check boxes (active row, sizing while typing, word wrap, selection, hints, focus
// rectangle, cursor walk), by the box.
void checkBoxClick(const TfrmOptions &o, const AppearanceTargets &t, const QObject *box);
// A drop-down list of the grid options (cells and display of the picture, scroll bars, Home/End,
// scroll hints, look); lists that are no grid option are passed over.
void listChange(const TfrmOptions &o, const AppearanceTargets &t, const QComboBox *list);

// A swatch's colour to its targets (after the colour dialog, whether chosen or cancelled).
void swatchApplied(const TfrmOptions &o, const AppearanceTargets &t, const ColorSwatch *swatch);
// A sample label's font to its grids (after the font dialog, whether chosen or cancelled).
void sampleFontApplied(TfrmOptions &o, const AppearanceTargets &t, const QLabel *label);

} // namespace GridAppearanceRouting
