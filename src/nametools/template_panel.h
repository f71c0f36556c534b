#pragma once

class QComboBox;
class QFrame;
class QPushButton;
class QWidget;

// The name-template panel of the file-name tools: an editable list of templates named comboName with
// its Add and Delete buttons, in a frame "AdvPanelTemplates" added to parent's layout.
void AddTemplatePanel(QWidget *parent, const char *comboName, QFrame *&panel, QComboBox *&combo,
                      QPushButton *&btnAdd, QPushButton *&btnDelete);
