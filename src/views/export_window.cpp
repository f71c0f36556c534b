#include "views/export_window.h"

#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/catalog_commands.h"
#include "shell/catalog_document.h"
#include "shell/catalog_hooks.h"
#include "shell/import_catalog_file.h"
#include "views/export_run.h"
#include "views/widget_name.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmExport *frmExport = nullptr;

namespace {

QRect catalogSelection()
{
    return catalogHooks().selection ? catalogHooks().selection() : QRect();
}

} // namespace

TfrmExport::TfrmExport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto *root = new QVBoxLayout(this);

    auto *band = named(new QFrame(this), "Shape");
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    band->setMinimumHeight(56);
    auto *head = new QHBoxLayout(band);
    AdvOfficeImage = named(new QLabel(band), "AdvOfficeImage");
    AdvOfficeImage->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32));
    head->addWidget(AdvOfficeImage);
    auto *captions = new QVBoxLayout;
    lblCaption = named(new QLabel(band), "lblCaption");
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    lblCaptionExt = named(new QLabel(band), "lblCaptionExt");
    captions->addWidget(lblCaption);
    captions->addWidget(lblCaptionExt);
    head->addLayout(captions, 1);
    root->addWidget(band);

    lblPathCaption = named(new QLabel(this), "lblPathCaption");
    root->addWidget(lblPathCaption);
    auto *pathRow = new QHBoxLayout;
    edPath = named(new QLineEdit(this), "edPath");
    edPath->setMinimumWidth(300);
    pathRow->addWidget(edPath, 1);
    btnPath = named(new QPushButton(QStringLiteral("..."), this), "btnPath");
    btnPath->setFixedWidth(28);
    btnPath->setAutoDefault(false);
    pathRow->addWidget(btnPath);
    root->addLayout(pathRow);

    gbOptions = named(new QGroupBox(this), "gbOptions");
    auto *options = new QVBoxLayout(gbOptions);
    rbtnExportAll = named(new QRadioButton(gbOptions), "rbtnExportAll");
    rbtnExportSel = named(new QRadioButton(gbOptions), "rbtnExportSel");
    rbtnExportSel->setChecked(true);
    options->addWidget(rbtnExportAll);
    options->addWidget(rbtnExportSel);
    root->addWidget(gbOptions);
    root->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnExport = named(new QPushButton(this), "btnExport");
    btnClose = named(new QPushButton(this), "btnClose");
    for (QPushButton *b : {btnExport, btnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    resize(369, 285);

    connect(btnPath, &QPushButton::clicked, this, [this] { btnPathClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    // edPath's context menu is the shared edit menu, attached by the launchers' function.
    ApplyLanguage();
}

void TfrmExport::ApplyLanguage()
{
    const QString e = QStringLiteral("Export");
    setWindowTitle(Lang(e, 1, QStringLiteral("Export")));
    lblCaption->setText(windowTitle());
    lblCaptionExt->setText(Lang(e, 8, QStringLiteral("Export items to M3U, WPL or PLS playlist")));
    lblPathCaption->setText(Lang(e, 2, QStringLiteral("Save to:")));
    gbOptions->setTitle(Lang(e, 3, QStringLiteral("Range")));
    rbtnExportAll->setText(Lang(e, 4, QStringLiteral("Export All Items")));
    rbtnExportSel->setText(Lang(e, 5, QStringLiteral("Export Selected Items")));
    btnExport->setText(Lang(e, 6, QStringLiteral("Export")));
    btnClose->setText(Lang(e, 7, QStringLiteral("Close")));
}

void TfrmExport::FormShow()
{
    const QRect sel = catalogSelection();
    if (!sel.isNull() && sel.top() == sel.bottom())
        rbtnExportAll->setChecked(true);
    else
        rbtnExportSel->setChecked(true);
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
    edPath->setText(ExportFileName(chosen, state.filterIndex));
}

bool TfrmExport::btnExportClick()
{
    const QString path = edPath->text();
    if (path.isEmpty()) {
        Dialogs::messageBox(Lang(QStringLiteral("Strings"), 65, QStringLiteral("Please, specify path to file")),
                            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        edPath->setFocus();
        return false;
    }
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return false;
    const int format = ExportDialog().filterIndex;
    const QString fileName = ExportFileName(path, format);
    if (format >= 1 && format <= 9 && QFileInfo::exists(fileName) &&
        Dialogs::messageBox(QStringLiteral("The file \"%1\" exists already. Replace it?").arg(fileName),
                            Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No, this,
                            windowTitle()) != Dialogs::Yes)
        return false;
    FileResult result;
    if (rbtnExportSel->isChecked()) {
        // The selected rows go through a scratch grid of their own; the full copy is not touched.
        const QRect sel = catalogSelection();
        StringGrid scratch;
        SelectionExportGrid(doc->sg(), sel.isNull() ? 1 : sel.top(), sel.isNull() ? 0 : sel.bottom(), scratch);
        result = ExportGridToFile(scratch, fileName, format);
    } else {
        result = ExportGridToFile(doc->sg(), fileName, format);
    }
    if (!result.ok) {
        Dialogs::messageBox(QStringLiteral("The file \"%1\" was not written: %2").arg(fileName, result.error),
                            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        return false;
    }
    accept();
    return true;
}

void TfrmExport::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        btnExportClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
