/*
 * Holds the texts of the Options window and applies them, then adjusts what depends on their
 * length. One table sets captions by object name, the other sets single list items by index, and
 * both take their keys from the same section. ApplyOptionsTexts is the entry point: it fills
 * captions and items first, because the later steps read them back from the window to copy a list,
 * to size two check boxes and to fit the page list. Running it again after a change of language
 * works everything out anew from the new texts.
 */
#include "language/options_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include <algorithm>

namespace {

// Both tables share this section, so a key used in one is taken in the other as well, unless the
// same text is wanted in both places.
constexpr const char *S = "Options";
constexpr LangProp C = LangProp::Caption;

// The gaps in the keys are partly filled by the item table below: lblCScrollBars has 65, the four
// items of its list have 66 to 69, and the next label goes on with 70. Look through both tables
// before giving out a new key. Key 4, "Colors", is shared on purpose by two group boxes here and
// by the page list, so one translation changes all three. The pattern " %1 " of some group boxes
// puts a space on either side of the title: "Colors" becomes " Colors ".
constexpr LangRow Rows[] = {
    // Window and Close button.
    LangKey("frmOptions", C, S, 1, "Options"),
    LangKey("btnClose", C, S, 9, "Close"),
    // General page.
    LangKey("lblCLanguage", C, S, 26, "Language:"),
    LangKey("lblCMenuStyle", C, S, 27, "Menu Style:"),
    LangKey("cbSysTray", C, S, 30, "Minimize Quavrel to the system tray"),
    LangKey("lblCGridStyle", C, S, 32, "Grid Style:"),
    LangKey("cbSaveRecent", C, S, 33, "Save Recent"),
    LangKey("cbAssociateFiles", C, S, 34, "Associate Quavrel with .qv files"),
    LangKey("lblCAtStart", C, S, 35, "On startup:"),
    LangKey("cbRemoveSpaces", C, S, 39, "Trim spaces during the scan"),
    LangKey("cbAutoCheckUpdates", C, S, 40, "Automatically check for updates on startup"),
    // String grids page.
    LangKey("chActiveRowShow", C, S, 51, "Show active row"),
    LangKey("chSizeHeightWhileTyping", C, S, 52, "Auto-resize height while typing"),
    LangKey("chSizeWidthWhileTyping", C, S, 53, "Auto-resize width while typing"),
    LangKey("chWordWrap", C, S, 54, "Word wrap"),
    LangKey("chShowSel", C, S, 55, "Show selection"),
    LangKey("chSelRectangle", C, S, 56, "Selection rectangle"),
    LangKey("chSelResize", C, S, 57, "Selection resizer"),
    LangKey("chVertLine", C, S, 58, "Vertical line"),
    LangKey("chHorzLine", C, S, 59, "Horizontal line"),
    LangKey("chHintShowSizing", C, S, 60, "Display resize hint"),
    LangKey("chHintShowLargeText", C, S, 61, "Display long text hint"),
    LangKey("chHintShowCells", C, S, 62, "Display cell hint"),
    LangKey("chHideFocusRect", C, S, 63, "Hide focus rect"),
    LangKey("chCurWalk", C, S, 64, "Edit while navigation"),
    LangKey("lblCScrollBars", C, S, 65, "Scroll Bars:"),
    LangKey("lblCHomeEndKeyNav", C, S, 70, "Home/End key navigation:"),
    LangKey("lblCScrollHints", C, S, 73, "Scroll Hints:"),
    LangKey("lblCLook", C, S, 78, "Look:"),
    LangKey("lblCFixedRowHeight", C, S, 84, "Fixed Row Height:"),
    LangKey("lblCDefRowHeight", C, S, 85, "Default Row Height:"),
    LangKey("lblGridMouseClick", C, S, 86, "On Grid Mouse Double Click:"),
    LangKey("lblGridKeyPress", C, S, 93, "On Grid Enter Key Press:"),
    // Colors page.
    LangKey("lblCGridSelColor", C, S, 96, "Grid Selection Color"),
    LangKey("lblCGridBackground", C, S, 97, "Grid Background Color"),
    LangKey("lblCGridSelText", C, S, 98, "Grid Selection Text Color"),
    LangKey("lblCGridHint", C, S, 99, "Grid Hint Color"),
    LangKey("lblCGridLine", C, S, 100, "Grid Line Color"),
    LangKey("lblGridAcRow", C, S, 101, "Grid Active Row Color"),
    LangKey("chGridPicBackground", C, S, 106, "Show background picture"),
    LangKey("lblCBitmap", C, S, 107, "Bitmap:"),
    LangKey("lblCLeftPos", C, S, 108, "Left Position:"),
    LangKey("lblCTopPos", C, S, 109, "Top Position:"),
    LangKey("lblCCells", C, S, 110, "Cells:"),
    LangKey("lblCDisplay", C, S, 114, "Display:"),
    LangKey("lblCGridSelColorTo", C, S, 117, "Grid Selection Color To"),
    LangKey("chGridBands", C, S, 118, "Grid Bands"),
    LangKey("lblBandsPrimaryCapt", C, S, 119, "Primary Color"),
    LangKey("lblBandsSecondaryCapt", C, S, 120, "Secondary Color"),
    // Fonts page.
    LangKey("grbCGridCellsFont", C, S, 126, "Grid Cells Font"),
    LangKey("lblCGridCellsFontColor", C, S, 127, "Grid Cells Font Color:"),
    LangKey("grbCGridFixedFont", C, S, 128, "Grid Fixed Cells Font"),
    LangKey("lblCGridFixedCellsFontColor", C, S, 129, "Grid Fixed Cells Font Color:"),
    // Services page: four pages of a pager.
    LangKey("paTagEditor", C, S, 132, "Tag Editor"),
    LangKey("gbTEHighlighting", C, S, 4, "Colors", " %1 "),
    LangKey("chTEHighLighting", C, S, 135, "Color Highlighting"),
    LangKey("lblTEID3v1", C, S, 136, "ID3v1 Tags"),
    LangKey("lblTEID3v2", C, S, 137, "ID3v2 Tags"),
    LangKey("lblTEID3v1v2", C, S, 138, "ID3v1, ID3v2 Tags"),
    LangKey("lblTENoTagsNotFound", C, S, 139, "No Tags or File Not Found"),
    LangKey("paTagFName", C, S, 150, "Tag to File Name"),
    LangKey("gbTagFnColorHight", C, S, 4, "Colors", " %1 "),
    LangKey("chTagFnColorHighlighting", C, S, 162, "Color Highlighting"),
    LangKey("gbTagFnLblCSuccess", C, S, 163, "Check Successful"),
    LangKey("gbTagFnCheckError", C, S, 164, "Check Error"),
    LangKey("paPlayer", C, S, 170, "Internal Player"),
    LangKey("chPlAlwaysPlayer", C, S, 171, "Always show internal player"),
    LangKey("cbShowNotify", C, S, 172, "Show notification window"),
    LangKey("cbRemainingTime", C, S, 173, "Show remaining time"),
    LangKey("grbPlTimeFormat", C, S, 174, "Format of time", " %1 "),
    LangKey("rbPlMinSec", C, S, 175, "Minutes : Seconds"),
    LangKey("rbPlHrsMinSec", C, S, 176, "Hours : Minutes : Seconds"),
    LangKey("paConverter", C, S, 180, "Wavelume"),
    LangKey("cbHiddenMode", C, S, 181, "Convert in hidden mode"),
    LangKey("lblOutputFolder", C, S, 182, "Output folder:"),
    LangKey("cbOutputSameAsSource", C, S, 183, "Save converted files in a folder with the original files"),
};

// The double-click list's keys are not in index order: the built-in player's two actions came
// later (indexes 5 and 6), then AIMP (7) and "Do nothing" (8).
constexpr LangItemRow Items[] = {
    {"ListView", 0, S, 2, "General Preferences"},
    {"ListView", 1, S, 3, "String Grids"},
    {"ListView", 2, S, 4, "Colors"},
    {"ListView", 3, S, 5, "Fonts"},
    {"ListView", 4, S, 6, "Services"},
    {"cbAtTheStart", 0, S, 36, "Do nothing"},
    {"cbAtTheStart", 1, S, 37, "Open last catalog"},
    {"cbAtTheStart", 2, S, 38, "Show the 'Create New Catalog' Window"},
    {"cbScrollBars", 0, S, 66, "Both"},
    {"cbScrollBars", 1, S, 67, "None"},
    {"cbScrollBars", 2, S, 68, "Vertical"},
    {"cbScrollBars", 3, S, 69, "Horizontal"},
    {"cbHomeEndKeyNav", 0, S, 71, "First/Last column"},
    {"cbHomeEndKeyNav", 1, S, 72, "First/Last row"},
    {"cbScrollHints", 0, S, 74, "Both"},
    {"cbScrollHints", 1, S, 75, "None"},
    {"cbScrollHints", 2, S, 76, "Vertical"},
    {"cbScrollHints", 3, S, 77, "Horizontal"},
    {"cbLook", 0, S, 79, "Classic"},
    {"cbLook", 1, S, 80, "List View"},
    {"cbLook", 2, S, 81, "Soft"},
    {"cbLook", 3, S, 82, "XP"},
    {"cbGridMouseClick", 0, S, 87, "Edit"},
    {"cbGridMouseClick", 1, S, 88, "Play File with Winamp"},
    {"cbGridMouseClick", 2, S, 89, "Add File to Winamp"},
    {"cbGridMouseClick", 3, S, 90, "Play File with Media Player"},
    {"cbGridMouseClick", 4, S, 91, "Add File to Media Player"},
    {"cbGridMouseClick", 5, S, 102, "Play File with Int. Player"},
    {"cbGridMouseClick", 6, S, 103, "Add File to Int. Playlist"},
    {"cbGridMouseClick", 7, S, 94, "Play File with AIMP"},
    {"cbGridMouseClick", 8, S, 92, "Do nothing"},
    {"cbCells", 0, S, 111, "All"},
    {"cbCells", 1, S, 112, "Fixed"},
    {"cbCells", 2, S, 113, "Normal"},
    {"cbDisplay", 0, S, 115, "Fixed"},
    {"cbDisplay", 1, S, 116, "Tile"},
};

// A check box laid out from its text: the hidden label measures it, the box takes the label's
// caption and the measured width plus the room of its box.
void sizeToText(QWidget *options, const char *box)
{
    // Without the label or the box nothing is measured, and the box keeps the width it has.
    auto *label = options->findChild<QLabel *>(QStringLiteral("lblAutosized"));
    auto *check = options->findChild<QAbstractButton *>(QString::fromLatin1(box));
    if (!label || !check)
        return;
    label->setText(check->text());
    check->setText(label->text());
    // The width is fixed from the label's font, so the label must have the same font as the box
    // for the text to fit. A text 150 pixels wide gives a box of 150 + 23 = 173.
    check->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) + CheckBoxTextExtra);
}

// The page list's items grow to their wrapped captions, so that a long caption is not cut.
void fitPageItems(QWidget *options)
{
    auto *list = options->findChild<QListWidget *>(QStringLiteral("ListView"));
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        // An item without a size hint reports a width of -1 and gets 96. The width is stored again
        // below, so later calls wrap at the same width.
        const int width = item->sizeHint().width() > 0 ? item->sizeHint().width() : 96;
        // The text is wrapped at the item's width; the height of 1000 is just room to lay it out
        // in, and the rectangle returned has the height the lines take up.
        const QRect text = list->fontMetrics().boundingRect(QRect(0, 0, width, 1000),
                                                            Qt::AlignHCenter | Qt::TextWordWrap, item->text());
        // Icon and text stand one above the other, with 12 pixels to spare, and 56 is the least
        // height. With an icon of 32 and two lines of 16 the item gets 32 + 32 + 12 = 76; with an
        // icon of 24 and one line it would be 52, so it gets 56. The height does not build on the
        // previous one, so items shrink again for a shorter caption.
        item->setSizeHint(QSize(width, std::max(56, list->iconSize().height() + text.height() + 12)));
    }
}

} // namespace

// The span points into a constant table that lasts as long as the program, so it can be kept and
// needs no release.
std::span<const LangRow> OptionsTextRows()
{
    return Rows;
}

// Index and key are independent here: item 7 of cbGridMouseClick has key 94 and item 8 has key 92.
// Look rows up by list and index, not by counting on from the first key.
std::span<const LangItemRow> OptionsItemRows()
{
    return Items;
}

void ApplyOptionsTexts(QWidget *options)
{
    // The helpers below call findChild on the window without a check of their own, so null has to
    // stop here.
    if (!options)
        return;
    ApplyLanguageTable(options, Rows);
    // Has to come before the copy of the double-click list, which reads the item texts from the
    // window and not from the table.
    ApplyLanguageItems(options, Items);
    // The Enter-key list offers the same nine actions at the same indexes.
    SetLanguageListItems(options, "cbGridKeyPress", LanguageListItems(options, "cbGridMouseClick"));
    // Both boxes are measured with the same label, one after the other, and both need the caption
    // that the first table has just given them.
    sizeToText(options, "chTEHighLighting");
    sizeToText(options, "chTagFnColorHighlighting");
    // Comes after the item table, since the heights follow from the captions now in the list.
    fitPageItems(options);
}
