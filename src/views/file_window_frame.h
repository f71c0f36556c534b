#pragma once

// The common frame of the Export and Import Playlist windows: the white heading band with a
// picture and two captions, the path row with its browse button, an options box and the two
// buttons at the bottom. Every piece carries its design name. Enter runs the window's action.

#include <QDialog>
#include <QStyle>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FileWindowFrame : public QDialog {
    Q_OBJECT
public:
    QLabel *AdvOfficeImage = nullptr;
    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLabel *lblPathCaption = nullptr;
    QLineEdit *edPath = nullptr;
    QPushButton *btnPath = nullptr;
    QGroupBox *gbOptions = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    // The texts are left to the window's language; actionName names the left button.
    FileWindowFrame(QWidget *parent, QStyle::StandardPixmap picture, const char *actionName);

    // The action of the left button and of the Enter key.
    virtual void runAction() = 0;
    // False, after the message "Please, specify path to file" and with the focus on the path box,
    // when the path box is empty.
    bool pathGiven();

    void keyPressEvent(QKeyEvent *event) override;

    QVBoxLayout *options = nullptr; // the options box's layout
    QPushButton *action = nullptr;
};
