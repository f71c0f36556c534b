#pragma once

#include "platform/pump_clock.h"
#include "platform/string_grid.h"
#include "views/duplicate_list.h"
#include "views/player_panel_guest.h"
#include "views/tool_result_grid.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class StringGridView;

// The duplicate finder: lists the groups of catalog rows that agree in every
// ticked column, and acts on the files the user ticks in the list (show, remove
// from the catalog, delete to the trash, copy or move, explore, play). Shown
// modally; closing hides it and the list stays.
class TfrmDupFinder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDupFinder(QWidget *parent = nullptr);
    ~TfrmDupFinder() override;

    QFrame *PanelMain = nullptr;
    QGroupBox *AdvGroupBox = nullptr;
    QCheckBox *cbArtist = nullptr;
    QCheckBox *cbTitle = nullptr;
    QCheckBox *cbAlbum = nullptr;
    QCheckBox *cbYear = nullptr;
    QCheckBox *cbGenre = nullptr;
    QCheckBox *cbBitrate = nullptr;
    QCheckBox *cbFreq = nullptr;
    QCheckBox *cbDuration = nullptr;
    QCheckBox *cbFileName = nullptr;
    QCheckBox *cbFileSize = nullptr;
    QCheckBox *cbCaseSensitive = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnShow = nullptr;
    QPushButton *btnClose = nullptr;
    StringGridView *sg = nullptr;
    QStatusBar *AdvStatusBar = nullptr;
    QLabel *StatusPanels[2] = {nullptr, nullptr};
    QMenu *AdvPopupMenuSg = nullptr;
    QAction *pSelectAll = nullptr, *pSelectNone = nullptr, *pInverseSelection = nullptr, *pCopy = nullptr,
            *pShowinCatalog = nullptr, *pRemovefromCatalog = nullptr, *pCopyMove = nullptr, *pDeleteFile = nullptr,
            *pExplore = nullptr, *pSearchFooter = nullptr;
    PlayerSubmenus players;

    // The ten criteria boxes in pass order.
    QList<QCheckBox *> criteriaBoxes() const;
    DuplicateList &list() { return *m_list; }

    // Handlers.
    void btnSearchClick();
    void btnShowClick();
    void UpdateStatusBar();
    void sgSelectionChanged();
    void sgCheckBoxClick(int row, bool checked);
    void AdvPopupMenuSgPopup();
    void pSelectAllClick();
    void pSelectNoneClick();
    void pInverseSelectionClick();
    void pCopyClick();
    void pRemovefromCatalogClick();
    void pDeleteFileClick();
    void pExploreClick();
    void pCopyMoveClick();
    void playerCommand(PlayerCommand command);
    void ApplyLanguage();

    // The pieces of Find, Remove and Delete: about items rows each, the events let through by
    // clock's count of milliseconds (null: the steady clock). Tests make them small.
    void setSearchPieces(int items, PumpClock::Source clock);
    // Find, Remove or Delete runs (a second one does nothing meanwhile).
    bool working() const { return m_working; }

    // The files of the ticked rows, and their number (the Copy / Move job takes
    // them while this window is visible).
    QStringList GetCheckedFiles() const;
    int CountCheckedRows() const;
    // The file of the grid's current row.
    QString currentFile() const;

    // The catalog the list acts on; by default the program's catalog with the
    // catalog grid's own row removal.
    std::function<DupCatalog()> catalogAccess;
    // Copy / Move of the ticked files (empty until that window can take them: the
    // item is disabled).
    static std::function<void(const QString &source)> &copyMoveHook();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setStatus(int panel, const QString &text);
    void applyBandColor();
    DupCatalog programCatalog();
    // No other work holds the catalog or this window: Remove and Delete may start.
    bool mayChangeCatalog() const;
    // What is left of a removal once the catalog changes is long enough for the progress window.
    bool longRest(const DupCatalog &catalog) const;

    std::unique_ptr<DuplicateList> m_list;
    PlayerPanelGuest m_player;
    bool m_working = false;
    int m_searchPiece = StringGrid::RowsPerPiece;
    PumpClock::Source m_searchClock;
};

extern TfrmDupFinder *frmDupFinder;
