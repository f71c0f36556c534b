#include "shell/about_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout *frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    AdvPanelTop = new QFrame(this);
    AdvPanelTop->setObjectName(QStringLiteral("AdvPanelTop"));
    new QVBoxLayout(AdvPanelTop);
    layout->addWidget(AdvPanelTop);
    lblProductName = new QLabel(QStringLiteral("Quavrel"), AdvPanelTop);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    AdvPanelTop->layout()->addWidget(lblProductName);
    AdvPanelMain = new QFrame(this);
    AdvPanelMain->setObjectName(QStringLiteral("AdvPanelMain"));
    new QVBoxLayout(AdvPanelMain);
    layout->addWidget(AdvPanelMain);
    lblVersionf = new QLabel(QStringLiteral("Version:"), AdvPanelMain);
    lblVersionf->setObjectName(QStringLiteral("lblVersionf"));
    AdvPanelMain->layout()->addWidget(lblVersionf);
    lblVersion = new QLabel(QStringLiteral("1.0.0"), AdvPanelMain);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    AdvPanelMain->layout()->addWidget(lblVersion);
    lblHomepagef = new QLabel(QStringLiteral("Web site:"), AdvPanelMain);
    lblHomepagef->setObjectName(QStringLiteral("lblHomepagef"));
    AdvPanelMain->layout()->addWidget(lblHomepagef);
    lblHomepage = new QLabel(QStringLiteral("www.quavrel.org"), AdvPanelMain);
    lblHomepage->setObjectName(QStringLiteral("lblHomepage"));
    AdvPanelMain->layout()->addWidget(lblHomepage);
    lblMailTof = new QLabel(QStringLiteral("Support:"), AdvPanelMain);
    lblMailTof->setObjectName(QStringLiteral("lblMailTof"));
    AdvPanelMain->layout()->addWidget(lblMailTof);
    lblMailTo = new QLabel(QStringLiteral("support@quavrel.org"), AdvPanelMain);
    lblMailTo->setObjectName(QStringLiteral("lblMailTo"));
    AdvPanelMain->layout()->addWidget(lblMailTo);
    AdvPanelBot = new QFrame(this);
    AdvPanelBot->setObjectName(QStringLiteral("AdvPanelBot"));
    new QVBoxLayout(AdvPanelBot);
    layout->addWidget(AdvPanelBot);
    btnOK = new QPushButton(QStringLiteral("OK"), AdvPanelBot);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    AdvPanelBot->layout()->addWidget(btnOK);
}
