#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include <functional>

class QObject;
class QWidget;

// One stored value and the control that holds it while the program runs. The control is found by
// its window's and its own object name when the value is loaded or written, so a value whose
// window or control does not exist (yet) is passed over on both sides.
struct SettingBinding {
    enum Kind {
        Check,      // a check box, radio button or checkable menu item: Bool
        Index,      // a list's item index: Integer
        Text,       // an edit's (or editable list's) text: String
        NumberText, // an edit holding a number: Integer, written as its number
        Swatch,     // a colour swatch's brush colour: Colour (Integer)
        Width,      // a widget's width: Integer
        Height,     // a widget's height: Integer
        TabIndex,   // a tab set's or pager's current index: Integer
        Custom,     // load and save given as functions
    };

    QString section;
    QString name;
    Kind kind = Custom;
    QVariant def;    // Bool, Integer or String default; invalid: the control's current state
    QString window;  // object name of the window (frmOptions, frmMain ...)
    QString control; // object name of the control inside it
    // Runs right after the value has been loaded into the control.
    std::function<void()> after;
    // Custom kind: load reads the store itself; save writes it. Return nothing; throw to fail.
    std::function<void()> load;
    std::function<void()> save;
};

// Loads one value into its control (nothing when the control is missing); store errors propagate.
void LoadBinding(const SettingBinding &b);
// Writes one value from its control (nothing when the control is missing); store errors propagate.
void SaveBinding(const SettingBinding &b);

// Shorthands for the tables.
SettingBinding CheckSetting(const char *section, const char *name, bool def, const char *window, const char *control,
                            std::function<void()> after = {});
SettingBinding IndexSetting(const char *section, const char *name, int def, const char *window, const char *control);
SettingBinding TextSetting(const char *section, const char *name, const QString &def, const char *window,
                           const char *control);
SettingBinding NumberTextSetting(const char *section, const char *name, int def, const char *window,
                                 const char *control, const char *upDown = nullptr);
SettingBinding SwatchSetting(const char *section, const char *name, QVariant def, const char *window,
                             const char *control);
SettingBinding SizeSetting(SettingBinding::Kind kind, const char *section, const char *name, int def,
                           const char *window, const char *control);
SettingBinding TabSetting(const char *section, const char *name, int def, const char *window, const char *control);
SettingBinding CustomSetting(const char *section, const char *name, std::function<void()> load,
                             std::function<void()> save);

// Control access by names, shared by the loader and the close.
QObject *FindControl(const QString &window, const QString &control);
// Checked state of a check box, radio button, menu item or sub-menu's item; nullopt when missing.
std::optional<bool> ControlChecked(const QString &window, const QString &control);
// Sets it (a check box's or radio button's click handling runs when the state changes).
void SetControlChecked(const QString &window, const QString &control, bool on);
void SetControlVisible(const QString &window, const QString &control, bool on);
void SetControlEnabled(const QString &window, const QString &control, bool on);
// A widget's width or height; inside a splitter the splitter's size of it is changed.
void SetWidgetExtent(QWidget *w, bool width, int value);
