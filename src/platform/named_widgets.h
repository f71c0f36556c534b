#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

class QDialog;
class QLabel;
class QMenuBar;
class QPushButton;

// Helpers for building window skeletons: every widget carries its design name as object name, so
// that the language, the settings and the tests find it, and joins its parent's layout (or its
// splitter) in the order it is made.

// A menu bar at the top of window's layout.
QMenuBar *AddMenuBar(QWidget *window);

// Gives w its name and adds it to parent's layout, or to parent itself when parent is a splitter.
void PlaceNamed(QWidget *parent, QWidget *w, const char *name);

// A W made with args and parent, named and placed as PlaceNamed does.
template<class W, class... Args>
W *AddNamed(QWidget *parent, const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    PlaceNamed(parent, w, name);
    return w;
}

// A named container (a frame, a group box...) with a vertical layout of its own for its children.
template<class W, class... Args>
W *AddPanel(QWidget *parent, const char *name, Args &&...args)
{
    W *w = AddNamed<W>(parent, name, std::forward<Args>(args)...);
    new QVBoxLayout(w);
    return w;
}

// A named push button that closes dialog by rejecting it.
QPushButton *AddCloseButton(QDialog *dialog, QWidget *parent, const char *name, const QString &text);

// The white band at the top of a tool window ("paCaption") with its bold caption ("lblCaption") and
// the line under it ("lblCaptionExt").
struct CaptionBand {
    QLabel *caption = nullptr;
    QLabel *captionExt = nullptr;
};
CaptionBand AddCaptionBand(QWidget *window, const QString &caption, const QString &captionExt);
