#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About window: the program's version, web site and support address.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QFrame *AdvPanelTop = nullptr;
    QLabel *lblProductName = nullptr;
    QFrame *AdvPanelMain = nullptr;
    QLabel *lblVersionf = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblHomepagef = nullptr;
    QLabel *lblHomepage = nullptr;
    QLabel *lblMailTof = nullptr;
    QLabel *lblMailTo = nullptr;
    QFrame *AdvPanelBot = nullptr;
    QPushButton *btnOK = nullptr;
};

extern TfrmAbout *frmAbout;
