#include "shell/named_widgets.h"

#include <QDialog>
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
