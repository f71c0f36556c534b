#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "catalog/format_check_boxes.h"
#include "catalog/new_catalog_scan.h"
#include "catalog/scan_status_line.h"
#include "platform/long_step.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

// The New Catalog window: the root folders (or all disks), whether sub-folders are included, the
// audio types read and whether tag values are cleaned of extra spaces. Scan replaces the whole
// catalog with the audio files found (NewCatalogScan).
class TfrmNewCatalog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewCatalog(QWidget *parent = nullptr);
    ~TfrmNewCatalog() override;

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLabel *lblFolderPath = nullptr;
    QLabel *lblDirList = nullptr; // shown over the empty folder list
    QListWidget *lvDirList = nullptr;
    QPushButton *btnListAdd = nullptr;
    QPushButton *btnListDel = nullptr;
    QCheckBox *cbScanSubDirs = nullptr;
    QCheckBox *cbScanComputer = nullptr;
    QCheckBox *cbRemoveSpaces = nullptr;
    QGroupBox *gbFormats = nullptr;
    FormatCheckBoxes formats;
    ScanStatusLine *lblStatus1 = nullptr;
    ScanStatusLine *lblStatus2 = nullptr; // long texts end in an ellipsis
    QProgressBar *AdvProgressBar = nullptr;
    QPushButton *btnScan = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnClose = nullptr;
    QTimer *TimerComplete = nullptr; // 500 ms after the scan loop: the end of the scan

    // Adds a folder (with a trailing "/") at the end of the list, or selects the item already
    // listed for it.
    void AddFolderToList(const QString &folder);
    // Names dropped on the window: a file adds its folder, anything else is taken as a folder.
    void WMDropFiles(const QStringList &names);

    // Handlers.
    void FormShow();
    void FormKeyPress(); // Enter: Scan when enabled, else Stop when enabled
    void btnListAddClick();
    void btnListDelClick();
    void lvDirListClick();
    void cbScanComputerClick();
    void cbRemoveSpacesClick();
    void gbFormatsContextPopup();
    void btnScanClick();
    void btnStopClick();
    void btnCloseClick();
    void TimerCompleteTimer();
    void ApplyLanguage();

    // The folders of the list, in order.
    QStringList listedFolders() const;
    bool scanning() const { return m_scanning; }

    // Replaceable parts of the scan (tests): the message pump, the status interval, the reader.
    NewCatalogScan::Pump scanPump;
    NewCatalogScan::Interval scanInterval;
    NewCatalogScan::TagReader scanTagReader;
    // The row counter handed from the loop to the end handler.
    int completeTag() const { return m_completeTag; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

public Q_SLOTS:
    void reject() override;

private:
    class View;
    void setScanning(bool on);
    void updateDirListHint();
    ScanRequest currentRequest() const;

    bool m_scanning = false;
    int m_completeTag = 0;
    int m_foundFiles = 0;       // the files the scan found, of which it read m_completeTag - 1
    bool m_outOfMemory = false; // the scan stopped for want of memory
    QStringList m_leftOut;      // names the scan left out, told at its end
    QString m_folderDialogDir;
    ScanRequest m_request;
    std::unique_ptr<View> m_view;
    // From the scan's start to the end of its completion: a quit asked for meanwhile waits for it.
    std::unique_ptr<LongStep> m_step;
    QString m_savedMainTitle;
    bool m_mainTitleSaved = false;
};

extern TfrmNewCatalog *frmNewCatalog;

// The main window's "Create New Catalog": the window's cbRemoveSpaces takes the Options window's,
// then the window is shown modally.
void ShowNewCatalogWindow();
