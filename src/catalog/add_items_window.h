#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "catalog/format_check_boxes.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class StringGrid;

// The Add Items window: adds files or a folder tree to the catalog or to one of the tool windows.
// It gathers the list of files and hands it to the progress window's job for its target.
class TfrmAddItems : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddItems(QWidget *parent = nullptr);

    // 0: add files, 1: add a folder (any other value is taken as folder mode by Browse).
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLabel *imgAddFiles = nullptr;
    QLabel *imgAddFolder = nullptr;
    QLabel *lblPathCaption = nullptr;
    QLineEdit *edPath = nullptr;
    QPushButton *btnBrowse = nullptr;
    QGroupBox *gbFormats = nullptr;
    FormatCheckBoxes formats;
    QGroupBox *gbOptions = nullptr;
    QRadioButton *rbAddInEnd = nullptr;
    QRadioButton *rbAddInSelected = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *TimerClose = nullptr; // closes the window when its first dialog was cancelled

    // The file dialog of the catalog's "Add Files": the files chosen last, in the dialog's order.
    QStringList OpenDialogAddFiles;

    // Handlers.
    void FormShow();
    void btnBrowseClick();
    void btnOKClick();
    void btnCancelClick();
    void TimerCloseTimer();
    void FormKeyPress(); // Enter runs OK
    void gbFormatsContextPopup();
    void ApplyLanguage();

    // The "<Multiple files>" text of edPath.
    static QString MultipleFilesText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Runs the file dialog; false when cancelled.
    bool runOpenDialogAdd();
    // Runs the folder browser from start; the chosen folder with a trailing "/", empty when
    // cancelled.
    QString browseFolder(const QString &start);
    void setPathFromDialogFiles();

    int m_mode = 0;
};

extern TfrmAddItems *frmAddItems;

// Where the Add Items window adds: "0" the catalog, "1" the tag editor, "2" the tag to file name
// window, "3" the file name to tag window (any other value is taken as "3").
extern QString AddItemsTarget;

// The main window's and the tool windows' commands: set the mode and the target, then show the
// window modally; for the catalog, CellsChangeLocked is held while it is shown.
void ShowAddItemsWindow(int mode, const QString &target);

// --- The logic of OK, without the window ----------------------------------------------------

// The job that OK starts for a target.
struct AddItemsJob {
    qint16 job = 0;
    qint16 source = 0;
    bool flag = false;
    bool catalog = false; // job 6: it takes the insertion row
};
AddItemsJob AddItemsJobFor(const QString &target);

// The catalog row before which new rows go: 1 for an empty catalog (the blank row 1 is reused),
// else the row after the selection's bottom row when inserting after the selection, else the
// row after the last one.
int AddItemsInsertionRow(const StringGrid &sg, bool insertAfterSelection, int selectionBottom);

// The files of a folder tree for a target: the root (with "/" added) and every folder below it,
// collected with the types of FormatFlags; the tag editor and the file-name-to-tag tool get no
// WAV and no MP4 files. Folders and files whose names cannot be kept go to leftOut.
QStringList AddItemsFolderFiles(const QString &root, const QString &target, QStringList *leftOut = nullptr);

// Stores the job and its inputs in the job record and shows the progress window modally; returns
// when it has closed. Replaceable for tests (a null function puts the progress window back).
using AddItemsJobStarter = std::function<void(const AddItemsJob &job, int startRow, const QStringList &files)>;
void SetAddItemsJobStarter(AddItemsJobStarter starter);
void StartAddItemsJob(const AddItemsJob &job, int startRow, const QStringList &files);
