// The settings with the program's real windows: every stored control is changed, the close writes
// it, the windows are made again and the start-up loading brings every control back.

#include "settings/color_swatch.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/settings_saver.h"
#include "settings/settings_sections.h"
#include "settings/tcolor.h"
#include "shell/main_globals.h"
#include "catalog/add_items_window.h"
#include "catalog/new_catalog_window.h"
#include "shell/main_window.h"
#include "tageditor/tag_editor_window.h"
#include "views/color_highlighting_window.h"
#include "views/columns_window.h"
#include "views/duplicate_finder_window.h"
#include "views/find_window.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// Joins the section tables into one list in a fixed order. The test lines up its before and after
// states by position in this list, so both passes have to walk the same one.
QList<SettingBinding> allTables()
{
    using namespace SettingsSections;
    QList<SettingBinding> all;
    for (const auto &t :
         {GeneralFirst(),   GeneralMain(),       PlayerMain(),        ColorHG(),     FNameTag(),
          TagFName(),       TagEdit(),           PlayerLate(),        Colors(),      Grids(),
          Find(),           DupFinder(),         NewCatalog(),        AddItems(),    DelSpaces(),
          ReplaceSymbols(), FNameTagTemplates(), TagFNameTemplates(), TagEditLate(), GeneralCloseOnly()})
        all << t;
    return all;
}

// The state of a plain (not custom, not size) binding's control as text; empty when missing.
QString stateOf(const SettingBinding &b)
{
    // A null string stands for a control that was not found. The test counts on isNull to tell
    // this from a check box that is merely off, which gives "0".
    QObject *o = FindControl(b.window, b.control);
    if (!o)
        return QString();
    switch (b.kind) {
    case SettingBinding::Check:
        return ControlChecked(b.window, b.control).value_or(false) ? QStringLiteral("1") : QStringLiteral("0");
    case SettingBinding::Index:
        return QString::number(qobject_cast<QComboBox *>(o)->currentIndex());
    case SettingBinding::Text:
    case SettingBinding::NumberText:
        if (auto *e = qobject_cast<QLineEdit *>(o))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(o))
            return c->currentText();
        return QString();
    case SettingBinding::Swatch:
        if (auto *s = qobject_cast<ColorSwatch *>(o))
            return QString::number(s->brushColor());
        // A swatch that is not a ColorSwatch keeps its colour in this dynamic property, and
        // changeControl writes the same one.
        return o->property("brushColor").toString();
    case SettingBinding::TabIndex:
        if (auto *t = qobject_cast<QTabBar *>(o))
            return QString::number(t->currentIndex());
        if (auto *t = qobject_cast<QTabWidget *>(o))
            return QString::number(t->currentIndex());
        return QString();
    // Kinds without a case here give null, so they compare equal before and after and are not
    // counted as found.
    default:
        return QString();
    }
}

// The number n makes texts, numbers and colours differ between bindings, so a value stored under
// another binding's name shows up in the comparison. Binding 5 gets the text /changed/5, the
// number 15 or the colour rgb(5, 10, 3).
void changeControl(const SettingBinding &b, int n)
{
    QObject *o = FindControl(b.window, b.control);
    if (!o)
        return;
    switch (b.kind) {
    case SettingBinding::Check:
        if (auto *a = qobject_cast<QAction *>(o); a && !a->isEnabled())
            return; // fixed by another option
        if (auto *btn = qobject_cast<QAbstractButton *>(o); btn && btn->autoExclusive())
            return; // radio groups are checked by their own tests
        SetControlChecked(b.window, b.control, !ControlChecked(b.window, b.control).value_or(false));
        break;
    case SettingBinding::Index:
        // Steps to the next entry and wraps: of 5 entries, 4 goes to (4 + 1) % 5 = 0. With nothing
        // selected the index is -1, which qMax lifts to 0, so entry 1 is chosen. A list of one
        // entry has nowhere to go and stays.
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->count() > 1)
            c->setCurrentIndex((qMax(0, c->currentIndex()) + 1) % c->count());
        break;
    case SettingBinding::Text:
        // In the combo box text, arg() replaces the %1 and leaves %TITLE alone, since that is no
        // numbered marker: n = 7 gives "%TITLE 7".
        if (auto *e = qobject_cast<QLineEdit *>(o))
            e->setText(QStringLiteral("/changed/%1").arg(n));
        else if (auto *c = qobject_cast<QComboBox *>(o); c && c->isEditable())
            c->setEditText(QStringLiteral("%TITLE %1").arg(n));
        break;
    case SettingBinding::NumberText:
        if (auto *e = qobject_cast<QLineEdit *>(o))
            e->setText(QString::number(10 + n));
        break;
    case SettingBinding::Swatch:
        if (auto *s = qobject_cast<ColorSwatch *>(o))
            s->setBrushColor(TColors::rgb(n, 2 * n, 3));
        else
            o->setProperty("brushColor", TColors::rgb(n, 2 * n, 3));
        break;
    case SettingBinding::TabIndex:
        if (auto *t = qobject_cast<QTabBar *>(o); t && t->count() > 1)
            t->setCurrentIndex((t->currentIndex() + 1) % t->count());
        break;
    default:
        break;
    }
}

// The windows whose controls hold stored settings, made in the program's order (the main window
// first, the Options window last).
struct ProgramWindows {
    ProgramWindows()
    {
        // Made first because the windows below take it as their parent.
        frmMain = new TfrmMain;
        frmTagEdit = new TfrmTagEdit(frmMain);
        frmFind = new TfrmFind(frmMain);
        frmColumns = new TfrmColumns(frmMain);
        frmNewCatalog = new TfrmNewCatalog(frmMain);
        frmDupFinder = new TfrmDupFinder(frmMain);
        frmAddItems = new TfrmAddItems(frmMain);
        frmFilter = new TfrmFilter(frmMain);
        frmOptions = new TfrmOptions(frmMain);
    }
    ~ProgramWindows()
    {
        delete frmMain; // owns the others
        // The globals are cleared once the windows are gone, so none of them points at a deleted
        // window between two sets.
        frmMain = nullptr;
        frmTagEdit = nullptr;
        frmFind = nullptr;
        frmColumns = nullptr;
        frmNewCatalog = nullptr;
        frmDupFinder = nullptr;
        frmAddItems = nullptr;
        frmFilter = nullptr;
        frmOptions = nullptr;
    }
};

TEST(SettingsWithProgramWindows, EveryStoredControlComesBack)
{
    // Declared first and so destroyed last: the windows and the dialogs helper below go before it.
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    InitMainGlobals();
    auto windows = std::make_unique<ProgramWindows>();
    // The load comes before the changes, so that they start from the state a start-up leaves and
    // are not overwritten by it.
    LoadAllSettings();

    const QList<SettingBinding> tables = allTables();
    int n = 1;
    for (const SettingBinding &b : tables)
        changeControl(b, n++);
    // The states are read in a second pass, after the last change, because changing one control
    // may also move another one.
    QStringList before;
    int found = 0;
    for (const SettingBinding &b : tables) {
        const QString s = stateOf(b);
        found += s.isNull() ? 0 : 1;
        // Custom bindings give null by design, so the list printed on request leaves them out.
        if (s.isNull() && b.kind != SettingBinding::Custom && qEnvironmentVariableIsSet("QUAVREL_LIST_MISSING"))
            std::printf("missing control: %s.%s (%s/%s)\n", qPrintable(b.window), qPrintable(b.control),
                        qPrintable(b.section), qPrintable(b.name));
        // The section and name in front let a failed comparison say which setting it was.
        before << b.section + QLatin1Char('/') + b.name + QLatin1Char('=') + s;
    }
    // Without this floor the test could pass with no windows at all, since a missing control is
    // null both times.
    EXPECT_GT(found, 100) << "most stored controls exist in the program's windows";

    EXPECT_EQ(SaveAllSettings(), 0);
    // The old set must go before the new one is made. A plain assignment would build the new
    // windows first, and the old set's destructor would then delete the new frmMain through the
    // global and clear the pointers.
    windows.reset();
    windows = std::make_unique<ProgramWindows>();
    const SettingsLoadResult r = LoadAllSettings();
    EXPECT_FALSE(r.firstRun);
    EXPECT_TRUE(r.failedSteps.isEmpty());
    QStringList after;
    for (const SettingBinding &b : tables)
        after << b.section + QLatin1Char('/') + b.name + QLatin1Char('=') + stateOf(b);
    // Fatal, because the loop below uses the indexes of one list on the other.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
    windows.reset();
    ReleaseSettingsIni();
}

} // namespace
