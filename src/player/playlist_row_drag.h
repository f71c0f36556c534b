#pragma once

#include <QObject>
#include <QPoint>

class PlaylistEditor;
class StringGridView;

// Rows of the playlist moved by dragging them with the mouse inside the playlist: a press on a
// selected row, a move beyond the drag distance, and the release on another row moves the
// selected block there (Esc, or a release outside the rows, cancels). A press and release without
// a move selects the row pressed.
class PlaylistRowDrag : public QObject {
public:
    PlaylistRowDrag(StringGridView *view, PlaylistEditor *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    enum State { Idle, Pressed, Dragging };
    StringGridView *m_view;
    PlaylistEditor *m_editor;
    State m_state = Idle;
    int m_top = 0, m_bottom = 0, m_pressRow = 0;
    QPoint m_pressAt;
};
