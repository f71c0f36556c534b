#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The column chooser: one ticked entry per catalog column that the grid shows.
class TfrmColumns : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColumns(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QListWidget *clb = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmColumns *frmColumns;
