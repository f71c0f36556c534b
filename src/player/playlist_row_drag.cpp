#include "player/playlist_row_drag.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/playlist_editor.h"
#include "player/playlist_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

PlaylistRowDrag::PlaylistRowDrag(StringGridView *view, PlaylistEditor *editor)
    : QObject(view)
    , m_view(view)
    , m_editor(editor)
{
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

void PlaylistRowDrag::reset()
{
    m_state = Idle;
    m_view->viewport()->unsetCursor();
}

bool PlaylistRowDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::KeyPress && m_state != Idle
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            reset();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton || e->modifiers() != Qt::NoModifier)
            break;
        const int row = m_view->rowAt(int(e->position().y())) + 1;
        const QVector<int> rows = m_view->selectedGridRows();
        if (row < 1 || !rows.contains(row) || m_view->grid()->rowCount() < 3)
            break;
        m_top = *std::min_element(rows.begin(), rows.end());
        m_bottom = *std::max_element(rows.begin(), rows.end());
        m_pressRow = row;
        m_pressAt = e->position().toPoint();
        m_state = Pressed;
        return true;
    }
    case QEvent::MouseMove: {
        if (m_state == Idle)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_state == Pressed
            && (e->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_state = Dragging;
            m_view->viewport()->setCursor(Qt::DragMoveCursor);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_state == Idle)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_state == Pressed) {
            m_view->selectRect(QRect(QPoint(0, m_pressRow), QPoint(PlaylistColumn::Count - 1, m_pressRow)));
        } else {
            const int model = m_view->rowAt(int(e->position().y()));
            if (model >= 0)
                m_editor->MoveRows(m_top, m_bottom, model + 1);
        }
        reset();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
