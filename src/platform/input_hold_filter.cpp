#include "platform/input_hold_filter.h"

#include "platform/input_hold.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

struct FilterState {
    std::vector<QPointer<QWidget>> alwaysWindows;
    std::vector<QPointer<QWidget>> controls;
    // Modal windows shown during the hold of serial shownSerial.
    std::vector<QPointer<QWidget>> shownWindows;
    quint64 shownSerial = 0;
    // The program's quit: the main window's close and File > Exit.
    QPointer<QWidget> quitWindow;
    QPointer<QAction> quitAction;
    bool installed = false;
};

FilterState &filterState()
{
    static FilterState s;
    return s;
}

bool isInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        // The window manager's close (the work closing a window of its own is no input).
        return event->spontaneous();
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
        // A move with a button down drags (a selection, files out of a grid); hovering is harmless.
        return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

bool contains(const std::vector<QPointer<QWidget>> &list, const QWidget *w)
{
    return std::any_of(list.begin(), list.end(), [w](const QPointer<QWidget> &p) { return p == w; });
}

// A window that holds a control of the work in hand: the work's own window.
bool holdsControl(const QObject *receiver)
{
    if (!receiver->isWidgetType())
        return false;
    const QWidget *window = static_cast<const QWidget *>(receiver)->window();
    const std::vector<QPointer<QWidget>> &controls = filterState().controls;
    return std::any_of(controls.begin(), controls.end(),
                       [window](const QPointer<QWidget> &c) { return c && c->window() == window; });
}

// The quit asked for: it goes to the window's close, which waits for the work. The quit's key pressed
// where its shortcut does not reach goes on to the program's quit too (platform/quit_requests.h), and
// so does the window manager's close of the work's own window, which that window refuses.
bool asksToQuit(const QObject *receiver, const QEvent *event)
{
    const FilterState &s = filterState();
    switch (event->type()) {
    case QEvent::Close:
        return (s.quitWindow && receiver == s.quitWindow) || holdsControl(receiver);
    case QEvent::Shortcut:
        return s.quitAction && receiver == s.quitAction;
    case QEvent::KeyPress:
        return IsQuitKey(event);
    default:
        return false;
    }
}

bool refusedWhenDropped(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::ShortcutOverride:
        // Not taken by the widget, so that the key reaches the quit's action as its shortcut.
        return IsQuitKey(event);
    default:
        return false;
    }
}

bool isModalWindow(const QWidget *w)
{
    return w->isWindow() && (w->isModal() || w->windowModality() != Qt::NonModal);
}

bool takesInput(const QWidget *w)
{
    FilterState &s = filterState();
    for (const QWidget *c = w; c; c = c->parentWidget())
        if (contains(s.controls, c))
            return true;
    const QWidget *window = w->window();
    if (contains(s.alwaysWindows, window) && window->isVisible())
        return true;
    return s.shownSerial == InputHold::serial() && contains(s.shownWindows, window);
}

class Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!InputHold::held())
            return false;
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            noteShown(static_cast<QWidget *>(watched));
            return false;
        }
        if (!InputHoldDrops(watched, event))
            return false;
        // A close and a drag are refused, as by a widget that takes neither: the drag's source is
        // told nothing was dropped (one that moves would delete what it dragged in). Other input is
        // taken, so that it goes to no other widget.
        if (refusedWhenDropped(event))
            event->ignore();
        else
            event->accept();
        return true;
    }

private:
    static void noteShown(QWidget *w)
    {
        if (!isModalWindow(w))
            return;
        FilterState &s = filterState();
        if (s.shownSerial != InputHold::serial()) {
            s.shownSerial = InputHold::serial();
            s.shownWindows.clear();
        }
        s.shownWindows.erase(std::remove(s.shownWindows.begin(), s.shownWindows.end(), nullptr), s.shownWindows.end());
        if (!contains(s.shownWindows, w))
            s.shownWindows.emplace_back(w);
    }
};

} // namespace

bool IsQuitKey(const QEvent *event)
{
    const QAction *quit = filterState().quitAction;
    if (!quit || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return false;
    const QKeyCombination key = static_cast<const QKeyEvent *>(event)->keyCombination();
    const QList<QKeySequence> shortcuts = quit->shortcuts();
    return std::any_of(shortcuts.begin(), shortcuts.end(),
                       [key](const QKeySequence &s) { return s.count() == 1 && s[0] == key; });
}

bool InputHoldDrops(QObject *receiver, QEvent *event)
{
    if (!InputHold::held() || !isInput(event))
        return false;
    // A window passes its input on to its widgets, where it is filtered.
    if (receiver->isWindowType() || asksToQuit(receiver, event))
        return false;
    // Input sent to something else (a shortcut to its action) goes through where the widget it
    // belongs to takes input.
    if (!receiver->isWidgetType()) {
        const auto *owner = qobject_cast<const QWidget *>(receiver->parent());
        return !(owner && takesInput(owner));
    }
    return !takesInput(static_cast<QWidget *>(receiver));
}

void InstallInputHoldFilter()
{
    FilterState &s = filterState();
    if (s.installed || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    s.installed = true;
    auto *filter = new Filter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    QObject::connect(filter, &QObject::destroyed, [] { filterState().installed = false; });
    InputHold::Hooks &h = InputHold::hooks();
    h.installFilter = InstallInputHoldFilter;
    h.filterInstalled = [] { return filterState().installed; };
}

void LetInputThroughInHolds(QWidget *window)
{
    FilterState &s = filterState();
    // (Windows gone are forgotten: message boxes asked without waiting come and go.)
    s.alwaysWindows.erase(std::remove(s.alwaysWindows.begin(), s.alwaysWindows.end(), nullptr), s.alwaysWindows.end());
    if (window && !contains(s.alwaysWindows, window))
        s.alwaysWindows.emplace_back(window);
}

void LetQuitThroughInHolds(QWidget *window, QAction *quit)
{
    FilterState &s = filterState();
    s.quitWindow = window;
    s.quitAction = quit;
}

InputHoldControl::InputHoldControl(QWidget *control) : m_control(control)
{
    if (control)
        filterState().controls.emplace_back(control);
}

InputHoldControl::~InputHoldControl()
{
    auto &controls = filterState().controls;
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [this](const QPointer<QWidget> &p) { return p.isNull() || p == m_control; }),
                   controls.end());
}
