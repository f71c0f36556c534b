/*
 * Builds the tables that tie each stored value to a control, one function per section or part of a
 * section. The loader passes these lists to LoadBindings and the saver to SaveBindings, and both
 * go through them in list order, so a binding may rely on the ones before it. Where one value
 * touches several controls, or a list has to be stored, a custom binding brings its own load and
 * save functions, and a check setting can carry a follow-up that brings dependent controls in
 * line. The follow-ups and custom functions look controls up by window and object name when they
 * run, not when the table is built.
 */
#include "settings/settings_sections.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/color_swatch.h"
#include "settings/grid_appearance_wiring.h"
#include "settings/options_window.h"
#include "settings/player_paths.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/tcolor.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace SettingsSections {

namespace {

const char *const Opt = "frmOptions";
const char *const Main = "frmMain";

// Window, control and value names are kept as plain literals in the tables and become a QString
// only here; they are read as Latin-1.
QString S(const char *s)
{
    return QString::fromLatin1(s);
}

// The store is dereferenced without a test. LoadAllSettings and SaveAllSettings return early when
// SettingsIni is null, and other code that runs these bindings must make sure of it too.
TSettingsIni &ini()
{
    return *SettingsIni;
}

// Gives null both when no such control is found and when it is of another class than T. The custom
// functions test the result, so a window that does not exist costs only its own settings.
template<typename T>
T *control(const char *window, const char *name)
{
    return qobject_cast<T *>(FindControl(S(window), S(name)));
}

// After "update the catalog" is loaded: when it is on, "clear the grid" is on and fixed.
std::function<void()> refreshFixesClearGrid(const char *window)
{
    // The lambda keeps only the pointer to the window name, so callers must pass a string that
    // outlives the table, as the literals here do. When the item is off nothing is touched. The
    // ClearGrid binding has to stand before the one using this, otherwise its stored value would
    // overwrite the forced check.
    return [window] {
        if (ControlChecked(S(window), S("mRefreshInCatalog")).value_or(false)) {
            SetControlChecked(S(window), S("mClearGrid"), true);
            SetControlEnabled(S(window), S("mClearGrid"), false);
        }
    };
}

// A list of texts stored as a count value and one value per item named by its index.
void loadTextList(const QString &section, const QString &countName, int cap, const QString &prefix,
                  const std::function<void(const QString &)> &add)
{
    // The cap limits a large stored count, and a negative count makes the loop run zero times.
    // Empty or absent items are skipped without ending the list: with a count of 3 and item 1
    // empty, add is called for items 0 and 2.
    const int count = qMin(ini().ReadInteger(section, countName, 0), cap);
    for (int i = 0; i < count; ++i) {
        const QString text = ini().ReadString(section, prefix + QString::number(i), QString());
        if (!text.isEmpty())
            add(text);
    }
}

// Copies the texts out in list order, so that the index in the result is also the value name under
// which templateList stores the item.
QStringList comboItems(QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

// The combo's items are stored as TemplatesCount and the values "0", "1" and so on. The lambdas
// capture the names by value because they run long after this function has returned. Loading
// appends to the combo and does not clear it first, which suits a load that runs once at start-up.
SettingBinding templateList(const char *section, const char *window, const char *combo)
{
    return CustomSetting(
        section, "TemplatesCount",
        [=] {
            auto *c = control<QComboBox>(window, combo);
            if (!c)
                return;
            // The cap is applied on reading; the save function below writes the whole list with
            // its full count.
            loadTextList(S(section), S("TemplatesCount"), MaxTemplates, QString(),
                         [c](const QString &t) { c->addItem(t); });
        },
        [=] {
            auto *c = control<QComboBox>(window, combo);
            if (!c)
                return;
            const QString text = c->currentText();
            const QStringList items = comboItems(c);
            // The count bounds what is read back, so values left over from a longer list stay in
            // the store but are no longer loaded.
            ini().WriteInteger(S(section), S("TemplatesCount"), int(items.size()));
            for (int i = 0; i < items.size(); ++i)
                ini().WriteString(S(section), QString::number(i), items[i]);
            Q_UNUSED(text);
        });
}

// Font sample labels: the label's font colour is kept with the label.
qint32 sampleColor(QLabel *l)
{
    // A label that was never given a colour has no such property and counts as black, the same
    // default that the load uses.
    const QVariant v = l->property("fontColor");
    return v.isValid() ? v.toInt() : TColors::clBlack;
}

// The colour is kept twice: the property holds the stored number, which sampleColor returns for
// saving, and the palette holds the converted colour for display. Setting only the palette would
// make the save write the old number.
void setSampleColor(QLabel *l, qint32 color)
{
    l->setProperty("fontColor", color);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, TColors::toQColor(color));
    l->setPalette(pal);
}

// The prefix is put before each value name, so "GridCells" gives GridCellsFontName,
// GridCellsFontSize and so on in the Fonts section. keepStyleWhenEmpty decides what an empty
// stored style means: true leaves the label's present style, false clears it.
SettingBinding fontSetting(const char *prefix, const char *labelName, const char *swatchName, bool keepStyleWhenEmpty)
{
    const QString p = S(prefix);
    return CustomSetting(
        "Fonts", prefix,
        [=] {
            auto *l = control<QLabel>(Opt, labelName);
            auto *sw = control<ColorSwatch>(Opt, swatchName);
            if (!l || !sw)
                return;
            const QString s = S("Fonts");
            // The swatch and the label are given the same colour. Saving reads it back from the
            // label alone, so code that changes the swatch must also call for the label's colour
            // to change.
            sw->setBrushColor(ini().ReadInteger(s, p + S("FontColor"), TColors::clBlack));
            setSampleColor(l, ini().ReadInteger(s, p + S("FontColor"), TColors::clBlack));
            QFont f = l->font();
            f.setFamily(ini().ReadString(s, p + S("FontName"), S("Tahoma")));
            // QFont accepts only point sizes above zero, so a stored 0 or negative size becomes 1.
            f.setPointSize(qMax(1, ini().ReadInteger(s, p + S("FontSize"), 8)));
            l->setFont(f);
            // Without a stored charset the label's own property is the default, and the result is
            // held to one byte: 300 becomes 255 and -1 becomes 0.
            const int charset = ini().ReadInteger(s, p + S("FontCharset"), l->property("charset").toInt());
            l->setProperty("charset", qBound(0, charset, 255));
            TfrmOptions::setFontSampleCaption(l);
            // The font is fetched again after the caption has been set, so the style is applied to
            // the font the label has at that moment and not to the earlier copy.
            f = l->font();
            ApplyFontStyleText(f, ini().ReadString(s, p + S("FontStyle"), QString()), keepStyleWhenEmpty);
            l->setFont(f);
        },
        [=] {
            auto *l = control<QLabel>(Opt, labelName);
            if (!l)
                return;
            const QString s = S("Fonts");
            ini().WriteInteger(s, p + S("FontColor"), sampleColor(l));
            ini().WriteString(s, p + S("FontName"), l->font().family());
            // The stored size is a whole number, so a fractional size is rounded: 8.25 is written
            // as 8.
            ini().WriteInteger(s, p + S("FontSize"), qRound(l->font().pointSizeF()));
            ini().WriteInteger(s, p + S("FontCharset"), l->property("charset").toInt());
            // A fixed-cells font without style is written as "Regular", so it is not bold again at the
            // next start; the cells font keeps the empty text.
            const QString style = FontStyleText(l->font());
            ini().WriteString(s, p + S("FontStyle"), style.isEmpty() && keepStyleWhenEmpty ? S("Regular") : style);
        });
}

// The first entry, mp3, has its own default and the other eleven share the second one. This lets
// NewCatalog start with every format on and AddItems with mp3 alone.
QList<SettingBinding> formatChecks(const char *section, const char *window, bool mp3Default, bool othersDefault)
{
    // The two arrays are matched by position, and the loop below runs to a fixed 12. A new format
    // needs an entry at the same place in both arrays and a higher bound.
    static const char *const names[] = {"mp3", "ogg", "wma", "ape", "fla", "wav",
                                        "spx", "tta", "aac", "mpc", "ac3", "wv"};
    static const char *const boxes[] = {"cbMp3", "cbOgg", "cbWma", "cbApe", "cbFla", "cbWav",
                                        "cbSpx", "cbTta", "cbAac", "cbMpc", "cbAc3", "cbWv"};
    QList<SettingBinding> list;
    for (int i = 0; i < 12; ++i)
        list << CheckSetting(section, names[i], i == 0 ? mp3Default : othersDefault, window, boxes[i]);
    return list;
}

// The name may belong to a view, whose grid is then returned, or to a grid object itself. If it is
// neither, or nothing is found, the result is null.
StringGrid *gridOf(const char *window, const char *name)
{
    QObject *o = FindControl(S(window), S(name));
    if (auto *v = qobject_cast<StringGridView *>(o))
        return v->grid();
    return qobject_cast<StringGrid *>(o);
}

} // namespace

// Each word after Bold brings its own comma, so bold with underline gives "Bold,Underline" and
// italic alone gives ",Italic" with a leading comma. A font without any of the four styles gives
// the empty text.
QString FontStyleText(const QFont &font)
{
    QString t;
    if (font.bold())
        t += QStringLiteral("Bold");
    if (font.italic())
        t += QStringLiteral(",Italic");
    if (font.underline())
        t += QStringLiteral(",Underline");
    if (font.strikeOut())
        t += QStringLiteral(",StrikeOut");
    return t;
}

// The words are looked for anywhere in the text and in exact letter case, so a leading comma or
// the order does not matter. Flags whose word is absent are switched off: "Regular" contains none
// of the four and clears them all, which an empty text does only when keepWhenEmpty is false.
void ApplyFontStyleText(QFont &font, const QString &text, bool keepWhenEmpty)
{
    if (text.isEmpty() && keepWhenEmpty)
        return;
    font.setBold(text.contains(QStringLiteral("Bold")));
    font.setItalic(text.contains(QStringLiteral("Italic")));
    font.setUnderline(text.contains(QStringLiteral("Underline")));
    font.setStrikeOut(text.contains(QStringLiteral("StrikeOut")));
}

// These load in step 3, just before the association check. That check reads cbAssociateFiles
// directly afterwards, so the Associate value has to stay in this table and not move to a later
// one.
QList<SettingBinding> GeneralFirst()
{
    return {CheckSetting("General", "SaveRecent", true, Opt, "cbSaveRecent"),
            CheckSetting("General", "Associate", true, Opt, "cbAssociateFiles"),
            CheckSetting("General", "RemoveSpaces", false, Opt, "cbRemoveSpaces"),
            CheckSetting("General", "CheckUpdates", false, Opt, "cbAutoCheckUpdates")};
}

// The follow-ups use value_or for a menu item that cannot be found. For the tool bar and status
// bar this means true, so a missing item leaves the bar shown.
QList<SettingBinding> GeneralMain()
{
    QList<SettingBinding> l;
    l << CheckSetting("General", "ShowSysTray", false, Opt, "cbSysTray");
    l << CheckSetting("General", "ToolBar", true, Main, "mToolbar", [] {
        SetControlVisible(S(Main), S("AdvToolBar"), ControlChecked(S(Main), S("mToolbar")).value_or(true));
    });
    l << CheckSetting("General", "StatusBar", true, Main, "mStatusBar", [] {
        SetControlVisible(S(Main), S("AdvStatusBar"), ControlChecked(S(Main), S("mStatusBar")).value_or(true));
    });
    l << SizeSetting(SettingBinding::Width, "General", "GroupPanelWidth", 174, Main, "Panel");
    l << SizeSetting(SettingBinding::Height, "General", "GroupPanelHeight", 175, Main, "ListBoxGr");
    // Only the on state acts here: it checks the button and shows the splitter and the panel. With
    // the value off nothing is hidden by this follow-up.
    l << CheckSetting("General", "Groups", true, Main, "mGroups", [] {
        if (ControlChecked(S(Main), S("mGroups")).value_or(false)) {
            SetControlChecked(S(Main), S("tbGroups"), true);
            SetControlVisible(S(Main), S("Splitter2"), true);
            SetControlVisible(S(Main), S("Panel"), true);
        }
    });
    l << CustomSetting(
        "General", "GridActivePage",
        [] {
            // True means the first page. For false the second page is opened, mGridBrowser is
            // disabled and mCatExplorer is enabled in its place; for true nothing but the enabling
            // of mGridBrowser happens.
            const bool grid = ini().ReadBool(S("General"), S("GridActivePage"), true);
            SetControlEnabled(S(Main), S("mGridBrowser"), grid);
            if (!grid) {
                if (auto *pager = control<QTabWidget>(Main, "AdvOfficePager"))
                    pager->setCurrentIndex(1);
                SetControlEnabled(S(Main), S("mCatExplorer"), true);
                // The shortcut is taken from this action before Ctrl+Tab goes to the other one. Qt
                // treats a key sequence held by two active actions as ambiguous and triggers
                // neither.
                if (auto *a = control<QAction>(Main, "mGridBrowser"))
                    a->setShortcut(QKeySequence());
                if (auto *a = control<QAction>(Main, "mCatExplorer"))
                    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
            }
        },
        [] {
            // The page is stored as a yes or no value, so any page other than the first is written
            // as false. Without the pager the stored value is kept.
            if (auto *pager = control<QTabWidget>(Main, "AdvOfficePager"))
                ini().WriteBool(S("General"), S("GridActivePage"), pager->currentIndex() == 0);
        });
    // When the list view is stored as off, the marks action is triggered and not just checked, so
    // that whatever is connected to it runs as after a user's click. A missing item counts as on
    // and triggers nothing.
    l << CheckSetting("General", "ViewStyleList", true, Main, "pExpViewList", [] {
        if (!ControlChecked(S(Main), S("pExpViewList")).value_or(true)) {
            if (auto *a = control<QAction>(Main, "pExpViewMarks"))
                a->trigger();
        }
    });
    l << CheckSetting("General", "SearchFooter", false, Main, "mSearchFooter");
    l << CheckSetting("General", "FooterAutoSearch", false, Main, "mSFAutosearch");
    l << CheckSetting("General", "FooterSearchShowMatchCase", false, Main, "mSFShowMatchCase");
    // The follow-up reads mSFAutosearch, so FooterAutoSearch must be loaded earlier in this list.
    // It sets only whether the item can be used; its check mark keeps the stored value.
    l << CheckSetting("General", "FooterSearchActiveCol", false, Main, "mSFSearchActiveCol", [] {
        SetControlEnabled(S(Main), S("mSFSearchActiveCol"),
                          ControlChecked(S(Main), S("mSFAutosearch")).value_or(false));
    });
    // ReloadLanguageDependentLists finds this binding by its control name to restore the choice
    // after a language switch. If the control is renamed, the name list there must follow.
    l << IndexSetting("General", "OnStartup", 1, Opt, "cbAtTheStart");
    l << TextSetting("General", "WinAmp", DefaultWinampPath(), Opt, "edWinAmp");
    l << TextSetting("General", "AIMP", DefaultAimpPath(), Opt, "edAIMP");
    l << TextSetting("General", "WMP", DefaultWmpPath(), Opt, "edWMP");
    return l;
}

// These three are only saved from this table, because the loader reads them itself: the language
// has to be in force before other values reach controls, and the styles depend on whether this is
// the first run.
QList<SettingBinding> GeneralCloseOnly()
{
    return {IndexSetting("General", "ProgramStyle", 4, Opt, "cbMenuStyle"),
            IndexSetting("General", "GridStyle", 4, Opt, "cbGridStyle"), CustomSetting("General", "Language", {}, [] {
                // With no language selected an empty text is written, which loadLanguage takes as
                // English at the next start. This happens after a stored name matched none of the
                // listed languages.
                if (auto *c = control<QComboBox>(Opt, "cbLanguages"))
                    ini().WriteString(S("General"), S("Language"),
                                      c->currentIndex() >= 0 ? c->currentText() : QString());
            })};
}

// The order matters here: the target comes first, then the two volumes, and only then the call
// that hands the volume to the player.
QList<SettingBinding> PlayerMain()
{
    QList<SettingBinding> l;
    l << CustomSetting(
        "Player", "AjustToPlayer",
        [] {
            static const char *const targets[] = {"pIntToItself", "pIntToWinamp", "pIntToAIMP"};
            const int t = ini().ReadInteger(S("Player"), S("AjustToPlayer"), 0);
            // The stored number indexes the array, so the range is tested first; a value such as 3
            // or -1 leaves the target as it is. The action is triggered rather than checked so
            // that its handlers run.
            if (t >= 0 && t < 3) {
                if (auto *a = control<QAction>(Main, targets[t]))
                    a->trigger();
            }
        },
        [] {
            static const char *const targets[] = {"pIntToItself", "pIntToWinamp", "pIntToAIMP"};
            // The first checked target in array order is written. If none is checked or found, the
            // stored value stays. The array must keep the same order as in the load function,
            // since the position is what is stored.
            for (int t = 0; t < 3; ++t) {
                if (ControlChecked(S(Main), S(targets[t])).value_or(false)) {
                    ini().WriteInteger(S("Player"), S("AjustToPlayer"), t);
                    return;
                }
            }
        });
    // The built-in player's volume is the width of the volume bar; the stored value is kept as it is.
    l << SizeSetting(SettingBinding::Width, "Player", "Volume", 51, Main, "paVolFront");
    // The second volume has no control of its own and is carried in the Tag property of the volume
    // bar. It is written back only if the property exists, so a bar that never received a value
    // does not overwrite the stored one with 0.
    l << CustomSetting(
        "Player", "WinampVolume",
        [] {
            if (QObject *bar = FindControl(S(Main), S("paVolFront")))
                bar->setProperty("Tag", ini().ReadInteger(S("Player"), S("WinampVolume"), 51));
        },
        [] {
            if (QObject *bar = FindControl(S(Main), S("paVolFront")); bar && bar->property("Tag").isValid())
                ini().WriteInteger(S("Player"), S("WinampVolume"), bar->property("Tag").toInt());
        });
    // Stands after both volume bindings so that the hook finds the bar's width and Tag already
    // set. It passes the number from the store, not the bar's width, and has no save function
    // because the two bindings above write the values.
    l << CustomSetting("Player", "",
                       [] {
                           if (SettingsLoaderHooks().applyPlayerVolume)
                               SettingsLoaderHooks().applyPlayerVolume(ini().ReadInteger(S("Player"), S("Volume"), 51));
                       },
                       {});
    l << CheckSetting("General", "Player", true, Main, "mPlayer", [] {
        SetControlVisible(S(Main), S("paPlayer"), ControlChecked(S(Main), S("mPlayer")).value_or(true));
    });
    // One value drives two controls, the image's visibility and the menu item's check mark. Saving
    // reads the menu item alone, so the two have to be changed together while the program runs.
    l << CustomSetting(
        "Player", "PlaylistVisible",
        [] {
            const bool on = ini().ReadBool(S("Player"), S("PlaylistVisible"), true);
            SetControlVisible(S(Main), S("imgHgPl"), on);
            SetControlChecked(S(Main), S("mPlaylistEditor"), on);
        },
        [] {
            if (const auto on = ControlChecked(S(Main), S("mPlaylistEditor")))
                ini().WriteBool(S("Player"), S("PlaylistVisible"), *on);
        });
    l << CheckSetting("Player", "RemainingTime", false, Opt, "cbRemainingTime");
    // The state is copied to the button and to the second menu item, because only pShuffle is
    // bound to the store. Repeat below works in the same way with pRepeat.
    l << CheckSetting("Player", "Shuffle", false, Main, "pShuffle", [] {
        const bool on = ControlChecked(S(Main), S("pShuffle")).value_or(false);
        SetControlChecked(S(Main), S("btnShuffle"), on);
        SetControlChecked(S(Main), S("pPlShuffle"), on);
    });
    l << CheckSetting("Player", "Repeat", false, Main, "pRepeat", [] {
        const bool on = ControlChecked(S(Main), S("pRepeat")).value_or(false);
        SetControlChecked(S(Main), S("btnRepeat"), on);
        SetControlChecked(S(Main), S("pPlRepeat"), on);
    });
    l << CheckSetting("Player", "Notifycation", true, Opt, "cbShowNotify");
    l << SizeSetting(SettingBinding::Width, "Player", "PanelWidth", 248, Main, "paFitPlayer");
    return l;
}

// The first six formats have their own default colours and the remaining eight start white. The
// Enabled check box, off by default, is stored in the same section as the colours.
QList<SettingBinding> ColorHG()
{
    const char *const w = "frmFilter";
    return {
        SwatchSetting("ColorHG", "Mp3", 0xDFFFDF, w, "shMp3"),  SwatchSetting("ColorHG", "Ogg", 0xDFF4F4, w, "shOgg"),
        SwatchSetting("ColorHG", "Wma", 0xFFF4FF, w, "shWma"),  SwatchSetting("ColorHG", "Ape", 0xFAF0E9, w, "shApe"),
        SwatchSetting("ColorHG", "Fla", 0xEAF7E8, w, "shFla"),  SwatchSetting("ColorHG", "Wav", 0xFFFFDF, w, "shWav"),
        SwatchSetting("ColorHG", "Cda", 0xFFFFFF, w, "shCda"),  SwatchSetting("ColorHG", "Vqf", 0xFFFFFF, w, "shVqf"),
        SwatchSetting("ColorHG", "Spx", 0xFFFFFF, w, "shSpx"),  SwatchSetting("ColorHG", "Tta", 0xFFFFFF, w, "shTta"),
        SwatchSetting("ColorHG", "Aac", 0xFFFFFF, w, "shAac"),  SwatchSetting("ColorHG", "Mpc", 0xFFFFFF, w, "shMpc"),
        SwatchSetting("ColorHG", "Ac3", 0xFFFFFF, w, "shAc3"),  SwatchSetting("ColorHG", "Wv", 0xFFFFFF, w, "shWv"),
        CheckSetting("ColorHG", "Enabled", false, w, "cbColor")};
}

// The value names are the stored form and must keep their exact spelling, RepaceEmpty included:
// under another name the user's value would not be found and the default would be used. ClearGrid
// stands before RefreshInCatalog because the latter's follow-up may force it on.
QList<SettingBinding> FNameTag()
{
    const char *const w = "frmFNameTag";
    return {CheckSetting("FNameTag", "DelSpacesAuto", true, w, "mDelSpacesAuto"),
            CheckSetting("FNameTag", "ReadID3v1", true, w, "mReadID3v1"),
            CheckSetting("FNameTag", "ReadID3v2", true, w, "mReadID3v2"),
            CheckSetting("FNameTag", "SaveID3v1", true, w, "mSaveID3v1"),
            CheckSetting("FNameTag", "SaveID3v2", true, w, "mSaveID3v2"),
            CheckSetting("FNameTag", "RepaceEmpty", false, w, "mReplaceEmp"),
            CheckSetting("FNameTag", "ClearGrid", true, w, "mClearGrid"),
            CheckSetting("FNameTag", "RefreshInCatalog", true, w, "mRefreshInCatalog", refreshFixesClearGrid(w))};
}

// mRefreshInCatalog is mirrored to the check box cbRefreshInCatalog after loading. The last two
// colours belong to this section in the store, but their swatches are on the Options window.
QList<SettingBinding> TagFName()
{
    const char *const w = "frmTagFName";
    return {CheckSetting("TagFName", "DelSpacesAuto", true, w, "mDelSpacesAuto"),
            CheckSetting("TagFName", "ApplyToExt", false, w, "mApplyToExt"),
            CheckSetting("TagFName", "ReadID3v1", false, w, "mReadID3v1"),
            CheckSetting("TagFName", "ReadID3v2", false, w, "mReadID3v2"),
            CheckSetting("TagFName", "ShowPath", true, w, "mShowPath"),
            CheckSetting("TagFName", "ShowTags", false, w, "mShowTags"),
            CheckSetting("TagFName", "RefreshInCatalog", true, w, "mRefreshInCatalog",
                         [w] {
                             SetControlChecked(S(w), S("cbRefreshInCatalog"),
                                               ControlChecked(S(w), S("mRefreshInCatalog")).value_or(true));
                         }),
            CheckSetting("TagFName", "ColorHightlighting", true, w, "mShowColor"),
            SwatchSetting("TagFName", "chSuccessful", 0xCCFFCC, Opt, "shTagFnSuccess"),
            SwatchSetting("TagFName", "chError", 0x99CCFF, Opt, "shTagFnError")};
}

// The loader calls FitTagEditorLayout right before this table, so the panel height and width are
// set on the fitted layout; in the other order the fitting would work on the stored sizes.
// ClearGrid again precedes RefreshInCatalog, whose follow-up may fix it to on.
QList<SettingBinding> TagEdit()
{
    const char *const w = "frmTagEdit";
    return {SizeSetting(SettingBinding::Height, "TagEdit", "PanelHeight", 305, w, "Panel"),
            SizeSetting(SettingBinding::Width, "TagEdit", "ID3v2Width", 321, w, "PanelID3v2"),
            CheckSetting("TagEdit", "DelSpacesAuto", true, w, "mDelSpacesAuto"),
            CheckSetting("TagEdit", "SaveID3v1", true, w, "mSaveID3v1"),
            CheckSetting("TagEdit", "SaveID3v2", true, w, "mSaveID3v2"),
            CheckSetting("TagEdit", "ClearGrid", true, w, "mClearGrid"),
            CheckSetting("TagEdit", "SynchronizePositions", false, w, "mSynchGridPos"),
            TabSetting("TagEdit", "TabIndex", 1, w, "AdvTabSet"),
            CheckSetting("TagEdit", "RefreshInCatalog", true, w, "mRefreshInCatalog", refreshFixesClearGrid(w)),
            CheckSetting("TagEdit", "ColorHightlighting", true, w, "mColorHighlight"),
            SwatchSetting("TagEdit", "ID3v1", 0xFFFFCC, Opt, "shTEID3v1"),
            SwatchSetting("TagEdit", "ID3v2", 0x99FFFF, Opt, "shTEID3v2"),
            SwatchSetting("TagEdit", "ID3v1ID3v2", 0xCCFFCC, Opt, "shTEID3v1v2"),
            SwatchSetting("TagEdit", "ApeColor", 0xFFFFCC, Opt, "shTEApe"),
            SwatchSetting("TagEdit", "OggColor", 0x99FFFF, Opt, "shTEOgg"),
            SwatchSetting("TagEdit", "FlacColor", 0xFFFFCC, Opt, "shTEFlac"),
            SwatchSetting("TagEdit", "MP4Color", 0xFFFFCC, Opt, "shTEMP4"),
            SwatchSetting("TagEdit", "NoTags", 0x99CCFF, Opt, "shTENoTagsNotFound"),
            SwatchSetting("TagEdit", "WmaColor", 0xFFF4FF, Opt, "shTEWma")};
}

QList<SettingBinding> PlayerLate()
{
    return {CheckSetting("Player", "AlwaysShow", true, Opt, "chPlAlwaysPlayer"),
            CustomSetting(
                "Player", "MSTimeFormat",
                [] {
                    // Only a stored true selects this radio button. For false nothing is done, and
                    // the selection the window was created with stays.
                    if (ini().ReadBool(S("Player"), S("MSTimeFormat"), false))
                        SetControlChecked(S(Opt), S("rbPlMinSec"), true);
                },
                [] {
                    if (const auto on = ControlChecked(S(Opt), S("rbPlMinSec")))
                        ini().WriteBool(S("Player"), S("MSTimeFormat"), *on);
                })};
}

// An empty QVariant gives no default colour for the active row, the grid lines and the primary
// band, which differs from the 0 of GridSelTextColor, a real colour. BitmapCells and BitmapDisplay
// are among the lists that ReloadLanguageDependentLists loads again, so their control names must
// match the ones there.
QList<SettingBinding> Colors()
{
    return {
        SwatchSetting("Colors", "GridSelColor", 0x94E6FB, Opt, "shGridSelColor"),
        SwatchSetting("Colors", "GridSelColorTo", 0x1595EE, Opt, "shGridSelColorTo"),
        SwatchSetting("Colors", "GridBackground", 0xFFFFFF, Opt, "shGridBackground"),
        SwatchSetting("Colors", "GridActiveRow", QVariant(), Opt, "shGridAcRow"),
        SwatchSetting("Colors", "GridSelTextColor", 0, Opt, "shGridSelText"),
        SwatchSetting("Colors", "GridHintColor", TColors::clInfoBk, Opt, "shGridHint"),
        SwatchSetting("Colors", "GridLineColor", QVariant(), Opt, "shGridLine"),
        CheckSetting("Colors", "GridBands", true, Opt, "chGridBands", [] { RunAppearanceHandler(S("chGridBands")); }),
        SwatchSetting("Colors", "BandsPrimaryColor", QVariant(), Opt, "shBandsPrimary"),
        SwatchSetting("Colors", "BandsSecondaryColor", 0xFFFFFF, Opt, "shBandsSecondary"),
        CheckSetting("Colors", "PictureBackground", false, Opt, "chGridPicBackground",
                     [] { RunAppearanceHandler(S("chGridPicBackground")); }),
        TextSetting("Colors", "Bitmap", QString(), Opt, "edBitmap"),
        NumberTextSetting("Colors", "BitmapPosLeft", 0, Opt, "edLeftPos", "udLeftPos"),
        NumberTextSetting("Colors", "BitmapPosTop", 0, Opt, "edTopPos", "udTopPos"),
        IndexSetting("Colors", "BitmapCells", 2, Opt, "cbCells"),
        IndexSetting("Colors", "BitmapDisplay", 1, Opt, "cbDisplay")};
}

// The flag differs on purpose between the two: an empty stored style makes the cells font plain,
// while the fixed cells keep the style their label already has.
QList<SettingBinding> Fonts()
{
    return {fontSetting("GridCells", "lblGridCellsFont", "shGridCellsFont", false),
            fontSetting("GridFixedCells", "lblGridFixedFont", "shGridFixedCellsFont", true)};
}

// The check boxes give their defaults for a store without a Grids section. The six index settings
// are loaded again after a language switch, found by their control names. The loader copies the
// finished appearance to the grids later, in step 11, so this table only fills the Options window.
QList<SettingBinding> Grids()
{
    return {CheckSetting("Grids", "ActiveRowShow", false, Opt, "chActiveRowShow"),
            CheckSetting("Grids", "SizeHeightWhileTyping", false, Opt, "chSizeHeightWhileTyping"),
            CheckSetting("Grids", "SizeWidthWhileTyping", false, Opt, "chSizeWidthWhileTyping"),
            CheckSetting("Grids", "WordWrap", false, Opt, "chWordWrap"),
            CheckSetting("Grids", "ShowSel", true, Opt, "chShowSel"),
            CheckSetting("Grids", "SelRect", false, Opt, "chSelRectangle"),
            CheckSetting("Grids", "SelResize", false, Opt, "chSelResize"),
            CheckSetting("Grids", "VertLine", true, Opt, "chVertLine"),
            CheckSetting("Grids", "HorzLine", false, Opt, "chHorzLine"),
            CheckSetting("Grids", "HintShowSizing", true, Opt, "chHintShowSizing"),
            CheckSetting("Grids", "HintShowLargeText", true, Opt, "chHintShowLargeText"),
            CheckSetting("Grids", "HintShowCells", false, Opt, "chHintShowCells"),
            CheckSetting("Grids", "HideFocusRect", true, Opt, "chHideFocusRect"),
            CheckSetting("Grids", "CurWalk", false, Opt, "chCurWalk", [] { RunAppearanceHandler(S("chCurWalk")); }),
            IndexSetting("Grids", "DblClick", 5, Opt, "cbGridMouseClick"),
            IndexSetting("Grids", "EnterKeyPress", 0, Opt, "cbGridKeyPress"),
            IndexSetting("Grids", "ScrollBars", 0, Opt, "cbScrollBars"),
            IndexSetting("Grids", "HomeEndKey", 1, Opt, "cbHomeEndKeyNav"),
            IndexSetting("Grids", "ScrollHints", 1, Opt, "cbScrollHints"),
            IndexSetting("Grids", "Look", 3, Opt, "cbLook"),
            NumberTextSetting("Grids", "DefaultRowHeight", 19, Opt, "edDefRowHeight", "udDefRowHeight"),
            NumberTextSetting("Grids", "FixedRowHeight", 20, Opt, "edFixedRowHeight", "udFixedRowHeight")};
}

QList<SettingBinding> Columns()
{
    return {CustomSetting(
        "Columns", "",
        [] {
            auto *clb = control<QListWidget>("frmColumns", "clb");
            if (!clb)
                return;
            // Whether the section exists is asked once before the loop. A section that exists but
            // lacks some column number shows that column, since the default for a single value is
            // true.
            const bool stored = ini().KeyExists(S("Columns"));
            StringGrid *sg = gridOf(Main, "sg");
            // The row number in the list is also the grid's column number and the stored name. The
            // loop stops at 23 or at the end of the list, whichever comes first.
            for (int i = 0; i < 23 && i < clb->count(); ++i) {
                bool shown;
                if (stored)
                    shown = ini().ReadBool(S("Columns"), QString::number(i), true);
                else
                    shown = i <= 5 || i >= 16;
                clb->item(i)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
                // Columns are only hidden here, never shown again, so this relies on a grid whose
                // columns are still visible. Without the grid the list is filled all the same.
                if (!shown && sg)
                    sg->hideColumn(i);
            }
        },
        [] {
            auto *clb = control<QListWidget>("frmColumns", "clb");
            if (!clb)
                return;
            for (int i = 0; i < clb->count(); ++i)
                ini().WriteBool(S("Columns"), QString::number(i), clb->item(i)->checkState() == Qt::Checked);
        })};
}

QList<SettingBinding> Find()
{
    const char *const w = "frmFind";
    QList<SettingBinding> l;
    l << CustomSetting(
        "Find", "Count",
        [w] {
            auto *c = control<QComboBox>(w, "ComboBox");
            if (!c)
                return;
            // The search texts share the section with the check boxes below; being named by plain
            // numbers, they cannot collide with names such as Artist.
            loadTextList(S("Find"), S("Count"), MaxFindHistory, QString(), [c](const QString &t) { c->addItem(t); });
        },
        [w] {
            auto *c = control<QComboBox>(w, "ComboBox");
            if (!c)
                return;
            // Count is the full number of items, while the texts are written only up to
            // MaxFindHistory. loadTextList applies the same cap, so the surplus is not looked for
            // at the next start.
            ini().WriteInteger(S("Find"), S("Count"), c->count());
            for (int i = 0; i < c->count() && i < MaxFindHistory; ++i)
                ini().WriteString(S("Find"), QString::number(i), c->itemText(i));
        });
    // Each pair holds the stored name and the check box name, which often differ, as Title and
    // cbSongName do. The strings are literals, so the pointers stay valid after this local array
    // is gone.
    const std::pair<const char *, const char *> checks[] = {
        {"WholeWord", "cbWholeWords"},  {"MatchCase", "cbCaseSens"},
        {"FileName", "cbFileName"},     {"Artist", "cbArtist"},
        {"Title", "cbSongName"},        {"Album", "cbAlbum"},
        {"Comment", "cbComment"},       {"Lyrics", "cbSongText"},
        {"Composer", "cbComposer"},     {"URL", "cbURL"},
        {"OrigArtist", "cbOrigArtist"}, {"Copyright", "cbCopyright"},
        {"Encoded", "cbCoded"},         {"ImgComment", "cbPicComment"},
        {"UserField", "cbUserField"},   {"Image", "cbImage"}};
    for (const auto &[name, box] : checks) {
        // Five of the sixteen fields are on by default. The names are compared by content with
        // strcmp, because == on these pointers would compare addresses.
        const bool def = !strcmp(name, "FileName") || !strcmp(name, "Artist") || !strcmp(name, "Title")
                         || !strcmp(name, "Album") || !strcmp(name, "Comment");
        l << CheckSetting("Find", name, def, w, box);
    }
    return l;
}

// File name and file size are the only criteria that are on by default; the tag and audio ones
// start off.
QList<SettingBinding> DupFinder()
{
    const char *const w = "frmDupFinder";
    return {CheckSetting("DupFinder", "Artist", false, w, "cbArtist"),
            CheckSetting("DupFinder", "Title", false, w, "cbTitle"),
            CheckSetting("DupFinder", "Album", false, w, "cbAlbum"),
            CheckSetting("DupFinder", "Year", false, w, "cbYear"),
            CheckSetting("DupFinder", "Genre", false, w, "cbGenre"),
            CheckSetting("DupFinder", "Bitrate", false, w, "cbBitrate"),
            CheckSetting("DupFinder", "Frequency", false, w, "cbFreq"),
            CheckSetting("DupFinder", "Duration", false, w, "cbDuration"),
            CheckSetting("DupFinder", "FileName", true, w, "cbFileName"),
            CheckSetting("DupFinder", "FileSize", true, w, "cbFileSize")};
}

QList<SettingBinding> NewCatalog()
{
    const char *const w = "frmNewCatalog";
    QList<SettingBinding> l;
    l << CustomSetting(
        "NewCatalog", "PathsCount",
        [w] {
            auto *list = control<QListWidget>(w, "lvDirList");
            if (!list)
                return;
            loadTextList(S("NewCatalog"), S("PathsCount"), MaxCatalogRoots, QString(), [list](const QString &t) {
                // What follows the last slash is dropped, so "D:/Music/a" becomes "D:/Music/",
                // while a text that already ends in a slash is unchanged. A text without any slash
                // is not taken.
                const int slash = t.lastIndexOf(QLatin1Char('/'));
                if (slash < 0)
                    return;
                const QString folder = t.left(slash + 1);
                // Two stored paths can give the same folder after the cut, so a folder already in
                // the list is not added twice.
                if (list->findItems(folder, Qt::MatchExactly).isEmpty())
                    list->addItem(folder);
            });
        },
        [w] {
            auto *list = control<QListWidget>(w, "lvDirList");
            if (!list)
                return;
            const int n = list->count();
            // Both the count and the loop are held to MaxCatalogRoots, so the stored count agrees
            // with the number of folders written.
            ini().WriteInteger(S("NewCatalog"), S("PathsCount"), qMin(n, MaxCatalogRoots));
            for (int i = 0; i < n && i < MaxCatalogRoots; ++i)
                ini().WriteString(S("NewCatalog"), QString::number(i), list->item(i)->text());
        });
    l << CheckSetting("NewCatalog", "IncludeSubdirs", true, w, "cbScanSubDirs");
    l << CheckSetting("NewCatalog", "ScanComputer", false, w, "cbScanComputer");
    l << formatChecks("NewCatalog", w, true, true);
    return l;
}

// Only mp3 is on by default here, unlike in the catalog building table, which starts with all
// twelve formats on.
QList<SettingBinding> AddItems()
{
    QList<SettingBinding> l = formatChecks("AddItems", "frmAddItems", true, false);
    l << TextSetting("AddItems", "LastDir", QString(), "frmAddItems", "edPath");
    return l;
}

QList<SettingBinding> DelSpaces()
{
    const char *const w = "frmDelSpaces";
    return {CheckSetting("DelSpaces", "BetweenWords", true, w, "chbDelBetween"),
            CustomSetting(
                "DelSpaces", "DeleteFrom",
                [w] {
                    static const char *const radios[] = {"rbDelStart", "rbDelEnd", "rbDelBoth"};
                    // The array position is the stored number: 0 for the start, 1 for the end, 2
                    // for both. A missing value gives 2, and a number outside 0 to 2 leaves the
                    // radio buttons as they are.
                    const int v = ini().ReadInteger(S("DelSpaces"), S("DeleteFrom"), 2);
                    if (v >= 0 && v < 3)
                        SetControlChecked(S(w), S(radios[v]), true);
                },
                [w] {
                    // 2 is the result when neither of the other two is checked. The last test asks
                    // only whether rbDelBoth was found at all, not whether it is checked; without
                    // that control nothing is written and the stored value stays.
                    int v = 2;
                    if (ControlChecked(S(w), S("rbDelStart")).value_or(false))
                        v = 0;
                    else if (ControlChecked(S(w), S("rbDelEnd")).value_or(false))
                        v = 1;
                    else if (!ControlChecked(S(w), S("rbDelBoth")))
                        return;
                    ini().WriteInteger(S("DelSpaces"), S("DeleteFrom"), v);
                })};
}

QList<SettingBinding> ReplaceSymbols()
{
    const char *const w = "frmSymbReplace";
    return {CheckSetting("ReplaceSymbols", "CaseSens", false, w, "cbCase"),
            CustomSetting(
                "ReplaceSymbols", "Count",
                [w] {
                    StringGrid *g = gridOf(w, "sg");
                    if (!g)
                        return;
                    // A negative count becomes 0 and a large one is cut to MaxReplacePairs. With 0
                    // the grid is left untouched, including its row count.
                    const int count = qBound(0, ini().ReadInteger(S("ReplaceSymbols"), S("Count"), 0), MaxReplacePairs);
                    if (count == 0)
                        return;
                    // Row 0 is not used for pairs, so the grid needs one row more than there are
                    // pairs. With a count of 2 it gets 3 rows, and find0 and replace0 go to row 1.
                    // Pairs with empty texts are kept as rows, unlike the items of loadTextList.
                    g->setRowCount(count + 1);
                    for (int i = 0; i < count; ++i) {
                        g->setCell(0, i + 1,
                                   ini().ReadString(S("ReplaceSymbols"), S("find") + QString::number(i), QString()));
                        g->setCell(1, i + 1,
                                   ini().ReadString(S("ReplaceSymbols"), S("replace") + QString::number(i), QString()));
                    }
                },
                [w] {
                    StringGrid *g = gridOf(w, "sg");
                    if (!g)
                        return;
                    // The first row is left out of the count, and the numbers in the names are
                    // shifted back by one, so row 1 is written as find0 and replace0, matching the
                    // load function.
                    ini().WriteInteger(S("ReplaceSymbols"), S("Count"), g->rowCount() - 1);
                    for (int r = 1; r < g->rowCount(); ++r) {
                        ini().WriteString(S("ReplaceSymbols"), S("find") + QString::number(r - 1), g->cell(0, r));
                        ini().WriteString(S("ReplaceSymbols"), S("replace") + QString::number(r - 1), g->cell(1, r));
                    }
                })};
}

// Template must come after the list: Qt selects the first item added to an empty combo box, which
// would replace a text set earlier. The text is stored separately because it need not be one of
// the items.
QList<SettingBinding> FNameTagTemplates()
{
    const char *const w = "frmFNameTag";
    return {templateList("FNameTag", w, "ComboBox"), TabSetting("FNameTag", "ActivePageTag", 0, w, "AdvTabSet"),
            TextSetting("FNameTag", "Template", QStringLiteral("%ARTIST - %TITLE"), w, "ComboBox")};
}

// The control named Edit is handled as a combo box by templateList, and its text is again set
// after its items. The width of sgTmp shares the section with the values of the earlier TagFName
// table.
QList<SettingBinding> TagFNameTemplates()
{
    const char *const w = "frmTagFName";
    return {templateList("TagFName", w, "Edit"),
            TextSetting("TagFName", "Template", QStringLiteral("%ARTIST - %TITLE"), w, "Edit"),
            SizeSetting(SettingBinding::Width, "TagFName", "TagsWidth", 315, w, "sgTmp")};
}

// Uses the same TagEdit section as the earlier table but is loaded in step 10, so an error in one
// table does not cost the other. The animation state is bound to pImgAnimate and copied to
// mPicAnimate after loading.
QList<SettingBinding> TagEditLate()
{
    const char *const w = "frmTagEdit";
    return {CheckSetting("TagEdit", "ID3v1Edit", true, w, "mID3v1Edit"),
            CheckSetting("TagEdit", "ID3v2Edit", true, w, "mID3v2Edit"),
            CheckSetting("TagEdit", "ImageLyrics", true, w, "mTextPicEdit"),
            CheckSetting("TagEdit", "ImageAnimate", true, w, "pImgAnimate", [w] {
                SetControlChecked(S(w), S("mPicAnimate"), ControlChecked(S(w), S("pImgAnimate")).value_or(true));
            })};
}

} // namespace SettingsSections
