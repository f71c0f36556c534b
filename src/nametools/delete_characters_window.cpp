/*
 * Asks how many characters to delete and where, and applies that to the cells of the target its
 * opener has set. btnDeleteClick checks the number fields, passes changed() to ApplyTextTool as
 * the rule for one text, and closes. Each way of closing ends in done(), which forgets the target,
 * so the opener has to set it before every showing.
 */
#include "nametools/delete_characters_window.h"

#include "language/language_blocks.h"
#include "language/small_dialog_texts.h"
#include "nametools/character_tools.h"
#include "nametools/tool_dialog_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

TfrmSymbDel *frmSymbDel = nullptr;

TfrmSymbDel::TfrmSymbDel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbDel"));
    setWindowTitle(QStringLiteral("Delete Symbols"));
    ToolDialogFrame frame(this, QStringLiteral("Delete symbols"),
                          QStringLiteral("Select where to remove symbols from"));
    lblCaption = frame.caption;
    lblCaptionExt = frame.captionExt;
    gbOptions = frame.options;
    lblDelSymb = frame.label("lblDelSymb", QStringLiteral("Number of symbols"));
    edSymbols = frame.number("edSymbols", 0, 32767, 0);
    frame.grid->addWidget(lblDelSymb, 0, 0);
    frame.grid->addWidget(edSymbols, 0, 2);
    rbDelStart = frame.radio("rbDelStart", QStringLiteral("Delete from the beginning"), 1);
    rbDelEnd = frame.radio("rbDelEnd", QStringLiteral("Delete from the end"), 2);
    rbDelPos = frame.radio("rbDelPos", QStringLiteral("Delete from the position"), 3);
    edPos = frame.number("edPos", 1, 32767, 1);
    frame.grid->addWidget(edPos, 3, 2);
    rbDelStart->setChecked(true);
    // The start option was checked before the connection below exists, so the position field is
    // disabled by hand; from then on it follows rbDelPos.
    edPos->setEnabled(false);
    connect(rbDelPos, &QRadioButton::toggled, edPos, &QWidget::setEnabled);
    btnDelete = frame.button("btnDelete", QStringLiteral("Delete"));
    btnClose = frame.closeButton(QStringLiteral("Close"));
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    RegisterLanguageBlock(LanguageSlot::DeleteCharacters, this, QStringLiteral("Delete characters"),
                          [this] { ApplyLanguageTableBlock(this, DeleteCharactersTexts()); });
}

QString TfrmSymbDel::changed(const QString &text) const
{
    // Start is the fallback when neither of the other two buttons is checked. The position value
    // is passed along in every case.
    const DeleteWhere where = rbDelEnd->isChecked()   ? DeleteWhere::End
                              : rbDelPos->isChecked() ? DeleteWhere::Position
                                                      : DeleteWhere::Start;
    return DeleteCharactersText(text, edSymbols->value(), where, edPos->value());
}

void TfrmSymbDel::btnDeleteClick()
{
    // Both checks come before any cell is touched. The position is checked only when it is used,
    // so an empty but disabled field does not block the other two ways.
    if (!ToolNumberFieldFilled(edSymbols, this))
        return;
    if (rbDelPos->isChecked() && !ToolNumberFieldFilled(edPos, this))
        return;
    // Has to run before accept(), which ends in done() and clears the target. With no target the
    // window just closes as accepted, and the opener can still call changed().
    if (target)
        ApplyTextTool(*target, [this](const QString &t) { return changed(t); });
    accept();
}

void TfrmSymbDel::done(int result)
{
    // Accepting, cancelling and closing all pass through here, so the pointer never outlasts one
    // showing.
    QDialog::done(result);
    target = nullptr;
}
