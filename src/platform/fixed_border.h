#pragma once

// Windows with a fixed border (a single or dialog border, a fixed tool window): the user can
// neither resize nor maximise them, under any window manager. The program still sizes them: at
// the size they are designed with, larger where a language's texts need more room
// (platform/window_fit.h), and at the sizes it gives them (a window placed by its outer geometry,
// platform/window_frame.h, takes the size inside its frame as its fixed size).

#include <QSize>

class QWidget;

// The buttons of a fixed window's title bar besides its window menu. None has a maximise button.
enum class TitleButtons {
    Close,
    MinimiseAndClose,
    Minimise, // no close button: the window closes itself
};

// Gives window (made, not shown yet) a fixed border: window flags with the title-bar buttons named
// and no maximise button (its window type and stay-on-top hint kept), a fixed size, and never a
// maximised or full-screen state: a request for one (from the program or the window manager) is
// undone, so a fixed window is never shown or stored maximised. The fixed size is clientSize (the
// size the window is designed with), or what its layout needs where that is more; with an empty
// clientSize, the size its layout asks for, which follows its texts.
void GiveFixedBorder(QWidget *window, const QSize &clientSize, TitleButtons buttons = TitleButtons::Close);

// Whether window was given a fixed border.
bool HasFixedBorder(const QWidget *window);

// Gives a window with a fixed border a new fixed size: clientSize, never below what its layout
// needs.
void SetFixedBorderSize(QWidget *window, const QSize &clientSize);
