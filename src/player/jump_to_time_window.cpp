/*
 * Builds a modal dialog in code that asks for a time and hands it back as the user typed it. Ask
 * fills the fields through Prepare, runs the dialog and returns the edit's text, or nothing after
 * a cancel. The text is neither parsed nor range-checked on the way, so turning it into a position
 * is up to the caller.
 */
#include "player/jump_to_time_window.h"

#include "language/language_blocks.h"
#include "language/small_dialog_texts.h"
#include "platform/fixed_border.h"
#include "platform/named_widgets.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmJumpToTime *frmJumpToTime = nullptr;

TfrmJumpToTime::TfrmJumpToTime(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmJumpToTime"));
    setWindowTitle(QStringLiteral("Jump to time"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Jump to time"));
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral("Enter the desired time"));
    gbOptions = AddNamed<QGroupBox>(this, "gbOptions", QStringLiteral("Options"));
    auto *grid = new QGridLayout(gbOptions);
    lblMinSecCapt = new QLabel(QStringLiteral("Jump to (mm:ss):"), gbOptions);
    lblMinSecCapt->setObjectName(QStringLiteral("lblMinSecCapt"));
    edTime = new QLineEdit(QStringLiteral("0:00"), gbOptions);
    edTime->setObjectName(QStringLiteral("edTime"));
    edTime->setFixedWidth(89);
    lblTrackLenCapt = new QLabel(QStringLiteral("Current track length:"), gbOptions);
    lblTrackLenCapt->setObjectName(QStringLiteral("lblTrackLenCapt"));
    lblTrackLen = new QLabel(QStringLiteral("00:00"), gbOptions);
    lblTrackLen->setObjectName(QStringLiteral("lblTrackLen"));
    // The length is cut out of a text handed in, so it is shown literally instead of being probed
    // for markup.
    lblTrackLen->setTextFormat(Qt::PlainText);
    grid->addWidget(lblMinSecCapt, 0, 0);
    grid->addWidget(edTime, 1, 0, Qt::AlignLeft);
    // The length display follows its caption at a fixed gap, whatever the caption's length.
    auto *lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(TrackLengthGap);
    lengthRow->addWidget(lblTrackLenCapt);
    lengthRow->addWidget(lblTrackLen);
    lengthRow->addStretch(1);
    grid->addLayout(lengthRow, 2, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // An auto-default button takes Enter for itself while it has the focus. Without this, Enter on
    // Cancel would click it and never reach keyPressEvent.
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    RegisterLanguageBlock(LanguageSlot::JumpToTime, this, QStringLiteral("Jump to time"),
                          [this] { ApplyJumpToTimeTexts(this); });
    GiveFixedBorder(this, QSize(265, 258));
}

void TfrmJumpToTime::Prepare(const QString &timeText)
{
    // With "1:05/4:30" the slash is at index 4: the edit gets "1:05" and the length label "4:30".
    // Without a slash the label is emptied and the whole text goes to the edit.
    const qsizetype slash = timeText.indexOf(u'/');
    lblTrackLen->setText(slash < 0 ? QString() : timeText.mid(slash + 1));
    edTime->setText(slash < 0 ? timeText : timeText.left(slash));
    edTime->selectAll();
}

std::optional<QString> TfrmJumpToTime::Ask(const QString &timeText)
{
    Prepare(timeText);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // An OK with an empty edit gives an empty string, which differs from the nullopt of a cancel.
    return edTime->text();
}

void TfrmJumpToTime::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is reused, so the focus may still be on the button that closed it last time.
    edTime->setFocus();
    edTime->selectAll();
}

void TfrmJumpToTime::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the window is OK, also on the Cancel button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Esc gets its cancel from here, as QDialog rejects on it.
    QDialog::keyPressEvent(event);
}
