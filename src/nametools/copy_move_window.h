#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class StringGrid;
struct CopyMoveJobResult;
struct CopyMoveSelection;

// The Copy / Move window: copies or moves the chosen files (catalog selection, explorer selection or
// the duplicate finder's ticked files) into a folder, straight into it or keeping their folders.
// Both ways run as progress job 9.
class TfrmCopyMove : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCopyMove(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLabel *lblCSource = nullptr;
    QLineEdit *edSource = nullptr;
    QLabel *lblCDest = nullptr;
    QLineEdit *edDest = nullptr;
    QToolButton *btnBrowse = nullptr;
    QCheckBox *cbFolderHierarchy = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnMove = nullptr;
    QPushButton *btnCancel = nullptr;

    // Handlers.
    void btnBrowseClick();
    void edDestChange();
    void btnCopyClick() { startCopyMove(true); }
    void btnMoveClick() { startCopyMove(false); }
    void ApplyLanguage();

    // Copy or Move: checks the destination (asking to create a missing one), runs job 9 and closes.
    // False when the window stays open (No to the question, or an unusable destination).
    bool startCopyMove(bool copy);
    // Opens the window modally with this source text (the openers' common step).
    static void Open(const QString &sourceText);
};

// The catalog rows (of sg, the rows the user sees) that named a file that was moved: every row of
// the selection whose path is among moved, found again through CatalogRef.
QVector<int> MovedCatalogRows(const CopyMoveSelection &selection, const QStringList &moved, const StringGrid &sg,
                              const StringGrid &sgtmp, bool filterActive);

// After a move that kept the folders: the catalog rows of the files moved (in sg and its full copy)
// take their new File Path, without an edited mark. Returns the number of files followed.
int FollowKeptFolderMove(const CopyMoveJobResult &last, StringGrid &sg, StringGrid &sgtmp, bool filterActive);

extern TfrmCopyMove *frmCopyMove;
