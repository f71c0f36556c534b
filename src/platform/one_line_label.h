#pragma once

// A label of one line for texts that may be of any length (a cell of the current row in a status
// bar, the title of the track playing): it shows the text's first line, as much of it as its
// width holds, ending in "…" where the text is cut, as the grids' cells do. Only what the width can
// show is handed to the style, so a text of millions of characters costs what a short one does,
// and the label asks for the height of one line whatever its text.

#include <QLabel>

class OneLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit OneLineLabel(QWidget *parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);

    // The text as painted at the label's present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The font's own shortening of a line to a width: the one place a text of the label reaches
    // Qt's elision, which lays out all it is given (a test counts what it is handed).
    virtual QString elided(const QFontMetrics &metrics, const QString &line, int width) const;

private:
    QRect textArea() const;

    Qt::TextElideMode m_mode;
};
