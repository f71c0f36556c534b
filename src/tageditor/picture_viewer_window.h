#pragma once

#include <QDialog>

class QLabel;

// The picture viewer: shows one picture of a tag at full size.
class TfrmTagImg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTagImg(QWidget *parent = nullptr);

    QLabel *WebImage = nullptr;
};

extern TfrmTagImg *frmTagImg;
