#pragma once

#include "settings/setting_binding.h"

#include <QList>
#include <QString>

#include <functional>

// Work of other parts of the program that the settings loading and the close call at their
// places. Each hook is optional; an unset hook is passed over.
struct SettingsHooks {
    std::function<void()> applyProgramStyle; // the style handlers, after both style indexes (step 3)
    std::function<void()> applyGridStyle;
    std::function<void()> loadPrintSettings; // the catalog grid's print settings (step 4)
    std::function<void()> playlistLoaded;    // after the playlist file was read (end of step 5)
    std::function<void()> applyGridSettings; // copy the appearance to every grid (step 11)
    std::function<void()> layoutCorrections; // further layout fitting of the tool windows (step 12)
    // After Volume and WinampVolume are read (step 5): the player places its volume bar for the
    // target in force; volume is the stored Volume, left as it is.
    std::function<void(int volume)> applyPlayerVolume;
    std::function<void()> showRatingImages;  // further work after the catalog's rating stars (step 13)
    std::function<void()> savePrintSettings; // at close
    // After a language switch from the Options window or the language menu: the main window's
    // selection statistics and item count in the new language.
    std::function<void()> languageSwitched;
};
SettingsHooks &SettingsLoaderHooks();

// Runs step; an error raised inside ends it at once and is not reported. False when it failed.
bool RunContainedStep(const std::function<void()> &step);
// Loads the values in order; a failing value ends the list (the error passes to the caller).
void LoadBindings(const QList<SettingBinding> &bindings);
void SaveBindings(const QList<SettingBinding> &bindings);

// What the last run of the loader found.
struct SettingsLoadResult {
    bool firstRun = false;
    QList<int> failedSteps; // 1 to 12
};

// The start-up loading, run once when the Options window has been created: every setting from the
// store into the controls of the Options window and of the windows created before it, in thirteen
// steps; each of steps 1 to 12 is contained, so a bad value costs only the rest of its step.
// It also ties the writing at close (SaveAllSettings) to the main window's closing() signal.
SettingsLoadResult LoadAllSettings();

// After another language has been applied: the option lists whose items come from the language
// file take their stored choice again (a language switch never changes a setting).
void ReloadLanguageDependentLists();

// The data folder of the program (with a trailing "/").
QString SettingsDataFolder();
