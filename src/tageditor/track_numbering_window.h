#pragma once

#include <QDialog>
#include <QRect>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class StringGrid;

// Where the track numbers go: a Track column of a tool window's active grid.
class TrackNumberTarget {
public:
    virtual ~TrackNumberTarget() = default;
    virtual StringGrid &trackGrid() = 0;
    virtual QRect trackSelection() const = 0; // rows top..bottom of the selection
    virtual int trackColumn() const = 0;
    virtual void tracksChanged() {}
};

// The track numbering window: numbers a run of rows (start, step, leading
// zeros) in the Track column of the tag editor or of the file-name-to-tag
// window, or makes the renamer's counter token.
class TfrmTagTrackNum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTagTrackNum(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QGroupBox *gbOptions = nullptr;
    QLabel *lblBeginNum = nullptr;
    QSpinBox *edBeginNum = nullptr;
    QLabel *lblStep = nullptr;
    QSpinBox *edStep = nullptr;
    QCheckBox *cbZeroAdd = nullptr;
    QCheckBox *cbOthRun = nullptr; // hidden: another window than the tag editor is the target
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    // The tag editor, the target when no other one is set for this showing.
    TrackNumberTarget *editorTarget = nullptr;
    // For one showing (both are dropped when the window closes): another grid, or
    // the renamer's template, which receives the counter token.
    TrackNumberTarget *otherTarget = nullptr;
    std::function<void(const QString &token)> counterTarget;

    void btnOKClick();

protected:
    void done(int result) override;
};

extern TfrmTagTrackNum *frmTagTrackNum;
