#pragma once

#include <QWidget>

// A small coloured rectangle that holds one colour setting. The brush colour is the setting (a
// stored colour value, see tcolor.h); the pen colour draws the outline. Releasing any mouse
// button over it emits mouseUp, on which the Options window opens the colour dialog.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(const QString &name, qint32 brushColor, QWidget *parent = nullptr);

    qint32 brushColor() const { return m_brush; }
    void setBrushColor(qint32 value);
    qint32 penColor() const { return m_pen; }
    void setPenColor(qint32 value);
    // The brush colour as painted.
    QColor color() const;

    QSize sizeHint() const override { return QSize(40, 18); }

Q_SIGNALS:
    void mouseUp(ColorSwatch *swatch);
    void brushColorChanged(qint32 value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qint32 m_brush;
    qint32 m_pen;
};
