#include "nametools/tool_dialog_frame.h"

#include "platform/dialogs.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

ToolDialogFrame::ToolDialogFrame(QDialog *d, const QString &heading, const QString &explanation) : dialog(d)
{
    auto *root = new QVBoxLayout(d);
    caption = label("lblCaption", heading);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    captionExt = label("lblCaptionExt", explanation);
    root->addWidget(caption);
    root->addWidget(captionExt);
    options = new QGroupBox(QStringLiteral("Options"), d);
    options->setObjectName(QStringLiteral("gbOptions"));
    grid = new QGridLayout(options);
    root->addWidget(options, 1);
    buttons = new QHBoxLayout;
    buttons->addStretch(1);
    root->addLayout(buttons);
    d->setSizeGripEnabled(false);
}

QLabel *ToolDialogFrame::label(const char *name, const QString &text)
{
    auto *l = new QLabel(text, dialog);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit *ToolDialogFrame::lineEdit(const char *name)
{
    auto *e = new QLineEdit(dialog);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QRadioButton *ToolDialogFrame::radio(const char *name, const QString &text, int row)
{
    auto *r = new QRadioButton(text, dialog);
    r->setObjectName(QString::fromLatin1(name));
    grid->addWidget(r, row, 0, 1, 2);
    return r;
}

QSpinBox *ToolDialogFrame::number(const char *name, int min, int max, int value)
{
    auto *s = new QSpinBox(dialog);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(70);
    return s;
}

QPushButton *ToolDialogFrame::button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text, dialog);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefault(true);
    buttons->addWidget(b);
    return b;
}

QPushButton *ToolDialogFrame::closeButton(const QString &text)
{
    auto *b = new QPushButton(text, dialog);
    b->setObjectName(QStringLiteral("btnClose"));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

bool ToolNumberFieldFilled(QSpinBox *field, QWidget *parent)
{
    if (!field->cleanText().trimmed().isEmpty())
        return true;
    Dialogs::messageBox(QStringLiteral("Enter a number in this field."), Dialogs::Icon::Error, Dialogs::Ok,
                        Dialogs::NoButton, parent);
    field->setFocus();
    return false;
}
