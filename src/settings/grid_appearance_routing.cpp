/*
 * Carries the look chosen in the Options window over to the program's grids. FindAppearanceTargets
 * looks the grids up by name into one array, whose slots stay null for grids that do not exist,
 * and the group methods turn index ranges of it into lists without nulls. The handlers read a
 * control's live state, pick a group and write through the grids' change() by way of each() or
 * one(). ApplyGridSettings does this in bulk for fonts, colours and lists, starting with the
 * catalog grid because a later step reads back from it.
 */
#include "settings/grid_appearance_routing.h"

#include "platform/grid_appearance.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/color_swatch.h"
#include "settings/options_window.h"
#include "settings/setting_binding.h"
#include "settings/tcolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <optional>

using V = GridAppearanceValues;

// ---------------------------------------------------------------- the grids

namespace {

// Both ends of the range are included and null slots are left out, so callers may dereference what
// they get. The default skip of -1 matches no index.
QList<GridAppearance *> present(const AppearanceTargets &t, int first, int last, int skip = -1)
{
    QList<GridAppearance *> list;
    for (int i = first; i <= last; ++i)
        if (i != skip && t.grids[i])
            list << t.grids[i];
    return list;
}

} // namespace

// The groups are ranges over AppearanceGrid, so a grid inserted into that enum joins each group
// whose range spans its place.
QList<GridAppearance *> AppearanceTargets::optionGrids() const
{
    return present(*this, AgCatalog, AgDupFinder);
}
QList<GridAppearance *> AppearanceTargets::optionGridsAndPlaylist() const
{
    return present(*this, AgCatalog, AgPlaylist);
}
QList<GridAppearance *> AppearanceTargets::bandedGrids() const
{
    return present(*this, AgCatalog, AgReplace);
}
QList<GridAppearance *> AppearanceTargets::typingGrids() const
{
    // Indexes 0 to 8 without 7 (AgFind): at most eight grids.
    return present(*this, AgCatalog, AgReplace, AgFind);
}

const std::array<AppearanceGridName, AgCount> &AppearanceGridNames()
{
    // Row i must name the grid of enum value i, since the lookup pairs them by index alone. A
    // surplus row does not compile, but a missing one does and leaves null names at the end.
    static const std::array<AppearanceGridName, AgCount> names = {{
        {"frmMain", "sg"},
        {"frmTagEdit", "sg"},
        {"frmTagEdit", "sgid3v1"},
        {"frmFNameTag", "sg1"},
        {"frmFNameTag", "sg2"},
        {"frmTagFName", "sg"},
        {"frmTagFName", "sgTmp"},
        {"frmFind", "sg"},
        {"frmSymbReplace", "sg"},
        {"frmDupFinder", "sg"},
        {"frmMain", "sgPlaylist"},
        {"frmMain", "sgtmp"},
    }};
    return names;
}

AppearanceTargets FindAppearanceTargets()
{
    AppearanceTargets t;
    const auto &names = AppearanceGridNames();
    for (int i = 0; i < AgCount; ++i) {
        QObject *o = FindControl(QString::fromLatin1(names[i].window), QString::fromLatin1(names[i].grid));
        StringGrid *grid = nullptr;
        // The name may belong to a view around the grid or to the grid itself; a view is unwrapped
        // first. When neither cast fits, grid stays null.
        if (auto *v = qobject_cast<StringGridView *>(o))
            grid = v->grid();
        else
            grid = qobject_cast<StringGrid *>(o);
        t.grids[i] = GridAppearance::of(grid);
    }
    t.explorerList = qobject_cast<QWidget *>(FindControl(QStringLiteral("frmMain"), QStringLiteral("lvExplorer")));
    return t;
}

// ---------------------------------------------------------------- the routines

namespace GridAppearanceRouting {

namespace {

// Some edits capture locals of the caller by reference, so they must have run by the time change()
// returns and must not be kept for later.
void each(const QList<GridAppearance *> &grids, const std::function<void(V &)> &edit)
{
    for (GridAppearance *g : grids)
        g->change(edit);
}

// Takes a raw slot of the targets array, which may be null, whereas the lists given to each() are
// already filtered.
void one(GridAppearance *grid, const std::function<void(V &)> &edit)
{
    if (grid)
        grid->change(edit);
}

// A sample label's whole font: the font, its colour and its character set.
struct SampleFont {
    QFont font;
    QColor color;
    int charset = 1;
};

// Colour and character set travel as dynamic properties of the label, because a QFont holds
// neither. A label without them counts as black with character set 1.
SampleFont sampleFont(const QLabel *label)
{
    SampleFont f;
    f.font = label->font();
    const QVariant color = label->property("fontColor");
    f.color = TColors::toQColor(color.isValid() ? color.toInt() : TColors::clBlack);
    const QVariant charset = label->property("charset");
    f.charset = charset.isValid() ? charset.toInt() : 1;
    return f;
}

void setCellsFont(V &v, const SampleFont &f)
{
    v.font = f.font;
    v.fontColor = f.color;
    v.fontCharset = f.charset;
}

void setFixedFont(V &v, const SampleFont &f)
{
    v.fixedFont = f.font;
    v.fixedFontColor = f.color;
    v.fixedFontCharset = f.charset;
}

// Grids 2 to 11 (the tag editor's to the playlist).
QList<GridAppearance *> secondToPlaylist(const AppearanceTargets &t)
{
    return present(t, AgTagEdit, AgPlaylist);
}

// A number field's whole number; nothing when it holds none.
std::optional<int> number(const QLineEdit *edit)
{
    // Blanks around the number are allowed and a sign is accepted: " 12 " gives 12 and "-5" gives
    // -5. Empty text, "12a" or a value too large for int gives nothing.
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The translations of the drop-down lists; nothing for an index outside the list.
std::function<void(V &)> listValue(const TfrmOptions &o, const QComboBox *list)
{
    // The index is captured by value, so the returned edit outlives this call. The casts need the
    // list's entries in the order of the enumerators. With nothing selected the index is -1, no
    // case matches and the result is an empty function.
    const int i = list->currentIndex();
    if (list == o.cbCells && i >= 0 && i <= 2)
        return [i](V &v) { v.backgroundCells = V::BackgroundCells(i); };
    if (list == o.cbDisplay && i >= 0 && i <= 1)
        return [i](V &v) { v.backgroundDisplay = V::BackgroundDisplay(i); };
    if (list == o.cbScrollBars && i >= 0 && i <= 3)
        return [i](V &v) { v.scrollBars = V::ScrollBars(i); };
    if (list == o.cbHomeEndKeyNav && i >= 0)
        return [i](V &v) { v.homeEndKey = i == 0 ? V::heFirstLastColumn : V::heFirstLastRow; };
    if (list == o.cbScrollHints && i >= 0 && i <= 3)
        return [i](V &v) { v.scrollHints = V::ScrollHints(i); };
    if (list == o.cbLook && i >= 0 && i <= 3)
        return [i](V &v) { v.look = V::Look(i); };
    return {};
}

void applyList(const TfrmOptions &o, const AppearanceTargets &t, const QComboBox *list)
{
    // An empty function tests false, so an unknown list or index leaves the grids as they are.
    if (const auto edit = listValue(o, list))
        each(t.optionGrids(), edit);
}

void markUnreadablePicture(QLineEdit *edit, bool unreadable)
{
    // Works only when the state changes, so typing in the field does not reset palette and tooltip
    // at each key. A field never marked has no such property, which reads as false.
    if (edit->property("unreadablePicture").toBool() == unreadable)
        return;
    edit->setProperty("unreadablePicture", unreadable);
    // Starting from the parent's palette rather than the field's own drops an earlier red when the
    // mark is cleared.
    QPalette pal = edit->parentWidget() ? edit->parentWidget()->palette() : QPalette();
    if (unreadable)
        pal.setColor(QPalette::Text, Qt::red);
    edit->setPalette(pal);
    edit->setToolTip(unreadable ? QStringLiteral("The file is no picture that can be read.") : QString());
}

} // namespace

// Check boxes and number fields are not applied here; their own handlers do that. The colours are
// read from the swatches and the lists go through applyList, as they do when the user changes one.
void ApplyGridSettings(const TfrmOptions &o, const AppearanceTargets &t)
{
    // 1. The cells font; the full copy takes only the catalog grid's character set.
    const SampleFont cells = sampleFont(o.lblGridCellsFont);
    one(t.grids[AgCatalog], [&](V &v) { setCellsFont(v, cells); });
    if (t.grids[AgCatalogCopy]) {
        // Read back after the catalog grid took its font above, so the two steps must stay in this
        // order. Without a catalog grid the sample's own character set is used.
        const int charset = t.grids[AgCatalog] ? t.grids[AgCatalog]->values().fontCharset : cells.charset;
        t.grids[AgCatalogCopy]->change([charset](V &v) { v.fontCharset = charset; });
    }
    each(secondToPlaylist(t), [&](V &v) { setCellsFont(v, cells); });
    // 2. The fixed-cells font.
    const SampleFont fixed = sampleFont(o.lblGridFixedFont);
    each(t.optionGridsAndPlaylist(), [&](V &v) { setFixedFont(v, fixed); });
    // 3 to 10. The colours.
    const QColor sel = o.shGridSelColor->color(), selTo = o.shGridSelColorTo->color();
    const QColor background = o.shGridBackground->color(), activeRow = o.shGridAcRow->color();
    const QColor selText = o.shGridSelText->color(), hint = o.shGridHint->color(), line = o.shGridLine->color();
    each(t.optionGrids(), [&](V &v) { v.selectionColor = sel; });
    each(t.optionGrids(), [&](V &v) { v.selectionColorTo = selTo; });
    each(t.optionGridsAndPlaylist(), [&](V &v) { v.color = background; });
    each(t.optionGrids(), [&](V &v) { v.activeRowColor = activeRow; });
    each(t.optionGridsAndPlaylist(), [&](V &v) { v.selectionTextColor = selText; });
    each(t.optionGrids(), [&](V &v) { v.hintColor = hint; });
    each(t.optionGrids(), [&](V &v) { v.gridLineColor = line; });
    const QColor primary = o.shBandsPrimary->color(), secondary = o.shBandsSecondary->color();
    each(t.bandedGrids(), [&](V &v) {
        v.bandsPrimaryColor = primary;
        v.bandsSecondaryColor = secondary;
    });
    // 11 to 16. The lists.
    for (const QComboBox *list : {o.cbDisplay, o.cbCells, o.cbScrollBars, o.cbHomeEndKeyNav, o.cbScrollHints, o.cbLook})
        applyList(o, t, list);
}

void chGridBandsClick(const TfrmOptions &o, const AppearanceTargets &t)
{
    const bool on = o.chGridBands->isChecked();
    each(t.bandedGrids(), [on](V &v) { v.bandsActive = on; });
}

// Serves both the check box and the path field. Clearing the box removes the picture from the
// grids; a path that cannot be loaded leaves the previous picture in place.
void chGridPicBackgroundClick(TfrmOptions &o, const AppearanceTargets &t)
{
    if (!o.chGridPicBackground->isChecked()) {
        each(t.optionGrids(), [](V &v) { v.backgroundBitmap = QImage(); });
        markUnreadablePicture(o.edBitmap, false);
        return;
    }
    // Only an existing regular file is read; a path still being typed loads nothing.
    const QString path = o.edBitmap->text();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // A path that names no file yet is not marked as unreadable, and a mark left from an
        // earlier path is taken back.
        markUnreadablePicture(o.edBitmap, false);
        return;
    }
    const QImage picture(path);
    // The file exists at this point, so a null image means that its content could not be read as a
    // picture.
    markUnreadablePicture(o.edBitmap, picture.isNull());
    if (!picture.isNull())
        each(t.optionGrids(), [&picture](V &v) { v.backgroundBitmap = picture; });
}

void edLeftPosChange(const TfrmOptions &o, const AppearanceTargets &t)
{
    // While the field holds no number, such as when it is emptied for retyping, the grids keep
    // their last position.
    if (const auto n = number(o.edLeftPos))
        each(t.optionGrids(), [n](V &v) { v.backgroundLeft = *n; });
}

void edTopPosChange(const TfrmOptions &o, const AppearanceTargets &t)
{
    if (const auto n = number(o.edTopPos))
        each(t.optionGrids(), [n](V &v) { v.backgroundTop = *n; });
}

void edFixedRowHeightChange(const TfrmOptions &o, const AppearanceTargets &t)
{
    if (const auto n = number(o.edFixedRowHeight))
        each(t.optionGridsAndPlaylist(), [n](V &v) { v.fixedRowHeight = *n; });
}

void edDefRowHeightChange(const TfrmOptions &o, const AppearanceTargets &t)
{
    const auto n = number(o.edDefRowHeight);
    // Without a default height neither height is written. Otherwise the default goes first and the
    // fixed height last: with 20 and 24 in the two fields, the grids get 20 and then 24 for the
    // fixed row.
    if (!n)
        return;
    each(t.optionGridsAndPlaylist(), [n](V &v) { v.defaultRowHeight = *n; });
    // The fixed row keeps its own height.
    edFixedRowHeightChange(o, t);
}

void chVertLineClick(const TfrmOptions &o, const AppearanceTargets &t)
{
    // The option set is built anew and replaces the old one, so an option missing here is switched
    // off by a click on either line box. Both boxes are read each time, whichever was clicked.
    int options = V::goFixedVertLine | V::goRangeSelect | V::goColSizing;
    if (o.chVertLine->isChecked())
        options |= V::goVertLine;
    if (o.chHorzLine->isChecked())
        options |= V::goHorzLine;
    each(t.optionGrids(), [options](V &v) { v.options = options; });
    // Read back after the change above, so the width follows what the catalog grid now holds. One
    // ticked box gives width 1, both cleared give 0, and the ten option grids share the result.
    const int catalogOptions = t.grids[AgCatalog] ? t.grids[AgCatalog]->values().options : options;
    const int width = (catalogOptions & (V::goVertLine | V::goHorzLine)) ? 1 : 0;
    each(t.optionGrids(), [width](V &v) { v.gridLineWidth = width; });
}

void checkBoxClick(const TfrmOptions &o, const AppearanceTargets &t, const QObject *box)
{
    enum Group { Option, Typing };
    struct Route {
        QCheckBox *TfrmOptions::*box;
        bool V::*field;
        Group group;
    };
    // Being static, the table outlives the call. Each row ties a check box member to the bool it
    // drives and to the grids that take it; a new plain check box needs just a row here.
    static const Route routes[] = {
        {&TfrmOptions::chActiveRowShow, &V::activeRowShow, Option},
        {&TfrmOptions::chSizeHeightWhileTyping, &V::sizeHeightWhileTyping, Typing},
        {&TfrmOptions::chSizeWidthWhileTyping, &V::sizeWidthWhileTyping, Typing},
        {&TfrmOptions::chWordWrap, &V::wordWrap, Option},
        {&TfrmOptions::chShowSel, &V::showSelection, Option},
        {&TfrmOptions::chSelRectangle, &V::selectionRectangle, Option},
        {&TfrmOptions::chSelResize, &V::selectionResizer, Option},
        {&TfrmOptions::chHintShowSizing, &V::hintShowSizing, Option},
        {&TfrmOptions::chHintShowLargeText, &V::hintShowLargeText, Option},
        {&TfrmOptions::chHintShowCells, &V::hintShowCells, Option},
        {&TfrmOptions::chHideFocusRect, &V::hideFocusRect, Option},
        {&TfrmOptions::chCurWalk, &V::cursorWalkEditor, Typing},
    };
    for (const Route &r : routes) {
        const QCheckBox *b = o.*(r.box);
        if (b != box)
            continue;
        const bool on = b->isChecked();
        each(r.group == Typing ? t.typingGrids() : t.optionGrids(), [&r, on](V &v) { v.*(r.field) = on; });
        return;
    }
    // The two line boxes have no row because they feed one combined option set. A box that matches
    // nothing changes nothing, which lets callers pass in other objects.
    if (box == o.chVertLine || box == o.chHorzLine)
        chVertLineClick(o, t);
}

void listChange(const TfrmOptions &o, const AppearanceTargets &t, const QComboBox *list)
{
    applyList(o, t, list);
}

void swatchApplied(const TfrmOptions &o, const AppearanceTargets &t, const ColorSwatch *swatch)
{
    enum Group { Options, OptionsAndPlaylist, Banded };
    struct Route {
        const char *name;
        QColor V::*field;
        Group group;
    };
    // The first route whose name is the swatch's; a swatch of no route (the tag colours) reaches
    // no grid: its windows read it when they next colour their rows.
    static const Route routes[] = {
        {"shGridSelColor", &V::selectionColor, Options},
        {"shGridSelColorTo", &V::selectionColorTo, Options},
        {"shGridAcRow", &V::activeRowColor, Options},
        {"shGridHint", &V::hintColor, Options},
        {"shGridLine", &V::gridLineColor, Options},
        {"shGridBackground", &V::color, OptionsAndPlaylist},
        {"shGridSelText", &V::selectionTextColor, OptionsAndPlaylist},
        {"shBandsPrimary", &V::bandsPrimaryColor, Banded},
        {"shBandsSecondary", &V::bandsSecondaryColor, Banded},
        {"shGridCellsFont", &V::fontColor, OptionsAndPlaylist},
        {"shGridFixedCellsFont", &V::fixedFontColor, OptionsAndPlaylist},
    };
    (void)o;
    const QColor c = swatch->color();
    // Matching goes by object name, so a swatch renamed without its row here no longer reaches the
    // grids. The two font swatches set only the font's colour, and not on the hidden full copy.
    for (const Route &r : routes) {
        if (swatch->objectName() != QLatin1String(r.name))
            continue;
        const QList<GridAppearance *> grids = r.group == Options              ? t.optionGrids()
                                              : r.group == OptionsAndPlaylist ? t.optionGridsAndPlaylist()
                                                                              : t.bandedGrids();
        each(grids, [&r, &c](V &v) { v.*(r.field) = c; });
        return;
    }
}

// Unlike the start-up copy, this gives the hidden full copy the whole cells font and the
// fixed-cells font too. A label that is neither sample changes nothing.
void sampleFontApplied(TfrmOptions &o, const AppearanceTargets &t, const QLabel *label)
{
    const SampleFont f = sampleFont(label);
    // Catalog, its copy, then the second grid to the playlist: 1 + 1 + 10, twelve when they all
    // exist. Only the fixed-font branch uses this list.
    QList<GridAppearance *> grids = present(t, AgCatalog, AgCatalog) + present(t, AgCatalogCopy, AgCatalogCopy);
    grids += secondToPlaylist(t);
    if (label == o.lblGridCellsFont) {
        one(t.grids[AgCatalog], [&f](V &v) { setCellsFont(v, f); });
        one(t.grids[AgCatalogCopy], [&f](V &v) { setCellsFont(v, f); });
        // The explorer list is a plain widget without an appearance object, so it takes the font
        // directly and the colour through its palette; the character set is not passed on.
        if (t.explorerList) {
            t.explorerList->setFont(f.font);
            QPalette pal = t.explorerList->palette();
            pal.setColor(QPalette::Text, f.color);
            t.explorerList->setPalette(pal);
        }
        each(secondToPlaylist(t), [&f](V &v) { setCellsFont(v, f); });
    } else if (label == o.lblGridFixedFont) {
        each(grids, [&f](V &v) { setFixedFont(v, f); });
    }
}

} // namespace GridAppearanceRouting
