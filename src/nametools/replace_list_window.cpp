#include "nametools/replace_list_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSymbReplace *frmSymbReplace = nullptr;

TfrmSymbReplace::TfrmSymbReplace(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbReplace"));
    setWindowTitle(QStringLiteral("Autoreplace List"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Autoreplace List"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(QStringLiteral(""), this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);
    cbCase = new QCheckBox(QStringLiteral("Case sensitive"), this);
    cbCase->setObjectName(QStringLiteral("cbCase"));
    layout->addWidget(cbCase);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
    sg = new StringGridView(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->grid()->setColCount(2);
    sg->grid()->setRowCount(2);
    sg->grid()->setCell(0, 0, QStringLiteral("Find Text"));
    sg->grid()->setCell(1, 0, QStringLiteral("Replace Text"));
    sg->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sg->gridModel()->setEditable(true);
    layout->addWidget(sg);
}
