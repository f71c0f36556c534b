#pragma once

#include "language/language_table.h"

#include <QDialog>

#include <span>

class QLabel;
class QListWidget;
class QPushButton;
class StringGrid;

// The column chooser: one ticked entry per catalog column that the grid shows. Its ticks are also
// the record of the visible columns (the catalog document hides the unticked ones again after
// saving and bulk changes; the settings keep them).
class TfrmColumns : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColumns(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QListWidget *clb = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    // The grid the ticks apply to (the catalog grid when none was given).
    void setGrid(StringGrid *grid) { m_grid = grid; }

    // OK: every ticked column shown, every unticked one hidden, the rating stars renewed; closes.
    void btnOKClick();
    // Close (also Escape and the close box): ticks changed without OK are forgotten.
    void btnCloseClick();
    // Every entry ticked exactly when its column is shown in the grid.
    void syncTicksFromGrid();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StringGrid *grid() const;

    StringGrid *m_grid = nullptr;
    bool m_closingByOk = false; // the Tag of btnOK
};

extern TfrmColumns *frmColumns;

// The column chooser's own texts (caption, heading and buttons, section Columns), applied when a
// language is applied, after the column headers.
std::span<const LangRow> ColumnChooserLanguageRows();
