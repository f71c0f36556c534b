/*
 * Builds the dialog that adds text to cells and carries out its Add button. The options are read
 * only when changed() is called, which works out the new text of one cell through
 * AddCharactersText. With a target set, btnAddClick passes changed() to ApplyTextTool before it
 * accepts; without one, the opener can call changed() after the dialog has closed.
 */
#include "nametools/add_characters_window.h"

#include "language/language_blocks.h"
#include "language/small_dialog_texts.h"
#include "nametools/character_tools.h"
#include "nametools/tool_dialog_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

TfrmSymbAdd *frmSymbAdd = nullptr;

TfrmSymbAdd::TfrmSymbAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbAdd"));
    setWindowTitle(QStringLiteral("Add Symbols"));
    ToolDialogFrame frame(this, QStringLiteral("Add symbols"), QStringLiteral("Select where you want to add symbols"));
    lblCaption = frame.caption;
    lblCaptionExt = frame.captionExt;
    gbOptions = frame.options;
    auto *grid = frame.grid;
    lblAddSymb = frame.label("lblAddSymb", QStringLiteral("Add Symbols"));
    edSymbols = frame.lineEdit("edSymbols");
    grid->addWidget(lblAddSymb, 0, 0);
    grid->addWidget(edSymbols, 0, 1, 1, 2);
    rbAddToStart = frame.radio("rbAddToStart", QStringLiteral("Add to the beginning"), 1);
    rbAddToEnd = frame.radio("rbAddToEnd", QStringLiteral("Add to the end"), 2);
    rbAddToPos = frame.radio("rbAddToPos", QStringLiteral("Add at the position"), 3);
    edPos = frame.number("edPos", 1, 32767, 1);
    grid->addWidget(edPos, 3, 2);
    // The start option is checked at first, so the position field begins disabled; from then on
    // the toggled signal keeps it in step with its radio button.
    rbAddToStart->setChecked(true);
    edPos->setEnabled(false);
    connect(rbAddToPos, &QRadioButton::toggled, edPos, &QWidget::setEnabled);
    btnAdd = frame.button("btnAdd", QStringLiteral("Add"));
    btnClose = frame.closeButton(QStringLiteral("Close"));
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    // The table finds its widgets by object name, so the names given to the frame above must match
    // those in AddCharactersRows.
    RegisterLanguageBlock(LanguageSlot::AddCharacters, this, QStringLiteral("Add characters"),
                          [this] { ApplyLanguageTableBlock(this, AddCharactersTexts()); });
}

QString TfrmSymbAdd::changed(const QString &text) const
{
    const AddWhere where = rbAddToEnd->isChecked()   ? AddWhere::End
                           : rbAddToPos->isChecked() ? AddWhere::Position
                                                     : AddWhere::Start;
    return AddCharactersText(text, edSymbols->text(), where, edPos->value());
}

void TfrmSymbAdd::btnAddClick()
{
    // The position field matters only for its own option, so the other two options skip this
    // check.
    if (rbAddToPos->isChecked() && !ToolNumberFieldFilled(edPos, this))
        return;
    if (target)
        ApplyTextTool(*target, [this](const QString &t) { return changed(t); });
    accept();
}

// Accepting and rejecting both end here. The base call comes first, so slots called directly by
// its signals still see the target; clearing it afterwards keeps the next opening from writing to
// an earlier opener's cells.
void TfrmSymbAdd::done(int result)
{
    QDialog::done(result);
    target = nullptr;
}
