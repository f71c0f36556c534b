/*
 * Recolours the program in one of twelve styles held in a constant table. ApplyProgramStyle looks
 * the index up, records it as current, then sets the application palette, the tool bar style
 * sheets and the palettes of single controls, in that order. Controls are looked up by window and
 * control name at each call, and a name that is not found is skipped, so a style reaches only what
 * exists at that moment. The current index is the one piece of changing state; GetSelectionColor
 * reads it to colour selections.
 */
#include "settings/program_style.h"

#include "settings/options_window.h"
#include "settings/setting_binding.h"
#include "settings/tcolor.h"
#include "settings/window_lookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace {

using TColors::rgb;
using K = ProgramStyleColors;

constexpr qint32 BtnFace = StyleButtonFace;

// How a control looks under the mouse and pressed, with the toolbars' hot handle colour. In every
// style the hot handle gradient ends in the hot control's end colour, and a button under the mouse
// glows in the hot control's colour.
struct HoverLook {
    // The looks below fill these fields by position, and all five share one type, so a changed
    // order here would swap colours without a compile error.
    qint32 handleHot, hot, hotTo, down, downTo;
};

constexpr HoverLook Warm = {rgb(255, 238, 194), rgb(255, 244, 204), rgb(255, 208, 145), rgb(254, 128, 62),
                            rgb(255, 223, 154)};
constexpr HoverLook Ribbon = {rgb(255, 231, 162), rgb(255, 252, 217), rgb(255, 230, 158), rgb(255, 189, 105),
                              rgb(255, 171, 63)};
constexpr HoverLook ClassicHover = {StyleHighlight, rgb(193, 210, 238), rgb(193, 210, 238), rgb(152, 181, 226),
                                    rgb(152, 181, 226)};
constexpr HoverLook GlassHover = {rgb(255, 238, 194), rgb(233, 246, 253), rgb(196, 229, 246), rgb(196, 229, 246),
                                  rgb(152, 209, 239)};
constexpr HoverLook FrostHover = {rgb(255, 238, 194), rgb(248, 251, 254), rgb(221, 236, 253), rgb(196, 225, 250),
                                  rgb(171, 210, 246)};
constexpr HoverLook Amber = {rgb(255, 238, 194), rgb(255, 235, 177), rgb(255, 215, 104), rgb(255, 201, 102),
                             rgb(255, 186, 70)};

// One style: the toolbar gradient, its hover look, then the dock, panel, caption, status and title colours.
constexpr ProgramStyleColors style(qint32 color, qint32 colorTo, const HoverLook &h, qint32 dock, qint32 panel,
                                   qint32 panelTo, qint32 caption, qint32 captionTo, qint32 captionText,
                                   qint32 statusLight, qint32 title, K::Kind kind, K::HintEnd hintEnd)
{
    // Filled by position, so the order must match the declaration of ProgramStyleColors. h.hotTo
    // and h.hot each appear twice: first for the hot control itself, then as the end of the hot
    // handle gradient and as the button glow.
    return {color, colorTo, h.handleHot, h.hot,     h.hotTo,     h.down,      h.downTo, h.hotTo, dock,   h.hot,
            panel, panelTo, caption,     captionTo, captionText, statusLight, title,    kind,    hintEnd};
}

// Toolbar C, T, hover, dock, panel, panelTo, caption, captionTo, captionText, statusLight, title, kind, hint end.
const ProgramStyleColors Table[12] = {
    // 0 Azure
    style(rgb(221, 236, 254), rgb(129, 169, 226), Warm, rgb(158, 190, 245), rgb(227, 239, 255), rgb(175, 210, 255),
          rgb(89, 135, 214), rgb(0, 45, 150), TColors::clWhite, rgb(221, 236, 254), 0xE5AF8A, K::Other, K::HintHot),
    // 1 Olive
    style(rgb(244, 247, 222), rgb(183, 198, 145), Warm, rgb(217, 217, 167), rgb(244, 247, 222), rgb(208, 222, 170),
          rgb(175, 192, 130), rgb(99, 122, 68), TColors::clWhite, rgb(244, 247, 222), 0x8DC1B2, K::Other, K::HintHot),
    // 2 Silver
    style(rgb(243, 244, 250), rgb(153, 151, 181), Warm, rgb(215, 215, 229), rgb(243, 244, 250), rgb(205, 204, 222),
          rgb(168, 167, 191), rgb(112, 111, 145), TColors::clWhite, rgb(243, 244, 250), 0xE6D8D8, K::Other, K::HintHot),
    // 3 Sky
    style(rgb(227, 239, 255), rgb(175, 210, 255), Ribbon, rgb(191, 219, 255), rgb(227, 239, 255), rgb(199, 224, 255),
          rgb(227, 239, 255), rgb(191, 219, 255), rgb(21, 66, 139), rgb(215, 230, 250), 0xFFDBBF, K::Office2007,
          K::HintDock),
    // 4 Graphite
    style(rgb(235, 235, 235), rgb(199, 203, 209), Ribbon, rgb(83, 83, 83), rgb(235, 235, 235), rgb(208, 211, 216),
          rgb(193, 198, 207), rgb(229, 236, 236), TColors::clBlack, rgb(220, 220, 220), 0x525252, K::Office2007,
          K::HintColorTo),
    // 5 Pearl
    style(rgb(243, 245, 248), rgb(221, 224, 231), Ribbon, rgb(208, 212, 221), rgb(243, 245, 248), rgb(221, 224, 231),
          rgb(221, 224, 231), rgb(189, 194, 205), rgb(76, 83, 92), rgb(233, 235, 239), 0xDDD4D0, K::Office2007,
          K::HintHot),
    // 6 Classic
    style(BtnFace, BtnFace, ClassicHover, BtnFace, BtnFace, BtnFace, rgb(10, 36, 106), rgb(166, 202, 240),
          TColors::clWhite, BtnFace, 0xF0F0F0, K::Custom, K::HintButtonFace),
    // 7 Glass
    style(rgb(250, 252, 254), rgb(221, 233, 245), GlassHover, rgb(233, 236, 242), rgb(250, 252, 254),
          rgb(221, 233, 245), rgb(221, 233, 245), rgb(190, 210, 232), rgb(30, 57, 91), rgb(233, 238, 245), 0xEDE5E0,
          K::Other, K::HintHot),
    // 8 Frost
    style(rgb(245, 249, 255), rgb(219, 229, 243), FrostHover, rgb(233, 238, 246), rgb(245, 249, 255),
          rgb(219, 229, 243), rgb(219, 229, 243), rgb(196, 212, 235), rgb(30, 57, 91), rgb(223, 233, 245), 0xF0DAC8,
          K::Other, K::HintHot),
    // 9 Ice Blue
    style(rgb(223, 233, 245), rgb(199, 216, 237), Amber, rgb(207, 221, 238), rgb(223, 233, 245), rgb(199, 216, 237),
          rgb(199, 216, 237), rgb(173, 196, 227), rgb(30, 57, 91), rgb(213, 226, 242), 0xDDD4D0, K::Other, K::HintHot),
    // 10 Platinum
    style(rgb(255, 255, 255), rgb(233, 236, 239), Amber, rgb(222, 226, 230), rgb(248, 249, 250), rgb(230, 233, 236),
          rgb(230, 233, 236), rgb(208, 213, 219), rgb(59, 59, 59), rgb(233, 236, 239), 0xDDD4D0, K::Other, K::HintHot),
    // 11 Charcoal
    style(rgb(200, 200, 200), rgb(150, 150, 150), Amber, rgb(110, 110, 110), rgb(190, 190, 190), rgb(160, 160, 160),
          rgb(110, 110, 110), rgb(70, 70, 70), TColors::clWhite, rgb(170, 170, 170), 0x929292, K::Other, K::HintHot),
};

// Must stay within 0 to 11, since GetSelectionColor indexes the table with it unchecked. Until a
// style is applied, Graphite (4) counts as current.
int g_current = 4;

QColor qc(qint32 v)
{
    return TColors::toQColor(v);
}

// Readable text on a background.
QColor textOn(const QColor &background)
{
    // HSL lightness is the mean of the largest and smallest channel. Graphite's title 0x525252
    // gives 82 / 255, about 0.32, so white text; Charcoal's 0x929292 gives 146 / 255, about 0.57,
    // so black.
    return background.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

// Without a name the window itself is meant. Gives null when the control is not found or is not a
// widget, which the callers accept.
QWidget *widget(const char *window, const char *name)
{
    if (!name)
        return FindProgramWindow(QString::fromLatin1(window));
    return qobject_cast<QWidget *>(FindControl(QString::fromLatin1(window), QString::fromLatin1(name)));
}

// A control's background (its background role): one colour, or a top-to-bottom gradient.
void fill(QWidget *w, qint32 from, qint32 to, bool text = false)
{
    if (!w)
        return;
    // Starts from the widget's present palette, so roles not set here keep their colours.
    QPalette pal = w->palette();
    const QColor a = qc(from), b = qc(to);
    if (a != b) {
        QLinearGradient g(0, 0, 0, 1);
        // Object mode stretches the 0 to 1 coordinates over the painted area, so the gradient fits
        // a control of any height. In the default mode it would be one pixel high.
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        pal.setBrush(w->backgroundRole(), QBrush(g));
    } else {
        pal.setColor(w->backgroundRole(), a);
    }
    // The text is judged against the starting colour alone, even when the background is a
    // gradient.
    if (text)
        pal.setColor(QPalette::WindowText, textOn(a));
    w->setPalette(pal);
    // A child widget does not fill its own background by default, so the new brush would stay
    // invisible without this. A window is painted with its background brush anyway.
    if (!w->isWindow())
        w->setAutoFillBackground(true);
}

void fill(const char *window, const char *name, qint32 from, qint32 to, bool text = false)
{
    fill(widget(window, name), from, to, text);
}

// Gives "#rrggbb", the form a style sheet reads.
QString css(qint32 v)
{
    return qc(v).name(QColor::HexRgb);
}

void applyPalette(const ProgramStyleColors &s)
{
    // Fusion is installed once and kept; later calls change only colours. It must be in place
    // before the next step reads the standard palette from the active style.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Beginning again from the standard palette keeps roles of the previously applied style from
    // lingering in the new one.
    QPalette pal = QApplication::style()->standardPalette();
    pal.setColor(QPalette::Window, qc(s.color));
    pal.setColor(QPalette::Button, qc(s.panel));
    pal.setColor(QPalette::Highlight, qc(s.hotTo));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::ToolTipBase, qc(ProgramStyleHintEnd(s)));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(pal);
    // Tooltips have a palette of their own, so the application palette alone would not be enough
    // to recolour them.
    QToolTip::setPalette(pal);
    // The windows take the new palette now, not at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

// Each call replaces the whole sheet, so styles do not pile up. The QToolBar selector keeps the
// gradient and the missing border off the buttons inside the bar.
void styleToolbars(const ProgramStyleColors &s)
{
    for (const char *name : {"AdvToolBar", "AdvToolBarExplorer", "AdvToolBarSG", "AdvToolBarPlaylist"}) {
        if (QWidget *bar = widget("frmMain", name))
            bar->setStyleSheet(QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                              "stop:0 %1, stop:1 %2); border: 0px; }")
                                   .arg(css(s.color), css(s.colorTo)));
    }
}

// Every style fills the same list of controls. A role set on a widget outranks the application
// palette, so a control filled for some styles only would keep the old style's colour after a
// switch.
void styleNamedControls(TfrmOptions *o, const ProgramStyleColors &s, int index)
{
    const qint32 C = s.color, T = s.colorTo, H = s.handleHot;
    // Captioned panels get a flat body in the plain panels' colour.
    const qint32 body = s.panel;
    // About window.
    fill("frmAbout", "AdvPanelMain", s.panel, s.panelTo);
    fill("frmAbout", "AdvPanelTop", body, body);
    fill("frmAbout", "AdvPanelBot", body, body);
    fill("frmAbout", "AdvAlertWindow", C, T);
    // File name to tag.
    fill("frmFNameTag", "AdvPanel", s.panel, s.panelTo);
    fill("frmFNameTag", "AdvPanelTemplates", body, body);
    fill("frmFNameTag", "AdvPanelGeneral", body, body);
    fill("frmFNameTag", "AdvTabSet", T, T);
    // The label's text turns black or white by its new background: Warm's rgb(255, 238, 194) has a
    // lightness of about 0.88 and gets black.
    fill("frmFNameTag", "lblArtist", H, H, true);
    // Main window.
    fill("frmMain", "Panel", C, C);
    for (const char *name : {"SplitterGroups", "Splitter2", "PanelSearch"})
        fill("frmMain", name, T, T);
    fill("frmMain", "SplitterPlayer", C, C);
    fill("frmMain", "paFitPlayer", C, C);
    fill("frmMain", "paExplorerAddress", C, T);
    // Player panels.
    const qint32 P = index == 6 ? BtnFace : C;
    // Classic (6) has BtnFace as both toolbar colours, which would leave these panels flat, so
    // 0xE4E4E4 serves as the second colour there. The test is on the index, so moving Classic in
    // the table means changing it here too. The grLeftBot and grRightBot fills run from Q to P,
    // the reverse of the group above them.
    const qint32 Q = index == 6 ? 0xE4E4E4 : T;
    for (const char *name : {"paPlayerPosVol", "paPrBack", "paVolBack", "grLeftTop", "grRightTop"})
        fill("frmMain", name, P, Q);
    for (const char *name : {"grLeftBot", "grRightBot"})
        fill("frmMain", name, Q, P);
    fill("frmMain", "paPlaylistTitle", s.title, s.title, true);
    // Options window.
    if (o) {
        for (QWidget *w : {static_cast<QWidget *>(o->findChild<QWidget *>(QStringLiteral("AdvPanelMain"))),
                           o->grbGeneral, o->grbFont, o->grbColor, o->grbGrids})
            fill(w, C, C);
        fill(o->AdvPanelCaption, s.panel, s.panelTo);
        // The palette is read again after the fill so that the new background is kept; only the
        // text colour is then fixed to black.
        QPalette pal = o->AdvPanelCaption->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        o->AdvPanelCaption->setPalette(pal);
    }
    // Tag editor.
    for (const char *name : {"PanelID3v1", "PanelID3v2", "PanelTextPic"})
        fill("frmTagEdit", name, s.panel, s.panelTo);
    fill("frmTagEdit", "AdvTabSet", T, T);
    // Tag to file name.
    fill("frmTagFName", "AdvPanel", s.panel, s.panelTo);
    fill("frmTagFName", "AdvPanelTemplates", body, body);
    fill("frmTagFName", "AdvPanelOptions", body, body);
    fill("frmTagFName", "lblArtist", H, H, true);
    fill("frmTagFName", "Splitter", T, T);
    // Window colours.
    for (const char *window : {"frmAddItems", "frmAutoUpdate", "frmColumns", "frmCopyMove", "frmDelSpaces", "frmExport",
                               "frmFilter", "frmImportPlaylist", "frmJumpToTime", "frmRefresh", "frmSymbAdd",
                               "frmSymbDel", "frmSymbReplace", "frmTagTrackNum", "frmProgress", "frmNewCatalog"})
        fill(window, nullptr, C, C);
    fill("frmFind", "Panel", C, C);
    fill("frmDupFinder", "PanelMain", C, C);
    for (const char *window : {"frmTagEdit", "frmTagFName", "frmFNameTag"})
        fill(window, nullptr, C, C);
    // The playlist's status bar: flat light panels.
    fill("frmMain", "AdvStatusBarPlaylist", s.statusLight, s.statusLight);
    // Lists that select in the style's selection colour.
    const QColor selection = qc(GetSelectionColor());
    for (const auto &[window, name] :
         {std::pair {"frmMain", "ListBoxGr"}, {"frmMain", "ListBox"}, {"frmColumns", "clb"}}) {
        // Other lists highlight in the application palette's hotTo; these three get the selection
        // colour set on the widget itself. In Azure that is rgb(129, 169, 226), whose lightness of
        // about 0.70 calls for black text.
        if (QWidget *w = widget(window, name)) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Highlight, selection);
            pal.setColor(QPalette::HighlightedText, textOn(selection));
            w->setPalette(pal);
            w->update();
        }
    }
}

} // namespace

const ProgramStyleColors *ProgramStyleTable(int index)
{
    // The limit must equal the size of the table. Indexes such as -1 or 12 give null; any other
    // result points into the constant table and stays valid for the whole run.
    return index >= 0 && index < 12 ? &Table[index] : nullptr;
}

int CurrentProgramStyle()
{
    return g_current;
}

// Picks the tooltip background by the style's rule: Sky takes its dock colour rgb(191, 219, 255),
// while Graphite, whose dock is a dark rgb(83, 83, 83), takes colorTo, rgb(199, 203, 209), on
// which the black tooltip text stays readable.
qint32 ProgramStyleHintEnd(const ProgramStyleColors &s)
{
    switch (s.hintEnd) {
    case K::HintHot:
        return s.hot;
    case K::HintDock:
        return s.dock;
    case K::HintColorTo:
        return s.colorTo;
    case K::HintButtonFace:
        break;
    }
    return BtnFace;
}

void ApplyProgramStyle(TfrmOptions *options, int index)
{
    const ProgramStyleColors *s = ProgramStyleTable(index);
    // An index outside the table changes nothing; the current style stays recorded and shown.
    if (!s)
        return;
    // Must come before styleNamedControls, which asks GetSelectionColor for the list selection;
    // that reads this index and would otherwise answer for the previous style.
    g_current = index;
    // The palette goes first because fill copies each widget's palette before changing single
    // roles, and the copy should already hold the new colours.
    applyPalette(*s);
    styleToolbars(*s);
    styleNamedControls(options, *s, index);
}

qint32 GetSelectionColor()
{
    const ProgramStyleColors &s = Table[g_current];
    // Sky, an Office2007 style, selects in its toolbar colour rgb(227, 239, 255); Classic, the
    // Custom one, in its glow colour rgb(193, 210, 238).
    switch (s.kind) {
    case K::Office2007:
        return s.color;
    case K::Custom:
        return s.glowHot;
    case K::Other:
        break;
    }
    // The remaining styles select in the end colour of the toolbar gradient. One without such a
    // colour (clNone) would use its hot handle colour.
    return s.colorTo == TColors::clNone ? s.handleHot : s.colorTo;
}
