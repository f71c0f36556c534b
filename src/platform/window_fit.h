#pragma once

class QWidget;

// Keeps a window at least as large as its layout needs to show its texts whole, after its texts
// changed (a language applied) or when it is shown.
//
// The layouts are brought up to date first, also in a hidden window. A window whose minimum size
// (an explicit one, or a fixed size) is smaller than its layout's minimum size gets that minimum
// instead, and grows to it; a window already larger keeps its size, and a window that needs no
// more room is left as it is. A panel inside it whose own minimum or maximum size is smaller than
// its layout needs gets the same treatment first. Windows without a layout are left alone.
void FitWindowToLayout(QWidget *window);

// Fits window to its layout (as above) every time it is shown, once the window's own show
// handling has placed its controls.
void FitWindowToLayoutWhenShown(QWidget *window);
