/*
 * Turns the state of a small dialog's radio buttons and check box into a TrimOptions, which
 * TrimSpaces carries out. The Delete button applies it to the opener's target through
 * ApplyTextTool and then closes the dialog as accepted. An opener that sets no target can trim its
 * texts itself through the static TrimText, which reads the window held in frmDelSpaces. A target
 * serves one showing: done() forgets it, so it must be set again before the next.
 */
#include "nametools/trim_spaces_window.h"

#include "language/language_blocks.h"
#include "language/small_dialog_texts.h"
#include "nametools/character_tools.h"
#include "nametools/tool_dialog_frame.h"
#include "nametools/trim_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TfrmDelSpaces *frmDelSpaces = nullptr;

TfrmDelSpaces::TfrmDelSpaces(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDelSpaces"));
    setWindowTitle(QStringLiteral("Trim spaces"));
    ToolDialogFrame frame(this, QStringLiteral("Trim spaces"), QStringLiteral("Select trim options"));
    lblCaption = frame.caption;
    lblCaptionExt = frame.captionExt;
    gbOptions = frame.options;
    rbDelStart = frame.radio("rbDelStart", QStringLiteral("Trim from the beginning"), 0);
    rbDelEnd = frame.radio("rbDelEnd", QStringLiteral("Trim from the end"), 1);
    rbDelBoth = frame.radio("rbDelBoth", QStringLiteral("Trim both"), 2);
    rbDelBoth->setChecked(true);
    chbDelBetween = new QCheckBox(QStringLiteral("Trim spaces between words"), this);
    chbDelBetween->setObjectName(QStringLiteral("chbDelBetween"));
    chbDelBetween->setChecked(true);
    frame.grid->addWidget(chbDelBetween, 3, 0, 1, 2);
    btnDelete = frame.button("btnDelete", QStringLiteral("Delete"));
    btnClose = frame.closeButton(QStringLiteral("Close"));
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    RegisterLanguageBlock(LanguageSlot::TrimSpaces, this, QStringLiteral("Trim spaces"),
                          [this] { ApplyLanguageTableBlock(this, TrimSpacesTexts()); });
}

TrimOptions TfrmDelSpaces::trimOptions() const
{
    TrimOptions o;
    // "Trim both" sets start and end together, so either flag is true for two of the three
    // choices.
    o.start = rbDelStart->isChecked() || rbDelBoth->isChecked();
    o.end = rbDelEnd->isChecked() || rbDelBoth->isChecked();
    o.between = chbDelBetween->isChecked();
    return o;
}

QString TfrmDelSpaces::TrimText(const QString &text)
{
    return TrimSpaces(text, frmDelSpaces ? frmDelSpaces->trimOptions() : TrimOptions());
}

void TfrmDelSpaces::btnDeleteClick()
{
    const TrimOptions o = trimOptions();
    if (target)
        ApplyTextTool(*target, [&o](const QString &t) { return TrimSpaces(t, o); });
    // Last, because accept() runs done(), which clears target.
    accept();
}

void TfrmDelSpaces::done(int result)
{
    QDialog::done(result);
    // Cleared after the base call, so slots run by the dialog's finished and accepted signals
    // still find it.
    target = nullptr;
}
