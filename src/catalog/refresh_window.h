#pragma once

#include "catalog/catalog_refresh.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The Update Catalog window: shows the catalog folder, the four options of the refresh, a status
// line, a percent bar and Start, Stop and Close; Start runs the catalog refresh.
class TfrmRefresh : public QDialog, private RefreshUi {
    Q_OBJECT
public:
    explicit TfrmRefresh(QWidget *parent = nullptr);

    QLabel *imgCaption = nullptr;
    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLabel *lblFolder = nullptr;
    QLineEdit *edFolder = nullptr;
    QGroupBox *gbOptions = nullptr;
    QCheckBox *chbUpdate = nullptr;
    QCheckBox *chbRemove = nullptr;
    QCheckBox *chbScan = nullptr;
    QCheckBox *chbAddEnd = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnClose = nullptr;

    void ApplyLanguage();

    // The folder field's text when it was last shown, focused or committed.
    QString rememberedFolder() const { return m_remembered; }
    // Commits the folder field as leaving it does: a changed folder gets its "/" and becomes the
    // catalog folder (header cell (23,0)), and the catalog counts as changed; an emptied field shows
    // the catalog folder again.
    void commitFolder();
    // Option dependencies: "add at the end" only with the search, Start only with some pass.
    void chbUpdateClick();
    // Runs the refresh (the Update button).
    void btnStartClick();
    void btnStopClick();
    bool running() const { return m_running; }
    // What the last run did.
    RefreshCounts lastCounts() const { return m_counts; }

    // The question a run asks before it removes rows of a catalog whose folder or files are missing
    // (a test may answer it through the dialog seam).
    bool confirmRemoval(const QString &question) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void reject() override;

private:
    // RefreshUi
    void setStatus(const QString &text) override;
    void setBar(int percent) override;
    void pump() override;
    bool stopRequested() const override { return m_stopRequested; }

    void setFieldFocused(bool focused);

    QString m_remembered;
    bool m_running = false;
    bool m_stopRequested = false;
    RefreshCounts m_counts;
};

extern TfrmRefresh *frmRefresh;
