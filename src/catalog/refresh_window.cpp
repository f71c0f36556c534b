/*
 * Runs the catalog refresh from a window and keeps that window responsive meanwhile. The folder
 * field is committed to header cell (ColFileDate, 0) of the catalog grid, the ticked boxes become
 * RefreshOptions, and CatalogRefresh then runs inside btnStartClick, calling back through
 * RefreshUi for status, bar, questions and event pumping. Since the run sits on the same call
 * stack, Stop can only set m_stopRequested for the refresh to read. m_running blocks a second
 * start and any closing until the run returns.
 */
#include "catalog/refresh_window.h"

#include "platform/input_hold.h"
#include "platform/input_hold_filter.h"
#include "platform/quit_requests.h"
#include "catalog/folder_scan.h"
#include "catalog/heading_band.h"
#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/fixed_border.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/edits_popup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Null until a window is stored here; the constructor does not set it.
TfrmRefresh *frmRefresh = nullptr;

namespace {

QCheckBox *optionBox(QWidget *parent, QVBoxLayout *layout, const char *name, bool checked)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

QPushButton *button(QWidget *parent, QHBoxLayout *layout, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, Enter typed in the folder field would press one of the dialog's buttons, since
    // QDialog makes its push buttons auto-default.
    b->setAutoDefault(false);
    b->setMinimumWidth(80);
    layout->addWidget(b);
    return b;
}

} // namespace

TfrmRefresh::TfrmRefresh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRefresh"));
    auto *layout = new QVBoxLayout(this);

    const HeadingBand heading = AddHeadingBand(this, layout, {{"imgCaption", QStyle::SP_BrowserReload}});
    imgCaption = heading.pictures.at(0);
    lblCaption = heading.caption;
    lblCaptionExt = heading.captionExt;

    lblFolder = new QLabel(this);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    layout->addWidget(lblFolder);
    edFolder = new QLineEdit(this);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    // The field's focus changes reach eventFilter this way; leaving the field is what commits it.
    edFolder->installEventFilter(this);
    layout->addWidget(edFolder);
    AttachEditsPopup(edFolder);

    gbOptions = new QGroupBox(this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    auto *options = new QVBoxLayout(gbOptions);
    chbUpdate = optionBox(gbOptions, options, "chbUpdate", true);
    chbRemove = optionBox(gbOptions, options, "chbRemove", true);
    chbScan = optionBox(gbOptions, options, "chbScan", true);
    chbAddEnd = optionBox(gbOptions, options, "chbAddEnd", false);
    layout->addWidget(gbOptions);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    // Room for two lines is kept from the start, so a status that wraps once does not push the bar
    // and the buttons down.
    lblStatus->setMinimumHeight(2 * lblStatus->fontMetrics().height());
    layout->addWidget(lblStatus);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnStart = button(this, buttons, "btnStart");
    btnStop = button(this, buttons, "btnStop");
    btnClose = button(this, buttons, "btnClose");
    layout->addLayout(buttons);

    // chbAddEnd is left out because no other control depends on it.
    for (QCheckBox *box : {chbUpdate, chbRemove, chbScan})
        connect(box, &QCheckBox::clicked, this, &TfrmRefresh::chbUpdateClick);
    connect(btnStart, &QPushButton::clicked, this, &TfrmRefresh::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmRefresh::btnStopClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmRefresh::reject);
    // No focus event has arrived yet, so the unfocused colour is set by hand.
    setFieldFocused(false);
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::UpdateCatalog, this, QStringLiteral("Update Catalog"),
                          [this] { ApplyLanguage(); });
    GiveFixedBorder(this, QSize(383, 370));
}

void TfrmRefresh::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, RefreshTexts());
}

// The folder is read from the catalog again at each show, as another catalog may be loaded by
// then. m_remembered takes the same text, so a field the user leaves untouched commits nothing.
void TfrmRefresh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CatalogDocument *doc = TheCatalog();
    edFolder->setText(doc ? doc->sg().cell(ColFileDate, 0) : QString());
    m_remembered = edFolder->text();
    ProgressBar->setValue(0);
}

// The field has the button-face colour while it does not have the focus, the window colour while it has.
void TfrmRefresh::setFieldFocused(bool focused)
{
    QPalette p = edFolder->palette();
    p.setColor(QPalette::Base, palette().color(focused ? QPalette::Base : QPalette::Button));
    edFolder->setPalette(p);
}

bool TfrmRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFolder) {
        if (event->type() == QEvent::FocusIn) {
            setFieldFocused(true);
            // The text at entry is what commitFolder compares with when the field is left.
            m_remembered = edFolder->text();
        } else if (event->type() == QEvent::FocusOut) {
            commitFolder();
        }
    }
    // The filter only watches: the event goes on to the field, which still needs it for its cursor
    // and selection.
    return QDialog::eventFilter(watched, event);
}

void TfrmRefresh::commitFolder()
{
    // btnStartClick also calls this, possibly while the field still has the focus, so the colour
    // follows hasFocus() and not the event that led here.
    setFieldFocused(edFolder->hasFocus());
    QString folder = edFolder->text();
    // An unchanged text returns before the catalog is written, so merely passing through the field
    // does not mark the catalog as changed.
    if (folder == m_remembered)
        return;
    CatalogDocument *doc = TheCatalog();
    if (folder.isEmpty()) {
        // An emptied field does not clear the catalog folder: it shows it again.
        edFolder->setText(doc ? doc->sg().cell(ColFileDate, 0) : QString());
        m_remembered = edFolder->text();
        return;
    }
    // For example "/music" becomes "/music/", while "/music/" stays as typed.
    if (!folder.endsWith(u'/')) {
        folder += u'/';
        edFolder->setText(folder);
    }
    if (doc)
        doc->sg().setCell(ColFileDate, 0, folder);
    m_remembered = folder;
    CatalogSaved = false;
}

// Besides the clicks, btnStartClick calls this at the end of a run to set Start again from the
// boxes. With only chbRemove ticked, Start is enabled and chbAddEnd is not. The connected signal
// is clicked, which setChecked does not emit, so code that changes a box must call this itself.
void TfrmRefresh::chbUpdateClick()
{
    chbAddEnd->setEnabled(chbScan->isChecked());
    btnStart->setEnabled(chbUpdate->isChecked() || chbRemove->isChecked() || chbScan->isChecked());
}

// Only records the wish: the run goes on until the refresh next asks stopRequested(). The greyed
// button shows that the press was taken, and the next start clears the flag.
void TfrmRefresh::btnStopClick()
{
    m_stopRequested = true;
    btnStop->setEnabled(false);
}

void TfrmRefresh::btnStartClick()
{
    CatalogDocument *doc = TheCatalog();
    if (!doc || m_running)
        return;
    // The folder the user sees is the one searched.
    commitFolder();
    RefreshOptions options;
    options.update = chbUpdate->isChecked();
    options.remove = chbRemove->isChecked();
    options.search = chbScan->isChecked();
    options.addAtEnd = chbAddEnd->isChecked();

    // Set before run(), because pump() lets events through during it: btnStartClick, closeEvent
    // and reject may all be entered again and must see that a run is on.
    m_running = true;
    // A stop left over from an earlier press would otherwise be seen by the new run.
    m_stopRequested = false;
    btnStop->setEnabled(true);
    btnStart->setEnabled(false);
    btnClose->setEnabled(false);
    CatalogRefresh refresh(*doc, *this);
    {
        // Stop is the one control that takes input while the update holds the catalog.
        const InputHoldControl stop(btnStop);
        // Returns only when the refresh is over. The block around it ends Stop's exemption from
        // the input hold before the messages below are shown.
        m_counts = refresh.run(options);
    }
    // Cleared before the messages, so from here on reject and closeEvent work as usual again.
    m_running = false;

    if (refresh.error().isEmpty()) {
        // Files the search could not take are named in the same message.
        const QString done = Lang(QStringLiteral("Strings"), 61, QStringLiteral("Operation completed successfully"));
        if (refresh.leftOut().isEmpty())
            Dialogs::messageBox(done, Dialogs::Icon::Information, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        else
            Dialogs::messageBox(done + QStringLiteral("\n\n") + LeftOutNamesText(refresh.leftOut()),
                                Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
    } else if (refresh.outOfMemory()) {
        // The out-of-memory text is shown as it stands; another error is put into a sentence that
        // says the update stopped.
        Dialogs::messageBox(refresh.error(), Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
    } else {
        Dialogs::messageBox(QStringLiteral("The update stopped after an error: %1").arg(refresh.error()),
                            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
    }
    btnStop->setEnabled(false);
    btnClose->setEnabled(true);
    chbUpdateClick();
}

// No is the default button, and any answer other than Yes counts as a refusal, so pressing Enter
// by habit removes no rows.
bool TfrmRefresh::confirmRemoval(const QString &question)
{
    return Dialogs::messageBox(question, Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No, this,
                               windowTitle())
           == Dialogs::Yes;
}

void TfrmRefresh::setStatus(const QString &text)
{
    lblStatus->setText(text);
}

void TfrmRefresh::setBar(int percent)
{
    ProgressBar->setValue(percent);
}

// The refresh calls this from within its work. It is the point at which a press of Stop gets
// delivered and the status line and bar can repaint.
void TfrmRefresh::pump()
{
    InputHold::letEventsThrough();
}

void TfrmRefresh::closeEvent(QCloseEvent *event)
{
    // Stop ends a run; the window stays open meanwhile, and the window manager's close asks for the
    // program's quit.
    if (m_running) {
        event->ignore();
        RefusedCloseAsksToQuit(event);
        return;
    }
    QDialog::closeEvent(event);
}

// Escape, the Close button and QDialog::closeEvent all end here. During a run nothing happens,
// because the refresh holds a reference to this window and still reports to it.
void TfrmRefresh::reject()
{
    if (!m_running)
        QDialog::reject();
}
