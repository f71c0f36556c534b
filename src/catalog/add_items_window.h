#pragma once

#include <QDialog>
#include <QString>

#include "catalog/format_check_boxes.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Add Items window: adds files or a folder to the catalog or to one of the tool windows.
class TfrmAddItems : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddItems(QWidget *parent = nullptr);

    // 0: add files, 1: add a folder.
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLineEdit *edPath = nullptr;
    QPushButton *btnBrowse = nullptr;
    QGroupBox *gbFormats = nullptr;
    FormatCheckBoxes formats;
    QRadioButton *rbAddInEnd = nullptr;
    QRadioButton *rbAddInSelected = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    int m_mode = 0;
};

extern TfrmAddItems *frmAddItems;

// Where the Add Items window adds: "0" the catalog, "1" the tag editor, "2" the tag to file name
// window, "3" the file name to tag window.
extern QString AddItemsTarget;
