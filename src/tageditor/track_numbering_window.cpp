#include "tageditor/track_numbering_window.h"

#include "language/language_blocks.h"
#include "language/small_dialog_texts.h"
#include "nametools/character_tools.h"
#include "nametools/tool_dialog_frame.h"
#include "platform/fixed_border.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TfrmTagTrackNum *frmTagTrackNum = nullptr;

TfrmTagTrackNum::TfrmTagTrackNum(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagTrackNum"));
    setWindowTitle(QStringLiteral("Track numbering"));
    ToolDialogFrame frame(this, QStringLiteral("Track numbering"), QStringLiteral("Select numbering parameters"));
    lblCaption = frame.caption;
    lblCaptionExt = frame.captionExt;
    gbOptions = frame.options;
    lblBeginNum = frame.label("lblBeginNum", QStringLiteral("Start from number:"));
    edBeginNum = frame.number("edBeginNum", 0, 32767, 1);
    lblStep = frame.label("lblStep", QStringLiteral("Numbering step:"));
    edStep = frame.number("edStep", 0, 32767, 1);
    frame.grid->addWidget(lblBeginNum, 0, 0);
    frame.grid->addWidget(edBeginNum, 0, 1);
    frame.grid->addWidget(lblStep, 1, 0);
    frame.grid->addWidget(edStep, 1, 1);
    cbZeroAdd = new QCheckBox(QStringLiteral("Add leading zeros to the track number"), this);
    cbZeroAdd->setObjectName(QStringLiteral("cbZeroAdd"));
    cbZeroAdd->setChecked(true);
    frame.grid->addWidget(cbZeroAdd, 2, 0, 1, 2);
    cbOthRun = new QCheckBox(QStringLiteral("Other Run"), this);
    cbOthRun->setObjectName(QStringLiteral("cbOthRun"));
    cbOthRun->hide();
    btnOK = frame.button("btnOK", QStringLiteral("OK"));
    btnClose = frame.closeButton(QStringLiteral("Close"));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    RegisterLanguageBlock(LanguageSlot::TrackNumbering, this, QStringLiteral("Track numbering"),
                          [this] { ApplyLanguageTableBlock(this, TrackNumberingTexts()); });
    GiveFixedBorder(this, QSize());
}

void TfrmTagTrackNum::btnOKClick()
{
    if (counterTarget) {
        // The token takes the two fields as they stand.
        counterTarget(CounterToken(edBeginNum->cleanText(), edStep->cleanText(), cbZeroAdd->isChecked()));
        accept();
        return;
    }
    TrackNumberTarget *target = otherTarget ? otherTarget : editorTarget;
    if (!ToolNumberFieldFilled(edBeginNum, this) || !ToolNumberFieldFilled(edStep, this))
        return;
    if (target) {
        const QRect sel = target->trackSelection();
        if (WriteTrackNumbers(target->trackGrid(), target->trackColumn(), sel.top(), sel.bottom(), edBeginNum->value(),
                              edStep->value(), cbZeroAdd->isChecked())
            > 0)
            target->tracksChanged();
    }
    accept();
}

void TfrmTagTrackNum::done(int result)
{
    QDialog::done(result);
    otherTarget = nullptr;
    counterTarget = nullptr;
    cbOthRun->setChecked(false);
}
