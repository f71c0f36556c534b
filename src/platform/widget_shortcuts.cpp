#include "platform/widget_shortcuts.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace {

// Takes the keys of the watched widget's own commands before the window's shortcuts are looked up
// (the shortcut override), and runs the command on the key press that follows.
class OwnShortcutsFirst : public QObject {
public:
    explicit OwnShortcutsFirst(QWidget *widget) : QObject(widget), m_widget(widget) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress))
            if (QAction *command = commandFor(*static_cast<QKeyEvent *>(event))) {
                auto *key = static_cast<QKeyEvent *>(event);
                if (event->type() == QEvent::ShortcutOverride)
                    event->accept();
                else if (!key->isAutoRepeat() || command->autoRepeat())
                    command->trigger();
                return true;
            }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction *commandFor(const QKeyEvent &key) const
    {
        if (key.key() == Qt::Key_unknown)
            return nullptr;
        const QKeySequence pressed(key.keyCombination());
        // The key reaches the widget from the focused widget or one inside it: a command that works
        // only while the widget itself has the focus waits for that.
        const bool focusHere = m_widget->hasFocus();
        for (QAction *a : m_widget->actions()) {
            const Qt::ShortcutContext context = a->shortcutContext();
            const bool own = context == Qt::WidgetWithChildrenShortcut || (context == Qt::WidgetShortcut && focusHere);
            if (own && a->isEnabled() && a->isVisible() && a->shortcuts().contains(pressed))
                return a;
        }
        return nullptr;
    }

    QWidget *m_widget;
};

} // namespace

void GiveOwnShortcutsPrecedence(QWidget *widget)
{
    if (widget)
        widget->installEventFilter(new OwnShortcutsFirst(widget));
}
