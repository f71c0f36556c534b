/*
 * Paints the grids in one of twelve fixed colour sets. ApplyGridStyle takes a row of the table by
 * index, converts its colours once, then goes through a list of grids whose marks say which of
 * them also get an active-row or footer colour. The Options window's three swatches are set last
 * from the same row, so they show the style's own colours even where the playlist took others.
 */
#include "settings/grid_style.h"

#include "platform/grid_appearance.h"
#include "settings/color_swatch.h"
#include "settings/grid_appearance_routing.h"
#include "settings/options_window.h"
#include "settings/program_style.h"
#include "settings/tcolor.h"

const std::array<GridStyleColors, 12> &GridStyleTable()
{
    constexpr qint32 face = StyleButtonFace;
    // The row number is the style index, so the order must match TfrmOptions::styleNames().
    static const std::array<GridStyleColors, 12> table = {{
        {0xFCE1CB, 0xE0A57D, 0x94E6FB, 0x1595EE, 0xFCE1CB},
        {0xCFF0EA, 0x8CC0B1, 0x94E6FB, 0x1595EE, 0xCFF0EA},
        {0xECE2E1, 0xB39698, 0x94E6FB, 0x1595EE, 0xECE2E1},
        {0xFAF1E9, 0xEDD8C7, 0xCCF4FF, 0x91D0FF, 0xF9E6D7},
        {0xECECE5, 0xC5BBB4, 0xCCF4FF, 0x91D0FF, 0xECECE5},
        {0xF4F4EE, 0xE7DCD5, 0xCCF4FF, 0x91D0FF, 0xF4F4EE},
        {0xFFFFFF, face, 0xEACAB6, 0xEACAB6, face},
        {0xF8F8F8, 0xF2F3F5, 0xFDF8F1, 0xFCEFD5, 0xFDF8F1},
        {0xF4F4EE, 0xE7DCD5, 0xCCF4FF, 0x91D0FF, 0xF4F4EE},
        {0xF7E9DD, 0xF7E9DD, 0xFCDBC1, 0xFCDBC1, 0xE6E6E6},
        {0xE8E3DF, 0xE8E3DF, 0xDBD3CE, 0xDBD3CE, 0xE9E3E0},
        {0x6A6A6A, 0x6A6A6A, 0xBBBBBB, 0xBBBBBB, 0x939393},
    }};
    return table;
}

void ApplyGridStyle(TfrmOptions &o, const AppearanceTargets &t, int index)
{
    // Tested before the cast to size_t, where -1 from a list without a choice would become a huge
    // index.
    if (index < 0 || index >= 12)
        return;
    const GridStyleColors &s = GridStyleTable()[size_t(index)];
    const QColor A = TColors::toQColor(s.fixedFrom), B = TColors::toQColor(s.fixedTo);
    const QColor S = TColors::toQColor(s.selFrom), E = TColors::toQColor(s.selTo);
    const QColor R = TColors::toQColor(s.activeRow);
    // The grids in the style's order, with their marks: active row, search footer.
    struct Mark {
        AppearanceGrid grid;
        bool activeRow;
        bool footer;
    };
    static const Mark marks[] = {
        {AgCatalog, true, true},  {AgFind, true, false},     {AgFNameTag1, true, true}, {AgFNameTag2, true, true},
        {AgTagEdit, true, true},  {AgTagEditV1, true, true}, {AgTagFName, true, true},  {AgTagFNameTmp, false, true},
        {AgReplace, true, false}, {AgDupFinder, true, true}, {AgPlaylist, false, true},
    };
    const ProgramStyleColors *program = ProgramStyleTable(CurrentProgramStyle());
    for (const Mark &m : marks) {
        // A grid without an entry in the targets is skipped, and the rest still get the style.
        GridAppearance *g = t.grids[m.grid];
        if (!g)
            continue;
        g->change([&](GridAppearanceValues &v) {
            v.fixedGradientFrom = A;
            v.fixedGradientTo = B;
            if (m.activeRow)
                v.activeRowColor = R;
            // Without a program style row the playlist falls back to S and E like the other grids;
            // with style 3 or higher it uses them anyway.
            if (m.grid == AgPlaylist && index <= 2 && program) {
                v.selectionColor = TColors::toQColor(program->downTo);
                v.selectionColorTo = TColors::toQColor(program->handleHotTo);
            } else {
                v.selectionColor = S;
                v.selectionColorTo = E;
            }
            // Unmarked fields keep their value: AgFind gets the header gradient and R, but its
            // footer colours stay.
            if (m.footer) {
                v.searchFooterColor = A;
                v.searchFooterColorTo = B;
            }
        });
    }
    o.shGridSelColor->setBrushColor(s.selFrom);
    o.shGridSelColorTo->setBrushColor(s.selTo);
    o.shGridAcRow->setBrushColor(s.activeRow);
}
