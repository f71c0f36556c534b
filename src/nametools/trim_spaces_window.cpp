#include "nametools/trim_spaces_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDelSpaces *frmDelSpaces = nullptr;

TfrmDelSpaces::TfrmDelSpaces(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDelSpaces"));
    setWindowTitle(QStringLiteral("Trim spaces"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Trim spaces"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(QStringLiteral(""), this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);
    rbDelStart = new QRadioButton(QStringLiteral("Trim from the beginning"), this);
    rbDelStart->setObjectName(QStringLiteral("rbDelStart"));
    layout->addWidget(rbDelStart);
    rbDelEnd = new QRadioButton(QStringLiteral("Trim from the end"), this);
    rbDelEnd->setObjectName(QStringLiteral("rbDelEnd"));
    layout->addWidget(rbDelEnd);
    rbDelBoth = new QRadioButton(QStringLiteral("Trim both"), this);
    rbDelBoth->setObjectName(QStringLiteral("rbDelBoth"));
    rbDelBoth->setChecked(true);
    layout->addWidget(rbDelBoth);
    chbDelBetween = new QCheckBox(QStringLiteral("Trim spaces between words"), this);
    chbDelBetween->setObjectName(QStringLiteral("chbDelBetween"));
    chbDelBetween->setChecked(true);
    layout->addWidget(chbDelBetween);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
}
