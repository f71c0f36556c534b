#pragma once

#include <QDialog>

class QLabel;

// The Update Catalog window: refreshes the catalog against the disk.
class TfrmRefresh : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRefresh(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
};

extern TfrmRefresh *frmRefresh;
