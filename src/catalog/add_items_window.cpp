#include "catalog/add_items_window.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmAddItems *frmAddItems = nullptr;
QString AddItemsTarget = QStringLiteral("0");

TfrmAddItems::TfrmAddItems(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddItems"));
    setWindowTitle(QStringLiteral("Add Items"));
    auto *layout = new QVBoxLayout(this);

    lblCaption = new QLabel(QStringLiteral("Add Items"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);

    auto *pathRow = new QHBoxLayout;
    edPath = new QLineEdit(this);
    edPath->setObjectName(QStringLiteral("edPath"));
    pathRow->addWidget(edPath, 1);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    pathRow->addWidget(btnBrowse);
    layout->addLayout(pathRow);

    gbFormats = new QGroupBox(QStringLiteral("Audio formats"), this);
    gbFormats->setObjectName(QStringLiteral("gbFormats"));
    formats = CreateFormatCheckBoxes(gbFormats, false);
    layout->addWidget(gbFormats);

    rbAddInEnd = new QRadioButton(QStringLiteral("Add at the end"), this);
    rbAddInEnd->setObjectName(QStringLiteral("rbAddInEnd"));
    rbAddInEnd->setChecked(true);
    layout->addWidget(rbAddInEnd);
    rbAddInSelected = new QRadioButton(QStringLiteral("Insert at the selected row"), this);
    rbAddInSelected->setObjectName(QStringLiteral("rbAddInSelected"));
    layout->addWidget(rbAddInSelected);

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
