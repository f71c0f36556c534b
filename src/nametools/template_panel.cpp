#include "nametools/template_panel.h"

#include "shell/named_widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>

void AddTemplatePanel(QWidget *parent, const char *comboName, QFrame *&panel, QComboBox *&combo,
                      QPushButton *&btnAdd, QPushButton *&btnDelete)
{
    panel = AddPanel<QFrame>(parent, "AdvPanelTemplates");
    combo = AddNamed<QComboBox>(panel, comboName);
    combo->setEditable(true);
    btnAdd = AddNamed<QPushButton>(panel, "btnAddTemplate", QStringLiteral("Add"));
    btnDelete = AddNamed<QPushButton>(panel, "btnDelTemplate", QStringLiteral("Delete"));
}
