#pragma once

#include <QDialog>

#include "catalog/format_check_boxes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The New Catalog window: the root folders and audio types of a new catalog's scan.
class TfrmNewCatalog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewCatalog(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QListWidget *lvDirList = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QCheckBox *cbScanSubDirs = nullptr;
    QCheckBox *cbScanComputer = nullptr;
    QCheckBox *cbRemoveSpaces = nullptr;
    QGroupBox *gbFormats = nullptr;
    FormatCheckBoxes formats;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmNewCatalog *frmNewCatalog;
