#pragma once

// The frame a window manager puts around a window, and a window's outer geometry (frame included).
//
// Qt places a window by its frame (pos(), move()) but sizes it without (size(), resize()), and
// learns the frame only once the window manager has framed the window on the screen: before the
// first show, and while a window is hidden, QWidget's own frameGeometry() is not to be trusted
// (after a first show it may even still equal the inner geometry). Stored places and designed
// outer sizes therefore go through these functions, which keep each window's frame margins as the
// window manager gave them last.
//
// A tracked window also reopens exactly where it was closed, at its size: a dialog is not centred
// again at every show, and an outer geometry given before the frame was known is put right as soon
// as the window manager has framed the window in a normal state (a window first shown maximised:
// once it leaves the maximised state, so that its normal geometry is the one given).

#include <QMargins>
#include <QRect>

class QWidget;

// Starts tracking w (once; SetOuterGeometry starts it too).
void TrackWindowFrame(QWidget *w);

// The margins of w's frame: as the window manager framed it last; for a window not framed yet,
// those its geometry was last given with, else those of another tracked window that has been
// framed, else none.
QMargins WindowFrameMargins(const QWidget *w);
// Whether w's frame margins were measured on the screen in a normal state (not estimated).
bool WindowFrameKnown(const QWidget *w);

// w's outer geometry: its inner geometry with the frame margins around it.
QRect OuterGeometry(const QWidget *w);
// Gives w an outer geometry (the inner size never below w's minimum size; a window with a fixed
// border, platform/fixed_border.h, takes the inner size as its fixed size). A window whose frame is
// not known yet takes the estimated margins and is put right once the window manager has framed it:
// until then, place and size it through this function only, for a place or size given to it
// otherwise is replaced by this outer geometry when it is put right.
void SetOuterGeometry(QWidget *w, const QRect &outer);
