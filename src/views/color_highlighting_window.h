#pragma once

#include "views/format_colors.h"

#include <QDialog>

class ColorSwatch;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class StringGrid;

// The colour highlighting window: the switch and one colour swatch per audio format for the rows of
// the catalog grid.
class TfrmFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilter(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QCheckBox *cbColor = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QGroupBox *gbOptions = nullptr;
    ColorSwatch *shMp3 = nullptr;
    ColorSwatch *shOgg = nullptr;
    ColorSwatch *shWma = nullptr;
    ColorSwatch *shApe = nullptr;
    ColorSwatch *shFla = nullptr;
    ColorSwatch *shWav = nullptr;
    ColorSwatch *shCda = nullptr;
    ColorSwatch *shVqf = nullptr;
    ColorSwatch *shSpx = nullptr;
    ColorSwatch *shTta = nullptr;
    ColorSwatch *shAac = nullptr;
    ColorSwatch *shMpc = nullptr;
    ColorSwatch *shAc3 = nullptr;
    ColorSwatch *shWv = nullptr;
    QPushButton *btnClose = nullptr;

    // Colours the catalog rows by format (enable) or clears their colours. With fromCheckBox the
    // switch decides instead, and an unticked switch leaves the rows as they are. A long catalog
    // lets the events through after each piece of pieceRows rows when they are due, but no input
    // (nothing else changes the catalog meanwhile; open, save, drops and jobs wait).
    void ApplyColorHighlighting(bool enable, bool fromCheckBox);
    static int pieceRows;
    // A swatch was clicked: the colour dialog, then the rows coloured again while the switch is on.
    void swatchClick(ColorSwatch *swatch);
    // The switch was clicked.
    void cbColorClick();

    // The swatch colours, in FormatSwatch order.
    FormatColors colors() const;
    ColorSwatch *swatch(FormatSwatch format) const;

    // The grid coloured (the catalog grid when none was given).
    void setGrid(StringGrid *grid) { m_grid = grid; }

private:
    StringGrid *grid() const;
    StringGrid *m_grid = nullptr;
};

extern TfrmFilter *frmFilter;

// The colour highlighting with its state from the window's switch (nothing without the window).
void ApplyColorHighlightingFromSwitch();
