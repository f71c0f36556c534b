#include "views/file_window_frame.h"

#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "views/widget_name.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FileWindowFrame::FileWindowFrame(QWidget *parent, QStyle::StandardPixmap picture, const char *actionName)
    : QDialog(parent)
{
    auto *root = new QVBoxLayout(this);

    auto *band = named(new QFrame(this), "Shape");
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    band->setMinimumHeight(56);
    auto *head = new QHBoxLayout(band);
    AdvOfficeImage = named(new QLabel(band), "AdvOfficeImage");
    AdvOfficeImage->setPixmap(style()->standardIcon(picture).pixmap(32, 32));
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
    options = new QVBoxLayout(gbOptions);
    root->addWidget(gbOptions);
    root->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    action = named(new QPushButton(this), actionName);
    btnClose = named(new QPushButton(this), "btnClose");
    for (QPushButton *b : {action, btnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(action, &QPushButton::clicked, this, [this] { runAction(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // edPath's context menu is the shared edit menu, attached by the launchers' function.
}

bool FileWindowFrame::pathGiven()
{
    if (!edPath->text().isEmpty())
        return true;
    Dialogs::messageBox(Lang(QStringLiteral("Strings"), 65, QStringLiteral("Please, specify path to file")),
                        Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
    edPath->setFocus();
    return false;
}

void FileWindowFrame::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        runAction();
        return;
    }
    QDialog::keyPressEvent(event);
}
