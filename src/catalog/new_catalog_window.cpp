#include "catalog/new_catalog_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNewCatalog *frmNewCatalog = nullptr;

TfrmNewCatalog::TfrmNewCatalog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewCatalog"));
    setWindowTitle(QStringLiteral("Create New Catalog"));
    auto *layout = new QVBoxLayout(this);

    lblCaption = new QLabel(QStringLiteral("Create New Catalog"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);

    auto *dirRow = new QHBoxLayout;
    lvDirList = new QListWidget(this);
    lvDirList->setObjectName(QStringLiteral("lvDirList"));
    dirRow->addWidget(lvDirList, 1);
    auto *dirButtons = new QVBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("Add..."), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRemove = new QPushButton(QStringLiteral("Remove"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setEnabled(false);
    dirButtons->addWidget(btnAdd);
    dirButtons->addWidget(btnRemove);
    dirButtons->addStretch();
    dirRow->addLayout(dirButtons);
    layout->addLayout(dirRow);

    cbScanSubDirs = new QCheckBox(QStringLiteral("Include subdirectories"), this);
    cbScanSubDirs->setObjectName(QStringLiteral("cbScanSubDirs"));
    cbScanSubDirs->setChecked(true);
    layout->addWidget(cbScanSubDirs);
    cbScanComputer = new QCheckBox(QStringLiteral("Scan all hard drives"), this);
    cbScanComputer->setObjectName(QStringLiteral("cbScanComputer"));
    layout->addWidget(cbScanComputer);
    cbRemoveSpaces = new QCheckBox(QStringLiteral("Remove unnecessary spaces"), this);
    cbRemoveSpaces->setObjectName(QStringLiteral("cbRemoveSpaces"));
    layout->addWidget(cbRemoveSpaces);

    gbFormats = new QGroupBox(QStringLiteral("Audio formats"), this);
    gbFormats->setObjectName(QStringLiteral("gbFormats"));
    formats = CreateFormatCheckBoxes(gbFormats, true);
    layout->addWidget(gbFormats);

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
