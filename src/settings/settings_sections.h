#pragma once

#include "settings/setting_binding.h"

#include <QList>

// The stored values of every section with the controls that hold them, in loading order. The
// loader and the close share these tables, so a value is always read into and written from the
// same control.
namespace SettingsSections {

// Upper limits of counts read from the store: a damaged count cannot make the loader loop for long.
inline constexpr int MaxFindHistory = 10;
inline constexpr int MaxCatalogRoots = 10;
inline constexpr int MaxTemplates = 1000;
inline constexpr int MaxReplacePairs = 10000;

QList<SettingBinding> GeneralFirst(); // SaveRecent, Associate, RemoveSpaces, CheckUpdates (step 3)
QList<SettingBinding> GeneralMain();  // main window, start-up action, players (step 4)
QList<SettingBinding> PlayerMain();   // player (step 5)
QList<SettingBinding> ColorHG();
QList<SettingBinding> FNameTag();
QList<SettingBinding> TagFName();
QList<SettingBinding> TagEdit();
QList<SettingBinding> PlayerLate(); // AlwaysShow, MSTimeFormat (step 6)
QList<SettingBinding> Colors();
QList<SettingBinding> Fonts();
QList<SettingBinding> Grids();
QList<SettingBinding> Columns();
QList<SettingBinding> Find();
QList<SettingBinding> DupFinder();
QList<SettingBinding> NewCatalog();
QList<SettingBinding> AddItems();
QList<SettingBinding> DelSpaces();
QList<SettingBinding> ReplaceSymbols();
QList<SettingBinding> FNameTagTemplates(); // step 10
QList<SettingBinding> TagFNameTemplates();
QList<SettingBinding> TagEditLate();

// Values written at close only (never read by the loader, or read elsewhere).
QList<SettingBinding> GeneralCloseOnly(); // Language, ProgramStyle, GridStyle, OnStartup

// The font style text of a font: "Bold", ",Italic", ",Underline", ",StrikeOut" joined.
QString FontStyleText(const QFont &font);
// Applies the style words found in text (exact case) to font; keepWhenEmpty leaves an empty text
// without effect.
void ApplyFontStyleText(QFont &font, const QString &text, bool keepWhenEmpty);

} // namespace SettingsSections
