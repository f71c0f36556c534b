#include "nametools/replace_list_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/named_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSymbReplace *frmSymbReplace = nullptr;

TfrmSymbReplace::TfrmSymbReplace(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbReplace"));
    setWindowTitle(QStringLiteral("Autoreplace List"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Autoreplace List"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    cbCase = AddNamed<QCheckBox>(this, "cbCase", QStringLiteral("Case sensitive"));
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
    sg = AddNamed<StringGridView>(this, "sg");
    sg->grid()->setColCount(2);
    sg->grid()->setRowCount(2);
    sg->grid()->setCell(0, 0, QStringLiteral("Find Text"));
    sg->grid()->setCell(1, 0, QStringLiteral("Replace Text"));
    sg->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sg->gridModel()->setEditable(true);
}
