/*
 * Moves values between the settings store and the controls of the program's windows, one
 * SettingBinding at a time. LoadBinding and SaveBinding look the control up by name at each call,
 * so a binding can be built before its window exists. Both switch on the kind, which decides the
 * control classes tried and the store type used; the factory functions at the end only fill in
 * bindings. SettingsIni must exist before a binding of any kind but Custom is loaded or saved.
 * Widths and heights also pass through the splitter helpers and two dynamic properties, which
 * carry a loaded size to the save when the window was not shown.
 */
#include "settings/setting_binding.h"

#include "settings/color_swatch.h"
#include "settings/settings_ini.h"
#include "settings/splitter_extent.h"
#include "settings/up_down.h"
#include "settings/window_lookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <optional>

// An empty control name, or the window's own name, gives the window itself, so a binding can hold
// a window's own size. The child search goes through all levels and asks for QObject rather than
// QWidget, since actions are no widgets.
QObject *FindControl(const QString &window, const QString &control)
{
    QWidget *w = FindProgramWindow(window);
    if (!w)
        return nullptr;
    if (control.isEmpty() || w->objectName() == control)
        return w;
    return w->findChild<QObject *>(control);
}

namespace {

// A menu is represented by its menuAction(), the entry that opens it, so a sub-menu's check mark
// can be read and set like that of a plain action.
QAction *asAction(QObject *o)
{
    if (auto *a = qobject_cast<QAction *>(o))
        return a;
    if (auto *m = qobject_cast<QMenu *>(o))
        return m->menuAction();
    return nullptr;
}

QString sec(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

// A control that is neither button nor action gives nullopt too, which lets SaveBinding leave the
// stored value alone instead of writing false.
std::optional<bool> ControlChecked(const QString &window, const QString &control)
{
    QObject *o = FindControl(window, control);
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->isChecked();
    if (QAction *a = asAction(o))
        return a->isChecked();
    return std::nullopt;
}

void SetControlChecked(const QString &window, const QString &control, bool on)
{
    QObject *o = FindControl(window, control);
    // Qt emits toggled only when the state really changes, so setting the state a control already
    // has runs no handler. Work that must follow every load belongs in the binding's after.
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setChecked(on);
    else if (QAction *a = asAction(o))
        a->setChecked(on);
}

void SetControlVisible(const QString &window, const QString &control, bool on)
{
    QObject *o = FindControl(window, control);
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setVisible(on);
    else if (QAction *a = asAction(o))
        a->setVisible(on);
}

void SetControlEnabled(const QString &window, const QString &control, bool on)
{
    QObject *o = FindControl(window, control);
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setEnabled(on);
    else if (QAction *a = asAction(o))
        a->setEnabled(on);
}

void SetWidgetExtent(QWidget *w, bool width, int value)
{
    if (!w || value < 0)
        return;
    // The splitter is told first. The plain resize below changes one dimension and passes the
    // other back unchanged, and a layout may override it later, which is why the value is also
    // kept as a property.
    SetSplitterExtent(w, width, value);
    if (width)
        w->resize(value, w->height());
    else
        w->resize(w->width(), value);
    // Remembered for a splitter or layout that sizes the widget later.
    w->setProperty(width ? "storedWidth" : "storedHeight", value);
}

// Without a control it returns before reading the store, and after does not run. An error thrown
// by the store or by load also leaves before after is reached.
void LoadBinding(const SettingBinding &b)
{
    // Custom bindings made by CustomSetting carry no window or control name, so they must be
    // handled ahead of the lookup. Here after runs even when load is empty.
    if (b.kind == SettingBinding::Custom) {
        if (b.load)
            b.load();
        if (b.after)
            b.after();
        return;
    }
    QObject *o = FindControl(b.window, b.control);
    if (!o)
        return;
    TSettingsIni &ini = *SettingsIni;
    switch (b.kind) {
    case SettingBinding::Check:
        SetControlChecked(b.window, b.control, ini.ReadBool(b.section, b.name, b.def.toBool()));
        break;
    case SettingBinding::Index:
        if (auto *c = qobject_cast<QComboBox *>(o)) {
            const int i = ini.ReadInteger(b.section, b.name, b.def.toInt());
            const QSignalBlocker block(c); // loading runs no change handler
            // An index the list does not have clears the selection: with 4 entries a stored 7
            // becomes -1, while 3 selects the last one.
            c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        }
        break;
    case SettingBinding::Text: {
        const QString t = ini.ReadString(b.section, b.name, b.def.toString());
        if (auto *e = qobject_cast<QLineEdit *>(o))
            e->setText(t);
        else if (auto *c = qobject_cast<QComboBox *>(o)) {
            if (c->isEditable())
                c->setEditText(t);
            else
                c->setCurrentText(t);
        }
        break;
    }
    case SettingBinding::NumberText:
        // The number is formatted anew, so a stored "007" appears as "7", and a text that is no
        // number appears as the default.
        if (auto *e = qobject_cast<QLineEdit *>(o))
            e->setText(QString::number(ini.ReadInteger(b.section, b.name, b.def.toInt())));
        break;
    case SettingBinding::Swatch:
        if (auto *s = qobject_cast<ColorSwatch *>(o)) {
            // With an invalid default the swatch's present colour serves as default, so a missing
            // value leaves it unchanged.
            const int def = b.def.isValid() ? b.def.toInt() : s->brushColor();
            s->setBrushColor(ini.ReadInteger(b.section, b.name, def));
        } else {
            // A swatch of another kind keeps its colour in the property "brushColor".
            const QVariant current = o->property("brushColor");
            const int def = b.def.isValid() ? b.def.toInt() : current.toInt();
            o->setProperty("brushColor", ini.ReadInteger(b.section, b.name, def));
        }
        break;
    case SettingBinding::Width:
    case SettingBinding::Height:
        if (auto *w = qobject_cast<QWidget *>(o)) {
            const bool width = b.kind == SettingBinding::Width;
            // A widget may ask for more than the designed default at its font; a stored value wins.
            int def = b.def.toInt();
            // Only the default is raised: with a default of 120 and a designedWidth of 150, a
            // missing value gives 150, but a stored 100 still gives 100.
            if (const QVariant designed = w->property(width ? "designedWidth" : "designedHeight"); designed.isValid())
                def = std::max(def, designed.toInt());
            SetWidgetExtent(w, width, ini.ReadInteger(b.section, b.name, def));
        }
        break;
    case SettingBinding::TabIndex: {
        // Unlike the Index kind, an index out of range leaves the current tab as it is.
        const int i = ini.ReadInteger(b.section, b.name, b.def.toInt());
        if (auto *t = qobject_cast<QTabBar *>(o)) {
            if (i >= 0 && i < t->count())
                t->setCurrentIndex(i);
        } else if (auto *tw = qobject_cast<QTabWidget *>(o)) {
            if (i >= 0 && i < tw->count())
                tw->setCurrentIndex(i);
        }
        break;
    }
    case SettingBinding::Custom:
        break;
    }
    // Reached whenever the control was found, even if its class did not suit the kind and nothing
    // was set.
    if (b.after)
        b.after();
}

// Writes nothing when the control is missing, so the value stored earlier survives a run in which
// its window was never created. The binding's after has no part in saving.
void SaveBinding(const SettingBinding &b)
{
    if (b.kind == SettingBinding::Custom) {
        if (b.save)
            b.save();
        return;
    }
    QObject *o = FindControl(b.window, b.control);
    if (!o)
        return;
    TSettingsIni &ini = *SettingsIni;
    switch (b.kind) {
    case SettingBinding::Check:
        if (const auto on = ControlChecked(b.window, b.control))
            ini.WriteBool(b.section, b.name, *on);
        break;
    case SettingBinding::Index:
        if (auto *c = qobject_cast<QComboBox *>(o))
            ini.WriteInteger(b.section, b.name, c->currentIndex());
        break;
    case SettingBinding::Text:
        if (auto *e = qobject_cast<QLineEdit *>(o))
            ini.WriteString(b.section, b.name, e->text());
        else if (auto *c = qobject_cast<QComboBox *>(o))
            ini.WriteString(b.section, b.name, c->currentText());
        break;
    case SettingBinding::NumberText:
        if (auto *e = qobject_cast<QLineEdit *>(o)) {
            // A field the user emptied (or filled with no number) keeps its default.
            ini.WriteInteger(b.section, b.name, ParseSettingsInteger(e->text()).value_or(b.def.toInt()));
        }
        break;
    case SettingBinding::Swatch:
        if (auto *s = qobject_cast<ColorSwatch *>(o))
            ini.WriteInteger(b.section, b.name, s->brushColor());
        else if (const QVariant v = o->property("brushColor"); v.isValid())
            ini.WriteInteger(b.section, b.name, v.toInt());
        break;
    case SettingBinding::Width:
    case SettingBinding::Height:
        if (auto *w = qobject_cast<QWidget *>(o)) {
            const bool width = b.kind == SettingBinding::Width;
            // Three sources, in order of precedence: an extent still pending for a splitter, then
            // the loaded size if the window was never explicitly shown or hidden, else the live
            // size. For example, 240 loaded into a window never opened is written back as 240, not
            // as whatever size the widget happens to have.
            int v = width ? w->width() : w->height();
            // A widget never laid out (its window, or as a splitter pane the pane itself, not shown
            // in this run) keeps the loaded size.
            const QVariant stored = w->property(width ? "storedWidth" : "storedHeight");
            if (const std::optional<int> pending = PendingSplitterExtent(w, width))
                v = *pending;
            else if (!w->window()->testAttribute(Qt::WA_WState_ExplicitShowHide) && stored.isValid())
                v = stored.toInt();
            ini.WriteInteger(b.section, b.name, v);
        }
        break;
    case SettingBinding::TabIndex:
        if (auto *t = qobject_cast<QTabBar *>(o))
            ini.WriteInteger(b.section, b.name, t->currentIndex());
        else if (auto *tw = qobject_cast<QTabWidget *>(o))
            ini.WriteInteger(b.section, b.name, tw->currentIndex());
        break;
    case SettingBinding::Custom:
        break;
    }
}

SettingBinding CheckSetting(const char *section, const char *name, bool def, const char *window, const char *control,
                            std::function<void()> after)
{
    // The braces follow the field order of SettingBinding, ending with after, load and save. A
    // field inserted in the middle of the struct would shift the values here and in the other
    // factories.
    SettingBinding b {sec(section), sec(name), SettingBinding::Check, def, sec(window), sec(control), {}, {}, {}};
    b.after = std::move(after);
    return b;
}

SettingBinding IndexSetting(const char *section, const char *name, int def, const char *window, const char *control)
{
    return {sec(section), sec(name), SettingBinding::Index, def, sec(window), sec(control), {}, {}, {}};
}

SettingBinding TextSetting(const char *section, const char *name, const QString &def, const char *window,
                           const char *control)
{
    return {sec(section), sec(name), SettingBinding::Text, def, sec(window), sec(control), {}, {}, {}};
}

SettingBinding NumberTextSetting(const char *section, const char *name, int def, const char *window,
                                 const char *control, const char *upDown)
{
    SettingBinding b {sec(section), sec(name), SettingBinding::NumberText, def, sec(window), sec(control), {}, {}, {}};
    if (upDown) {
        // The names are captured, not pointers to the controls, so the lookup happens at each load
        // and copes with controls created after the binding.
        const QString w = sec(window), ud = sec(upDown), ed = sec(control);
        // The up-down takes the number now in its field.
        b.after = [w, ud, ed] {
            auto *u = qobject_cast<UpDown *>(FindControl(w, ud));
            auto *e = qobject_cast<QLineEdit *>(FindControl(w, ed));
            if (u && e) {
                // A number outside the up-down's range stays in the field without moving the
                // position: with a range of 1 to 10, 7 sets it and 50 does not.
                if (const auto n = ParseSettingsInteger(e->text()); n && *n >= u->minimum() && *n <= u->maximum())
                    u->setPosition(*n);
            }
        };
    }
    return b;
}

// Passing an invalid QVariant as def makes the load fall back on the swatch's own colour.
SettingBinding SwatchSetting(const char *section, const char *name, QVariant def, const char *window,
                             const char *control)
{
    return {sec(section), sec(name), SettingBinding::Swatch, def, sec(window), sec(control), {}, {}, {}};
}

// kind chooses the dimension and is meant to be Width or Height; both share the integer default.
SettingBinding SizeSetting(SettingBinding::Kind kind, const char *section, const char *name, int def,
                           const char *window, const char *control)
{
    return {sec(section), sec(name), kind, def, sec(window), sec(control), {}, {}, {}};
}

SettingBinding TabSetting(const char *section, const char *name, int def, const char *window, const char *control)
{
    return {sec(section), sec(name), SettingBinding::TabIndex, def, sec(window), sec(control), {}, {}, {}};
}

// LoadBinding and SaveBinding do not use section and name for this kind; the two functions reach
// the store themselves. Either may be empty and is then skipped.
SettingBinding CustomSetting(const char *section, const char *name, std::function<void()> load,
                             std::function<void()> save)
{
    SettingBinding b {sec(section), sec(name), SettingBinding::Custom, {}, {}, {}, {}, {}, {}};
    b.load = std::move(load);
    b.save = std::move(save);
    return b;
}
