/*
 * Connects the Options window's controls to the routing handlers and hands the settings loader the
 * functions it calls to apply styles and grid settings. A signal leads to a lambda that checks
 * that the window still exists, finds the grids afresh and passes both to the handler, which reads
 * the control's state itself. RunAppearanceHandler reaches some of the same handlers by control
 * name, without a signal.
 */
#include "settings/grid_appearance_wiring.h"

#include "settings/color_swatch.h"
#include "settings/grid_appearance_routing.h"
#include "settings/grid_style.h"
#include "settings/options_window.h"
#include "settings/program_style.h"
#include "settings/settings_loader.h"
#include "settings/window_lookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace R = GridAppearanceRouting;

void WireGridAppearance(TfrmOptions *o)
{
    // The lambdas hold this guarded pointer instead of o, since the copies stored in the loader's
    // hooks can outlive the window.
    const QPointer<TfrmOptions> live(o);
    // Every handler finds the grids anew, so windows made or closed meanwhile are taken as they are.
    auto route = [live](void (*handler)(const TfrmOptions &, const AppearanceTargets &)) {
        return [live, handler] {
            if (live)
                handler(*live, FindAppearanceTargets());
        };
    };
    QObject::connect(o->chGridBands, &QCheckBox::toggled, o, route(&R::chGridBandsClick));
    // Its handler takes the window as non-const to mark the path field, so it does not fit the
    // signature route() accepts.
    auto picture = [live] {
        if (live)
            R::chGridPicBackgroundClick(*live, FindAppearanceTargets());
    };
    QObject::connect(o->chGridPicBackground, &QCheckBox::toggled, o, picture);
    QObject::connect(o->edBitmap, &QLineEdit::textChanged, o, picture);
    QObject::connect(o->edLeftPos, &QLineEdit::textChanged, o, route(&R::edLeftPosChange));
    QObject::connect(o->edTopPos, &QLineEdit::textChanged, o, route(&R::edTopPosChange));
    QObject::connect(o->edFixedRowHeight, &QLineEdit::textChanged, o, route(&R::edFixedRowHeightChange));
    QObject::connect(o->edDefRowHeight, &QLineEdit::textChanged, o, route(&R::edDefRowHeightChange));
    for (QCheckBox *box :
         {o->chActiveRowShow, o->chSizeHeightWhileTyping, o->chSizeWidthWhileTyping, o->chWordWrap, o->chShowSel,
          o->chSelRectangle, o->chSelResize, o->chVertLine, o->chHorzLine, o->chHintShowSizing, o->chHintShowLargeText,
          o->chHintShowCells, o->chHideFocusRect, o->chCurWalk}) {
        // The box pointer serves only to be compared with the window's members; the state is read
        // through the window.
        QObject::connect(box, &QCheckBox::toggled, o, [live, box] {
            if (live)
                R::checkBoxClick(*live, FindAppearanceTargets(), box);
        });
    }
    QObject::connect(o, &TfrmOptions::gridOptionListChanged, o, [live](QComboBox *list) {
        if (live)
            R::listChange(*live, FindAppearanceTargets(), list);
    });
    QObject::connect(o, &TfrmOptions::swatchColorApplied, o, [live](ColorSwatch *swatch) {
        if (live)
            R::swatchApplied(*live, FindAppearanceTargets(), swatch);
    });
    QObject::connect(o, &TfrmOptions::sampleFontApplied, o, [live](QLabel *label) {
        if (live)
            R::sampleFontApplied(*live, FindAppearanceTargets(), label);
    });

    auto programStyle = [live] {
        if (live)
            ApplyProgramStyle(live, live->cbMenuStyle->currentIndex());
    };
    auto gridStyle = [live] {
        if (live)
            ApplyGridStyle(*live, FindAppearanceTargets(), live->cbGridStyle->currentIndex());
    };
    QObject::connect(o->cbMenuStyle, &QComboBox::currentIndexChanged, o, programStyle);
    QObject::connect(o->cbGridStyle, &QComboBox::currentIndexChanged, o, gridStyle);

    // The hooks are shared through a reference, so wiring another window replaces them and the
    // loader then serves the latest one. The style functions are the same ones the lists use, so
    // loading and choosing take one path.
    SettingsHooks &hooks = SettingsLoaderHooks();
    hooks.applyProgramStyle = programStyle;
    hooks.applyGridStyle = gridStyle;
    hooks.applyGridSettings = [live] {
        if (live)
            R::ApplyGridSettings(*live, FindAppearanceTargets());
    };
}

void RunAppearanceHandler(const QString &control)
{
    auto *o = qobject_cast<TfrmOptions *>(FindProgramWindow(QStringLiteral("frmOptions")));
    if (!o)
        return;
    // The bands and picture boxes come first because checkBoxClick has no route for them. Other
    // names are looked up among the window's children; an unknown name, or an object that is no
    // routed box, does nothing.
    const AppearanceTargets t = FindAppearanceTargets();
    if (control == QLatin1String("chGridBands"))
        R::chGridBandsClick(*o, t);
    else if (control == QLatin1String("chGridPicBackground"))
        R::chGridPicBackgroundClick(*o, t);
    else if (QObject *box = o->findChild<QObject *>(control))
        R::checkBoxClick(*o, t, box);
}
