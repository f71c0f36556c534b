#pragma once

// The common frame of the small tool dialogs (add and delete characters, trim
// spaces, track numbering): a bold heading with its explanation, an "Options"
// group laid out as a grid, and a row of buttons at the bottom right. The
// default button answers Enter; "Close" answers Esc.

#include <QString>

class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class QHBoxLayout;

struct ToolDialogFrame {
    ToolDialogFrame(QDialog *dialog, const QString &heading, const QString &explanation);

    QLabel *label(const char *name, const QString &text);
    QLineEdit *lineEdit(const char *name);
    // A radio button on its own row of the options grid.
    QRadioButton *radio(const char *name, const QString &text, int row);
    // A number field with up-down arrows.
    QSpinBox *number(const char *name, int min, int max, int value);
    // The action button (the default one) and the closing one, "btnClose".
    QPushButton *button(const char *name, const QString &text);
    QPushButton *closeButton(const QString &text);

    QDialog *dialog;
    QLabel *caption = nullptr;
    QLabel *captionExt = nullptr;
    QGroupBox *options = nullptr;
    QGridLayout *grid = nullptr;
    QHBoxLayout *buttons = nullptr;
};

// A number field must not be empty: an emptied one is reported and false
// returned.
bool ToolNumberFieldFilled(QSpinBox *field, QWidget *parent);
