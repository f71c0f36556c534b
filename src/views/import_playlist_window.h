#pragma once

#include "views/file_window_frame.h"

class QCheckBox;
class QRadioButton;

// The Import Playlist window: replaces the catalog by the entries of an M3U, PLS or WPL playlist,
// by reading every file's tags (Scan Tags) or from what the playlist says (Skip Scanning). Its
// browse button also loads data files (binary grid file, CSV, spreadsheet, database) at once.
class TfrmImportPlaylist : public FileWindowFrame {
    Q_OBJECT
public:
    explicit TfrmImportPlaylist(QWidget *parent = nullptr);

    QRadioButton *rbtnScanTags = nullptr;
    QRadioButton *rbtnSkip = nullptr;
    QCheckBox *chbImportExisting = nullptr;
    QPushButton *btnImport = nullptr;

    // Shows the window modally with path in the path box; filterIndex > 0 also preselects the Import
    // dialog's filter. saveSettled: the caller has settled a modified catalog already, so this
    // showing does not ask again.
    void ShowForPath(const QString &path, int filterIndex, bool saveSettled);

    // True when the catalog was replaced (the window then closes).
    bool btnImportClick();
    void btnPathClick();
    void ApplyLanguage();

protected:
    void runAction() override { btnImportClick(); }

private:
    bool settleCatalog();
    bool m_saveSettled = false;
};

extern TfrmImportPlaylist *frmImportPlaylist;

// The playlist job's hooks (the playlist being imported, "Import existing files only"), the Open
// command's and the drops' way into this window, and the language switch of this and the Export
// window.
void InstallPlaylistImportHooks();
