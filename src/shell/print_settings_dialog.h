#pragma once

// The print settings dialog of the catalog grid: paper orientation, margins, the header row on
// every page, fitting the columns to the page width and page numbers, with a live preview of the
// first page (at most the first 69 data rows).

#include "shell/catalog_print.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class StringGrid;

class PrintSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PrintSettingsDialog(const StringGrid &grid, const PrintSettings &settings, QWidget *parent = nullptr);

    PrintSettings settings() const;
    void setSettings(const PrintSettings &settings);
    // Renews the preview from the controls.
    void updatePreview();

    QComboBox *cbOrientation = nullptr;
    QDoubleSpinBox *seMarginLeft = nullptr, *seMarginTop = nullptr, *seMarginRight = nullptr, *seMarginBottom = nullptr;
    QCheckBox *cbRepeatHeader = nullptr, *cbFitToWidth = nullptr, *cbPageNumbers = nullptr;
    QLabel *lblPreview = nullptr;

private:
    const StringGrid &m_grid;
};
