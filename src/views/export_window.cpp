#include "views/export_window.h"

#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/fixed_border.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/playlist_entry.h"
#include "formats/progress_part.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/out_of_memory.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "shell/import_catalog_file.h"
#include "shell/import_progress.h"
#include "views/export_run.h"
#include "views/file_window_frame.h"
#include "views/widget_name.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QStyle>

TfrmExport *frmExport = nullptr;

namespace {

QRect catalogSelection()
{
    return catalogHooks().selection ? catalogHooks().selection() : QRect();
}

// Whether the selection holds a data row (after a load or an import nothing is selected).
bool selectsRows(const QRect &selection)
{
    return !selection.isNull() && selection.bottom() >= 1;
}

} // namespace

TfrmExport::TfrmExport(QWidget *parent) : FileWindowFrame(parent, QStyle::SP_DialogSaveButton, "btnExport")
{
    setObjectName(QStringLiteral("frmExport"));
    btnExport = action;
    rbtnExportAll = named(new QRadioButton(gbOptions), "rbtnExportAll");
    rbtnExportSel = named(new QRadioButton(gbOptions), "rbtnExportSel");
    rbtnExportSel->setChecked(true);
    options->addWidget(rbtnExportAll);
    options->addWidget(rbtnExportSel);
    connect(btnPath, &QPushButton::clicked, this, [this] { btnPathClick(); });
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::Export, this, QStringLiteral("Export"), [this] { ApplyLanguage(); });
    GiveFixedBorder(this, QSize(369, 285));
}

void TfrmExport::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, ExportTexts());
}

void TfrmExport::FormShow()
{
    // Several rows selected: those rows; one row or none: all rows.
    const QRect sel = catalogSelection();
    if (selectsRows(sel) && std::max(sel.top(), 1) < sel.bottom())
        rbtnExportSel->setChecked(true);
    else
        rbtnExportAll->setChecked(true);
    m_replaceConfirmed.clear();
}

void TfrmExport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmExport::btnPathClick()
{
    FileDialogState &state = ExportDialog();
    const QStringList filters = ExportDialogFilters();
    QString selected = filters.value(std::clamp(state.filterIndex, 1, int(filters.size())) - 1);
    const QString chosen = Dialogs::getSaveFileName(this, QStringLiteral("Export"), edPath->text(),
                                                    filters.join(QStringLiteral(";;")), &selected);
    if (chosen.isEmpty())
        return;
    const int index = int(filters.indexOf(selected)) + 1;
    if (index >= 1)
        state.filterIndex = index;
    state.fileName = chosen;
    // The file dialog has asked before an existing file of this name is replaced.
    m_replaceConfirmed = chosen;
    edPath->setText(ExportFileName(chosen, state.filterIndex));
}

bool TfrmExport::btnExportClick()
{
    if (!pathGiven())
        return false;
    const QString path = edPath->text();
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return false;
    const int format = ExportDialog().filterIndex;
    const QString fileName = ExportFileName(path, format);
    const QRect sel = catalogSelection();
    if (rbtnExportSel->isChecked() && !selectsRows(sel)) {
        Dialogs::messageBox(QStringLiteral("No rows are selected: select the rows to export, or choose \"%1\".")
                                .arg(rbtnExportAll->text().remove(u'&')),
                            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        return false;
    }
    if (format >= 1 && format <= 9 && fileName != m_replaceConfirmed && QFileInfo::exists(fileName)
        && Dialogs::messageBox(QStringLiteral("The file \"%1\" exists already. Replace it?").arg(fileName),
                               Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No, this, windowTitle())
               != Dialogs::Yes)
        return false;
    m_replaceConfirmed.clear();
    const bool existed = QFileInfo::exists(fileName);
    FileResult result;
    ExportTold told;
    bool cancelled = false;
    // Memory that runs out on the way (a selection's rows, a writer's text) gives the file up
    // unfinished: the file is left as it was.
    const bool hadMemory = RunWithinMemory(MemoryTask::ExportFile, fileName, this, [&] {
        // A long export shows the progress window (the file, a bar and Cancel) and lets the events
        // through; open, save, drops and jobs wait meanwhile.
        const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
        ImportProgress shown(LanguageText("DataExport", 1, "Writing the file..."));
        shown.watchReadings();
        ReadProgress progress(fileName);
        const ProgressPart whole(&progress);
        if (rbtnExportSel->isChecked()) {
            // The selected rows go through a scratch grid of their own; the full copy is not touched.
            // A selection the format cannot hold is refused before it is copied.
            const qint64 rows = 1 + qMax(0, qMin(sel.bottom(), doc->sg().rowCount() - 1) - qMax(sel.top(), 1) + 1);
            const QString refused = ExportRowsRefusal(format, rows);
            StringGrid scratch;
            const RowsFreedAsideAtEnd freed(scratch); // a long selection's copy is freed aside
            result = !refused.isEmpty() ? FileResult::failure(refused)
                     : SelectionExportGrid(doc->sg(), sel.top(), sel.bottom(), scratch, whole.part(0, 0.1))
                         ? ExportGridToFile(scratch, fileName, format, &told, whole.part(0.1, 1))
                         : ProgressPart::cancelledResult();
        } else {
            result = ExportGridToFile(doc->sg(), fileName, format, &told, whole);
        }
        // A Cancel that came when the file was already written changes nothing.
        cancelled = !result.ok && progress.cancelled();
    });
    if (!hadMemory)
        return false;
    if (cancelled) {
        const QString told = existed ? LangFormat(LanguageText("DataExport", 2,
                                                               "The export was cancelled; the file \"%s\" was left "
                                                               "as it was."),
                                                  {fileName})
                                     : LangFormat(LanguageText("DataExport", 3,
                                                               "The export was cancelled; the file \"%s\" was not "
                                                               "made."),
                                                  {fileName});
        Dialogs::messageBox(told, Dialogs::Icon::Information, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        return false;
    }
    if (!result.ok) {
        Dialogs::messageBox(QStringLiteral("The file \"%1\" was not written: %2").arg(fileName, result.error),
                            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        return false;
    }
    if (!told.leftOut.isEmpty())
        Dialogs::messageBox(PlaylistLeftOutMessage(fileName, told.leftOut), Dialogs::Icon::Warning, Dialogs::Ok,
                            Dialogs::NoButton, this, windowTitle());
    if (!told.notice.isEmpty())
        Dialogs::messageBox(told.notice, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
    accept();
    return true;
}
