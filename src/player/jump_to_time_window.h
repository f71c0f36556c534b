#pragma once

#include <QDialog>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The jump to time window: moves the playing file to a typed time. Made once, only shown and
// hidden; it keeps its last texts. Enter anywhere is OK; Esc and the close box are Cancel.
class TfrmJumpToTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJumpToTime(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QGroupBox *gbOptions = nullptr;
    QLabel *lblMinSecCapt = nullptr;
    QLineEdit *edTime = nullptr;
    QLabel *lblTrackLenCapt = nullptr;
    QLabel *lblTrackLen = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // Fills the dialog from the player bar's time text ("position/length"): the length, and the
    // position all selected for editing.
    void Prepare(const QString &timeText);
    // Prepare, then the modal dialog: the typed text on OK, nothing otherwise.
    std::optional<QString> Ask(const QString &timeText);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TfrmJumpToTime *frmJumpToTime;
