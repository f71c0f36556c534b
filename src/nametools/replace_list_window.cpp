/*
 * Builds a dialog around an editable two-column grid, whose row 0 holds the headings and whose
 * rows from 1 on hold pairs of find and replace texts. The grid is the only store of the pairs:
 * the handlers change it directly through the ReplaceList functions. Buttons and keys share code,
 * as Ctrl+Delete in the grid runs the Delete button's handler. OK prunes the grid before it
 * accepts the dialog.
 */
#include "nametools/replace_list_window.h"

#include "language/language_blocks.h"
#include "language/small_dialog_texts.h"
#include "nametools/character_tools.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TfrmSymbReplace *frmSymbReplace = nullptr;

TfrmSymbReplace::TfrmSymbReplace(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbReplace"));
    setWindowTitle(QStringLiteral("Autoreplace List"));
    resize(420, 330);
    auto *root = new QVBoxLayout(this);
    const auto named = [this](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    lblCaption = named(new QLabel(QStringLiteral("Replace list"), this), "lblCaption");
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    lblCaptionExt = named(new QLabel(QStringLiteral("Select text replacement parameters"), this), "lblCaptionExt");
    root->addWidget(lblCaption);
    root->addWidget(lblCaptionExt);
    sg = named(new StringGridView(this), "sg");
    StringGrid &g = *sg->grid();
    g.setColCount(2);
    g.setRowCount(3);
    // Row count 3 is the heading row plus two starting pairs, which turn "%20" and "_" into a
    // blank.
    g.setCell(0, 0, QStringLiteral("Find Text"));
    g.setCell(1, 0, QStringLiteral("Repace Text"));
    g.setCell(0, 1, QStringLiteral("%20"));
    g.setCell(1, 1, QStringLiteral(" "));
    g.setCell(0, 2, QStringLiteral("_"));
    g.setCell(1, 2, QStringLiteral(" "));
    g.setColWidth(0, 180);
    g.setColWidth(1, 180);
    sg->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sg->gridModel()->setEditable(true);
    // A key goes to the focused grid before the dialog, so Delete has to be caught by a filter on
    // the grid.
    sg->installEventFilter(this);
    root->addWidget(sg, 1);
    cbCase = named(new QCheckBox(QStringLiteral("Case sensitive"), this), "cbCase");
    root->addWidget(cbCase);
    auto *buttons = new QHBoxLayout;
    btnAdd = named(new QPushButton(QStringLiteral("Add"), this), "btnAdd");
    btnDel = named(new QPushButton(QStringLiteral("Delete"), this), "btnDel");
    btnOK = named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them.
    for (QPushButton *b : {btnAdd, btnDel, btnOK})
        b->setAutoDefault(false);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDel);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    root->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    RegisterLanguageBlock(LanguageSlot::ReplaceList, this, QStringLiteral("Replace list"),
                          [this] { ApplyReplaceListTexts(this); });
}

void TfrmSymbReplace::btnAddClick()
{
    ReplaceListAddRow(*sg->grid());
    // The last row becomes current at column 0, ready for its find text.
    sg->setCurrentGridCell(0, sg->grid()->rowCount() - 1);
}

void TfrmSymbReplace::btnDelClick()
{
    QRect sel = sg->selectionRect();
    // Without a selection, or with one that reaches into the heading, the current row alone is
    // taken: rows 0 to 3 selected with row 2 current gives 2 to 2.
    if (sel.isNull() || sel.top() < 1)
        sel = QRect(QPoint(0, sg->currentGridRow()), QPoint(0, sg->currentGridRow()));
    ReplaceListDeleteRows(*sg->grid(), sel.top(), sel.bottom());
}

void TfrmSymbReplace::btnOKClick()
{
    ReplaceListPrune(*sg->grid());
    accept();
}

void TfrmSymbReplace::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the dialog unless the list is being edited.
    if (event->key() == Qt::Key_Escape && sg->hasFocus()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmSymbReplace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sg && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete) {
            if (key->modifiers() & Qt::ControlModifier) {
                btnDelClick();
            } else {
                const QRect sel = sg->selectionRect();
                // The limits keep the heading and stay within columns 0 and 1. A null selection
                // has bottom -1, so the loop from 1 does not run.
                for (int r = qMax(sel.top(), 1); r <= sel.bottom(); ++r)
                    for (int c = qMax(sel.left(), 0); c <= qMin(sel.right(), 1); ++c)
                        sg->grid()->setCell(c, r, QString());
            }
            // True ends the event here, so the grid does not act on Delete as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
