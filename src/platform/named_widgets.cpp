#include "platform/named_widgets.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>

QMenuBar *AddMenuBar(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    window->layout()->setMenuBar(bar);
    return bar;
}

void PlaceNamed(QWidget *parent, QWidget *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    if (auto *splitter = qobject_cast<QSplitter *>(parent))
        splitter->addWidget(w);
    else
        parent->layout()->addWidget(w);
}

QPushButton *AddCloseButton(QDialog *dialog, QWidget *parent, const char *name, const QString &text)
{
    auto *b = AddNamed<QPushButton>(parent, name, text);
    QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

CaptionBand AddCaptionBand(QWidget *window, const QString &caption, const QString &captionExt)
{
    auto *band = AddPanel<QFrame>(window, "paCaption");
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    band->layout()->setContentsMargins(12, 8, 12, 8);
    CaptionBand labels;
    labels.caption = AddNamed<QLabel>(band, "lblCaption", caption);
    QFont bold = labels.caption->font();
    bold.setBold(true);
    labels.caption->setFont(bold);
    labels.captionExt = AddNamed<QLabel>(band, "lblCaptionExt", captionExt);
    return labels;
}
