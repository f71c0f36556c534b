#pragma once

#include <QDialog>

// The Options window: every setting of the program as live controls.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget *parent = nullptr);
};

extern TfrmOptions *frmOptions;
