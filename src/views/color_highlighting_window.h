#pragma once

#include <QDialog>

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
    QFrame *shMp3 = nullptr;
    QFrame *shOgg = nullptr;
    QFrame *shWma = nullptr;
    QFrame *shApe = nullptr;
    QFrame *shFla = nullptr;
    QFrame *shWav = nullptr;
    QFrame *shCda = nullptr;
    QFrame *shVqf = nullptr;
    QFrame *shSpx = nullptr;
    QFrame *shTta = nullptr;
    QFrame *shAac = nullptr;
    QFrame *shMpc = nullptr;
    QFrame *shAc3 = nullptr;
    QFrame *shWv = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmFilter *frmFilter;
