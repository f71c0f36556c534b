#pragma once

// The twelve program styles: each one a palette and a few style sheets over the Fusion style, from
// one colour table, and the colours the style copies to named panels, splitters and windows.

#include <QtGlobal>

class TfrmOptions;

struct ProgramStyleColors {
    // How the style's selection colour is found (GetSelectionColor).
    enum Kind { Office2007, Custom, Other };
    // Which colour ends the hint window's gradient.
    enum HintEnd { HintHot, HintDock, HintColorTo, HintButtonFace };

    qint32 color, colorTo;     // C and T: the toolbars' background gradient
    qint32 handleHot;          // H: the toolbars' hot handle colour
    qint32 hot, hotTo;         // a control under the mouse
    qint32 down, downTo;       // a pressed control
    qint32 handleHotTo;        // end of the hot handle gradient
    qint32 dock;               // the toolbar dock
    qint32 glowHot;            // a button under the mouse (the custom style's selection colour)
    qint32 panel, panelTo;     // plain panels
    qint32 caption, captionTo; // captions of captioned panels
    qint32 captionText;        // their text
    qint32 statusLight;        // the status bars' light panels
    qint32 title;              // the playlist's title bar
    Kind kind;
    HintEnd hintEnd;
};

// The table, index 0 to 11; nullptr outside it.
const ProgramStyleColors *ProgramStyleTable(int index);
// The style applied last (4 before any), and the colours the style gives the hint window's end.
int CurrentProgramStyle();
qint32 ProgramStyleHintEnd(const ProgramStyleColors &s);

// The button face and highlight colours of the classic style (the desktop's colours under Fusion).
inline constexpr qint32 StyleButtonFace = 0xEFEFEF;
inline constexpr qint32 StyleHighlight = 0xC68C30;

// Applies program style index (cbMenuStyle's change): the application's palette and the styled
// controls of every window found by name. An index outside 0 to 11 changes nothing.
void ApplyProgramStyle(TfrmOptions *options, int index);

// The colour owner-drawn lists select with, following the program style: the toolbar gradient's
// start for the three 2007 looks, the button hot colour for the custom (classic) look, else the
// gradient's end.
qint32 GetSelectionColor();
