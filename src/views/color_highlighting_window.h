#pragma once

#include <QDialog>

class ColorSwatch;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The colour highlighting window: one colour swatch per audio format for the catalog rows.
class TfrmFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilter(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QCheckBox *cbColor = nullptr;
    QFrame *PanelSwatches = nullptr;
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
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmFilter *frmFilter;
