/*
 * Turns the free functions of Dialogs into request structs, hands them to the responder in force
 * and passes its answer back, with checks where a caller needs them. Without an installed
 * responder, a QtResponder shows Qt's own dialogs; its waiting message boxes run their own event
 * loop, while open ones are looked after by an OpenMessage object until they are answered. The
 * file and folder functions also record the folder of an accepted answer, and later dialogs of
 * that kind start there. The installed responder and the remembered folders are state of the whole
 * process, kept without locking.
 */
#include "platform/dialogs.h"

#include "platform/apptitle.h"
#include "platform/input_hold_filter.h"
#include "platform/out_of_memory.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace Dialogs {

namespace {

struct ButtonPair {
    int ours;
    QMessageBox::StandardButton qt;
};

// Read in both directions, by toQtButtons and fromQtButton. A Button flag added without a row here
// would be dropped from the box and could not be returned as an answer.
constexpr ButtonPair kButtons[] = {
    {Ok, QMessageBox::Ok},         {Cancel, QMessageBox::Cancel},     {Yes, QMessageBox::Yes},
    {No, QMessageBox::No},         {Abort, QMessageBox::Abort},       {Retry, QMessageBox::Retry},
    {Ignore, QMessageBox::Ignore}, {YesToAll, QMessageBox::YesToAll}, {NoToAll, QMessageBox::NoToAll},
};

QMessageBox::StandardButtons toQtButtons(int buttons)
{
    QMessageBox::StandardButtons result;
    // Each flag is tested by itself: Yes and No together are 0xC, which matches the rows for 0x4
    // and 0x8 and gives a box with two buttons.
    for (const ButtonPair &b : kButtons)
        if (buttons & b.ours)
            result |= b.qt;
    return result;
}

int fromQtButton(int qtButton)
{
    for (const ButtonPair &b : kButtons)
        if (qtButton == b.qt)
            return b.ours;
    // Qt's own NoButton lands here too. Callers take this result as "no button was pressed" and
    // ask escapeAnswer instead.
    return NoButton;
}

QMessageBox::Icon toQtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box closed with Escape or the window's close button.
int escapeAnswer(int buttons)
{
    // The order decides: Yes, No and Cancel together give Cancel, Yes and No give No, and a lone
    // Ok gives Ok. A box with none of the four, such as Retry with Ignore, gives NoButton.
    for (int b : {int(Cancel), int(No), int(Abort), int(Ok)})
        if (buttons & b)
            return b;
    return NoButton;
}

int buttonsOf(const MessageRequest &request)
{
    return request.buttons == NoButton ? int(Ok) : request.buttons;
}

// A message box with the request's texts, icon and buttons.
QMessageBox *newBox(const MessageRequest &request, QWidget *parent)
{
    const int buttons = buttonsOf(request);
    auto *box = new QMessageBox(toQtIcon(request.icon),
                                request.caption.isEmpty() ? QString::fromLatin1(AppTitle) : request.caption,
                                request.text, toQtButtons(buttons), parent);
    box->setTextFormat(Qt::PlainText); // texts carry file names and tag values, never markup
    // A message shown while a window that stays on top is up (the splash window at start, the
    // progress window) would open behind it.
    const QWidgetList tops = QApplication::topLevelWidgets();
    if (std::any_of(tops.cbegin(), tops.cend(), [box](const QWidget *w) {
            return w != box && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        }))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // The default is compared as a whole value and must be among the buttons shown; otherwise the
    // box is left to choose its own default.
    for (const ButtonPair &b : kButtons)
        if (request.defaultButton == b.ours && (buttons & b.ours))
            box->setDefaultButton(b.qt);
    return box;
}

// A message box shown without waiting for its answer (openMessageBox), kept over the modal window in
// use until the user answers it: a modal window shown later blocks every window but its own, and the
// window it is shown over may go. It lives as long as the box.
class OpenMessage final : public QObject {
public:
    // Being a child of the box, this object is deleted with it and needs no other owner.
    OpenMessage(QMessageBox *box, QWidget *parent, int buttons, std::function<void(int)> answered)
        : QObject(box)
        , m_box(box)
        , m_parent(parent)
        , m_buttons(buttons)
        , m_answered(std::move(answered))
    {
        connect(box, &QDialog::finished, this, [this] {
            const int result = fromQtButton(m_box->standardButton(m_box->clickedButton()));
            answer(result == NoButton ? escapeAnswer(m_buttons) : result);
        });
        // The filter sits on the application because the windows to watch are not known
        // beforehand: a modal window may be created long after the box was opened.
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Gone unanswered (with its parent).
    ~OpenMessage() override
    {
        // Runs while the box is itself being destroyed, so m_box must not be used here. If the
        // answer was already given, m_answered is empty and nothing is called. An exception
        // leaving a destructor would end the program, hence the wrapper.
        EndWithoutThrowing([this] { answer(escapeAnswer(m_buttons)); });
    }

    // Shows the box over the modal window in use, else over its parent.
    void show()
    {
        // A call queued by showSoon can arrive after the answer but before the box is deleted;
        // without this test the answered box would appear again.
        if (!m_answered)
            return;
        // The box can be the active modal widget itself when it is window modal over its parent.
        // It cannot be its own parent, so it then counts as no modal window.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == m_box)
            modal = nullptr;
        QWidget *over = modal ? modal : m_parent.data();
        if (m_box->parentWidget() != over) {
            // (A new parent hides the box: its modality is set before it shows again.)
            m_box->setParent(over, m_box->windowFlags());
            m_box->setWindowModality(!modal && over ? Qt::WindowModal : Qt::NonModal);
        } else if (!m_box->isVisible()) {
            // Over a modal window the box is non-modal, so that window stays usable; over the
            // parent alone it is window modal; with neither it is non-modal. Qt applies a changed
            // modality when a window is next shown, so a visible box that keeps its parent is left
            // alone.
            m_box->setWindowModality(!modal && over ? Qt::WindowModal : Qt::NonModal);
        }
        // Remembered so that eventFilter can tell when this very window hides; null while the box
        // is over its parent or over nothing.
        m_over = modal;
        if (modal)
            placeBeside(modal);
        m_box->show();
    }

protected:
    // Watches and does not intercept: each path returns false, so events go on to their receivers.
    // The box's own events are skipped because show and setParent cause them, and spontaneous ones
    // because they come from the window system, as when a window is minimized, not from the
    // program showing or hiding it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_answered || watched == m_box || !watched->isWidgetType() || event->spontaneous())
            return false;
        const auto *w = static_cast<const QWidget *>(watched);
        if (event->type() == QEvent::Hide && w == m_over) {
            // Out of the window that goes (it may be deleted next), and shown again once it is gone.
            m_over = nullptr;
            // Done at once, not in the timer: a widget deletes its children, so the box would go
            // with the hidden window and answer as if by Escape. The flags are passed again
            // because setParent without them would turn the box into an embedded child widget.
            m_box->setParent(m_parent, m_box->windowFlags());
            showSoon();
        } else if (event->type() == QEvent::Show && w->isWindow() && w->isModal()) {
            // Over a modal window shown later (once it is in use).
            showSoon();
        }
        return false;
    }

private:
    // Below the work's window (above it where the screen ends), so that its bar stays in sight.
    void placeBeside(const QWidget *work)
    {
        // Before its first showing the box has no final size, and the height is needed below.
        m_box->adjustSize();
        const QRect outer = work->frameGeometry(), inner = work->geometry();
        // The box's own frame cannot be measured before it is shown, so the frame of the work's
        // window stands in for it. With an outer height of 100, an inner height of 70 and a box
        // 120 high, this gives 150.
        const int frameHeight = m_box->height() + (outer.height() - inner.height()), gap = 8;
        // QRect::bottom() is the last row inside, hence the + 1. An outer top of 900 and height of
        // 100 give a bottom of 999 and a y of 1008. If the available screen ends at 1079, 1008 +
        // 150 is past it, and the box goes to 900 - 8 - 150 = 742.
        QPoint at(outer.center().x() - m_box->width() / 2, outer.bottom() + 1 + gap);
        if (const QScreen *screen = work->screen();
            screen && at.y() + frameHeight > screen->availableGeometry().bottom())
            at.setY(outer.top() - gap - frameHeight);
        m_box->move(at);
    }
    void showSoon()
    {
        // Waits for the event loop, because the window concerned is still in the middle of showing
        // or hiding. With this object as context, the call is dropped if the box is deleted first.
        // Several queued calls do no harm, since show works out its state afresh.
        QTimer::singleShot(0, this, [this] { show(); });
    }
    void answer(int button)
    {
        // The function is moved out before it is called, so it runs at most once, even if the call
        // leads back here or to the destructor. No member is touched after the call, as the
        // callback may cause the box to be deleted.
        if (const std::function<void(int)> answered = std::exchange(m_answered, {}))
            answered(button);
    }

    QMessageBox *m_box;
    // Guarded, because the parent can be deleted while the box hangs on a modal window; it then
    // reads as null and the box goes on without a parent.
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_over;
    int m_buttons;
    std::function<void(int)> m_answered;
};

class QtResponder final : public Responder {
public:
    int message(QWidget *parent, const MessageRequest &request) override
    {
        const std::unique_ptr<QMessageBox> box(newBox(request, parent));
        const int result = fromQtButton(box->exec());
        return result == NoButton ? escapeAnswer(buttonsOf(request)) : result;
    }

    void openMessage(QWidget *parent, const MessageRequest &request, std::function<void(int)> answered) override
    {
        QMessageBox *box = newBox(request, parent);
        // Closing deletes the box and with it the OpenMessage created below, which is why neither
        // pointer is kept here.
        box->setAttribute(Qt::WA_DeleteOnClose);
        LetInputThroughInHolds(box);
        auto *open = new OpenMessage(box, parent, buttonsOf(request), std::move(answered));
        open->show();
    }

    QStringList files(QWidget *parent, const FileRequest &request, QString *selectedFilter) override
    {
        // A copy that Qt may change while the dialog is open. The caller's variable is written
        // after an accepted choice, so cancelling leaves it as it was.
        QString filter = request.selectedFilter;
        const QString directory = dialogDirectory(request);
        QStringList result;
        switch (request.kind) {
        case FileRequest::OpenFile: {
            const QString f = QFileDialog::getOpenFileName(parent, request.caption, directory, request.filter, &filter);
            // Qt reports a cancelled dialog as an empty string; adding it would make the list look
            // like an answer.
            if (!f.isEmpty())
                result << f;
            break;
        }
        case FileRequest::OpenFiles:
            result = QFileDialog::getOpenFileNames(parent, request.caption, directory, request.filter, &filter);
            break;
        case FileRequest::SaveFile: {
            const QString f = QFileDialog::getSaveFileName(parent, request.caption, directory, request.filter, &filter);
            if (!f.isEmpty())
                result << f;
            break;
        }
        case FileRequest::Folder: {
            const QString f = QFileDialog::getExistingDirectory(parent, request.caption, directory);
            if (!f.isEmpty())
                result << f;
            break;
        }
        }
        if (selectedFilter && !result.isEmpty())
            *selectedFilter = filter;
        return result;
    }

    bool color(QWidget *parent, QColor &color) override
    {
        // Qt returns an invalid colour on cancel, and the caller's colour then stays unchanged.
        const QColor chosen = QColorDialog::getColor(color, parent);
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    bool font(QWidget *parent, QFont &font) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    }

    int item(QWidget *parent, const ItemRequest &request) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(request.caption.isEmpty() ? QString::fromLatin1(AppTitle) : request.caption);
        dialog.setLabelText(request.label);
        dialog.setComboBoxItems(request.items);
        dialog.setComboBoxEditable(false);
        dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
        dialog.setTextValue(request.items.value(request.current));
        if (dialog.exec() != QDialog::Accepted)
            return -1;
        // The dialog hands back the text, which is looked up again; among equal entries the first
        // index is returned.
        return int(request.items.indexOf(dialog.textValue()));
    }
};

// Not owned: setResponder stores the bare pointer, so the object must live until another responder
// or nullptr is set.
Responder *g_installed = nullptr;

// The folders last used, per kind: opening files, saving a file, choosing a folder.
std::array<QString, 3> &lastFolders()
{
    static std::array<QString, 3> folders;
    return folders;
}

int folderSlot(FileRequest::Kind kind)
{
    switch (kind) {
    case FileRequest::OpenFile:
    case FileRequest::OpenFiles:
        return 0;
    case FileRequest::SaveFile:
        return 1;
    case FileRequest::Folder:
        break;
    }
    return 2;
}

// After a dialog was answered: the folder of the chosen file, or the chosen folder itself.
void rememberFolder(FileRequest::Kind kind, const QStringList &answer)
{
    if (answer.isEmpty() || answer.first().isEmpty())
        return;
    const QFileInfo chosen(answer.first());
    // Choosing the file /music/a/x.flac stores /music/a. For a chosen folder /music/a,
    // absolutePath would give its parent /music, so the path itself is taken.
    lastFolders()[folderSlot(kind)] = kind == FileRequest::Folder ? chosen.absoluteFilePath() : chosen.absolutePath();
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QtResponder &qtResponder()
{
    static QtResponder r;
    return r;
}

QString singleFile(QWidget *parent, FileRequest::Kind kind, const QString &caption, const QString &dir,
                   const QString &filter, QString *selectedFilter)
{
    FileRequest request;
    request.kind = kind;
    request.caption = caption;
    request.directory = dir;
    request.filter = filter;
    if (selectedFilter)
        request.selectedFilter = *selectedFilter;
    // The directory is passed on as the caller gave it. QtResponder resolves it through
    // dialogDirectory; an installed responder sees the caller's own value.
    const QStringList answer = responder()->files(parent, request, selectedFilter);
    rememberFolder(kind, answer);
    // Gives an empty string when the list is empty, which is how callers learn of a cancelled
    // dialog.
    return answer.value(0);
}

} // namespace

QString startFolder(FileRequest::Kind kind)
{
    // Checked at each use, since a remembered folder may have been removed or its drive unplugged
    // in the meantime.
    const QString &last = lastFolders()[folderSlot(kind)];
    if (isFolder(last))
        return last;
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (isFolder(music))
        return music;
    return QDir::homePath();
}

QString dialogDirectory(const FileRequest &request)
{
    if (request.directory.isEmpty())
        return startFolder(request.kind);
    // With /home/a/out as the folder last saved to, the suggested name list.txt becomes
    // /home/a/out/list.txt. An absolute path is returned unchanged, whether it exists or not.
    if (QDir::isRelativePath(request.directory))
        return QDir(startFolder(request.kind)).filePath(request.directory);
    return request.directory;
}

void forgetLastFolders()
{
    for (QString &folder : lastFolders())
        folder.clear();
}

Responder *responder()
{
    return g_installed ? g_installed : &qtResponder();
}

void setResponder(Responder *r)
{
    g_installed = r;
}

Responder *installedResponder()
{
    return g_installed;
}

namespace {

MessageRequest messageRequest(const QString &text, Icon icon, int buttons, int defaultButton, const QString &caption)
{
    MessageRequest request;
    // Defaults are filled in here so that an installed responder also sees the final caption and
    // buttons. QtResponder applies them again for requests that reach it by another way.
    request.caption = caption.isEmpty() ? QString::fromLatin1(AppTitle) : caption;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons == NoButton ? int(Ok) : buttons;
    request.defaultButton = defaultButton;
    return request;
}

} // namespace

int messageBox(const QString &text, Icon icon, int buttons, int defaultButton, QWidget *parent, const QString &caption)
{
    return responder()->message(parent, messageRequest(text, icon, buttons, defaultButton, caption));
}

void openMessageBox(const QString &text, Icon icon, int buttons, int defaultButton, QWidget *parent,
                    std::function<void(int answer)> answered)
{
    responder()->openMessage(parent, messageRequest(text, icon, buttons, defaultButton, QString()),
                             std::move(answered));
}

void showError(const QString &text, QWidget *parent)
{
    messageBox(text, Icon::Error, Ok, Ok, parent);
}

int getItem(QWidget *parent, const QString &caption, const QString &label, const QStringList &items, int current)
{
    if (items.isEmpty())
        return -1;
    ItemRequest request;
    request.caption = caption.isEmpty() ? QString::fromLatin1(AppTitle) : caption;
    request.label = label;
    request.items = items;
    // Relies on the early return for an empty list: std::clamp is undefined when its upper bound
    // is below the lower one. With three items, 5 becomes 2 and -1 becomes 0.
    request.current = std::clamp(current, 0, int(items.size()) - 1);
    const int chosen = responder()->item(parent, request);
    // The index comes from whichever responder is in force, so one outside the list is treated as
    // cancelled and callers can index items with any result but -1.
    return chosen >= 0 && chosen < items.size() ? chosen : -1;
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        QString *selectedFilter)
{
    return singleFile(parent, FileRequest::OpenFile, caption, dir, filter, selectedFilter);
}

QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                             QString *selectedFilter)
{
    FileRequest request;
    request.kind = FileRequest::OpenFiles;
    request.caption = caption;
    request.directory = dir;
    request.filter = filter;
    if (selectedFilter)
        request.selectedFilter = *selectedFilter;
    const QStringList answer = responder()->files(parent, request, selectedFilter);
    // Only the first file's folder is remembered, in the slot shared with getOpenFileName.
    rememberFolder(request.kind, answer);
    return answer;
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        QString *selectedFilter)
{
    return singleFile(parent, FileRequest::SaveFile, caption, dir, filter, selectedFilter);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return singleFile(parent, FileRequest::Folder, caption, dir, QString(), nullptr);
}

bool getColor(QWidget *parent, QColor &color)
{
    return responder()->color(parent, color);
}

bool getFont(QWidget *parent, QFont &font)
{
    return responder()->font(parent, font);
}

} // namespace Dialogs
