/*
 * Ties the playlist grid, toolbar, popup menu and status bar to one PlaylistEditor, and turns
 * dropped files or text lists of paths into playlist rows. WirePlaylistEditor creates the editor,
 * fills its hooks and those of the transport, the core and the catalog, and leaves a guarded
 * pointer in theEditor. The drop handler and the two text entry points append rows through
 * playerCore and then use theEditor, if there is one, for the status text. They do nothing while
 * playerCore is null, but WirePlaylistEditor needs it set beforehand.
 */
#include "player/playlist_editor_wiring.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/player_core.h"
#include "player/player_transport.h"
#include "player/player_wiring.h"
#include "player/playlist_print.h"
#include "player/playlist_editor.h"
#include "player/playlist_model.h"
#include "player/playlist_row_drag.h"
#include "settings/settings_ini.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "shell/drop_names.h"
#include "shell/file_properties_dialog.h"
#include "shell/main_window.h"
#include "platform/status_bar_panels.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace {

// Turns null by itself when the main window destroys the editor, its child, so users test it
// before each call.
QPointer<PlaylistEditor> theEditor;

// Accepts LF and CR LF ends and drops empty lines: "/m/a.mp3\r\n/m/b.mp3\n" splits into three
// pieces, the last one empty, and gives two paths.
QStringList linesOf(const QString &filesText)
{
    QStringList lines;
    for (QString line : filesText.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Files and folders dropped on the player bar or the playlist editor. Drops from the catalog
// grid or its explorer page (or the next drop after Ctrl in the catalog grid) add the catalog's
// selection; a drop from elsewhere adds its playable files and the playable files of its folders
// and their sub-folders. A drop never reaches the main window's catalog drop.
class PlayerDropTarget : public QObject {
public:
    // As a child of the main window the filter cannot outlive m_w; the transport is only borrowed.
    PlayerDropTarget(TfrmMain *w, PlayerTransport *transport) : QObject(w), m_w(w), m_transport(transport) {}

protected:
    // Returning true ends the event here, so neither the watched panel nor a handler behind it
    // sees a drag or drop; other events pass on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves the two cases.
            auto *e = static_cast<QDropEvent *>(event);
            QStringList leftOut;
            // Names that cannot be kept also make the drag acceptable; otherwise the drop would
            // not come and the user would get no message about them.
            if (fromCatalog(e) || DragFromCatalog || !DroppedFileNames(e->mimeData(), &leftOut).isEmpty()
                || !leftOut.isEmpty())
                AcceptDropAsCopy(e);
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (!AcceptDropAsCopy(e))
                return true;
            if (fromCatalog(e) || DragFromCatalog) {
                m_transport->AddCatalogDrop();
                // The flag stands for one drop only. Left set, it would make the next drop from
                // elsewhere add the catalog's selection.
                ClearDragFromCatalog();
            } else {
                QStringList leftOut;
                // The names are taken out now because the event's mime data need not last beyond
                // this handler; the timer's lambda holds copies.
                const QStringList names = DroppedFileNames(e->mimeData(), &leftOut);
                // After the drop returns, so the dragging program is not kept waiting.
                QTimer::singleShot(0, m_transport, [names, leftOut] { AddDroppedNames(names, leftOut); });
            }
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

public:
    // Names that cannot be kept, dropped or inside dropped folders, are named in one message.
    static void AddDroppedNames(const QStringList &names, QStringList leftOut = {})
    {
        if (!playerCore)
            return;
        // Files dropped directly come before the contents of folders, whatever the order of the
        // drop: folder A and then b.mp3 gives b.mp3 first. Links to folders are passed over, links
        // to playable files are taken.
        QStringList files, folders;
        for (const QString &name : names) {
            const QFileInfo info(name);
            if (info.isFile() && IsPlayableFile(name))
                files << name;
            else if (info.isDir() && !info.isSymLink())
                folders << name;
        }
        for (const QString &folder : folders)
            files << PlaylistEditor::PlayableFilesBelow(folder, &leftOut);
        // Comes before the test for an empty list, so a drop made up only of left-out names is
        // still reported.
        PlaylistEditor::TellLeftOut(leftOut, nullptr);
        if (files.isEmpty())
            return;
        playerCore->AddFilesToPlaylist(files);
        if (theEditor)
            theEditor->UpdateStatus();
    }

private:
    bool fromCatalog(const QDropEvent *e) const
    {
        // The source is null for a drag from another program. Within this one it may be a child of
        // the grid or list, such as its viewport, hence the ancestor test.
        const QObject *source = e->source();
        for (const QWidget *w : {static_cast<QWidget *>(m_w->sg), static_cast<QWidget *>(m_w->lvExplorer)})
            if (w && source && (source == w || (w->isAncestorOf(qobject_cast<const QWidget *>(source)))))
                return true;
        return false;
    }
    TfrmMain *m_w;
    PlayerTransport *m_transport;
};

// Null when the popup menu has no action of that object name; callers must test for it.
QAction *popupItem(TfrmMain *w, const char *name)
{
    return w->AdvPopupMenuPlaylist->findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

// Empties the playlist first, even when filesText holds no path, then appends and plays row 1, as
// row 0 is the grid's heading. Without an editor the playlist is cleared directly.
void PlayInBuiltInPlayer(const QString &filesText)
{
    if (!playerCore)
        return;
    if (theEditor)
        theEditor->New();
    else
        NewPlaylist(*playerCore->playlist());
    playerCore->AddFilesToPlaylist(linesOf(filesText));
    playerCore->PlayRowCommand(1);
}

void EnqueueInBuiltInPlayer(const QString &filesText)
{
    if (!playerCore)
        return;
    playerCore->AddFilesToPlaylist(linesOf(filesText));
    if (theEditor)
        theEditor->UpdateStatus();
}

// Meant to run once for a window: a second call would leave each button driving two editors.
void WirePlaylistEditor(TfrmMain *w, PlayerTransport *transport)
{
    PlayerCore *core = playerCore;
    auto *editor = new PlaylistEditor(core, w->sgPlaylist, w);
    editor->setObjectName(QStringLiteral("playlistEditor"));
    theEditor = editor;
    // A file name may contain text that looks like markup, which a label would otherwise format
    // instead of showing.
    w->lblPlaylistTitle->setTextFormat(Qt::PlainText);
    PlaylistEditorHooks &h = editor->hooks;
    h.setStatus = [w](const QString &text) { w->AdvStatusBarPlaylist->setPanelText(0, text); };
    h.setTitle = [w](const QString &name) { w->lblPlaylistTitle->setText(name); };
    h.fitTitleColumn = [w] { FitPlaylistTitleColumn(w); };
    h.dialogParent = [w] { return static_cast<QWidget *>(w); };
    h.rememberPlaylist = [w](const QString &path) {
        w->playlistFileName = path;
        // A failed settings write costs only the remembered name; the exception must not leave
        // through the editor command that called the hook.
        try {
            if (SettingsIni)
                SettingsIni->WriteString(QStringLiteral("Player"), QStringLiteral("LastPlaylist"), path);
        } catch (const std::exception &) {
        }
    };
    h.showProperties = [w](const QString &path) { ShowFileProperties(path, w); };

    // The Play command's empty-playlist case opens Add Files.
    transport->hooks.addFiles = [editor] { editor->AddFiles(); };
    transport->hooks.playlistEmptied = [editor] { editor->New(); };

    const struct {
        QToolButton *button;
        void (PlaylistEditor::*command)();
    } buttons[] = {{w->btnNew, &PlaylistEditor::New},
                   {w->btnOpen, &PlaylistEditor::Open},
                   {w->btnSave, &PlaylistEditor::Save},
                   {w->btnAddFiles, &PlaylistEditor::AddFiles},
                   {w->btnAddFolder, &PlaylistEditor::AddFolder},
                   {w->btnDelete, &PlaylistEditor::RemoveSelected}};
    for (const auto &b : buttons)
        QObject::connect(b.button, &QToolButton::clicked, editor, b.command);
    QObject::connect(w->btnPlaylistPrint, &QToolButton::clicked, editor,
                     [w, core] { PrintPlaylist(*core->playlist(), w); });

    // The names must match the object names in the popup menu, since a row without its action is
    // skipped. An empty key sequence means no shortcut.
    const struct {
        const char *name;
        QKeySequence keys;
        void (PlaylistEditor::*command)();
    } items[] = {{"pPlayItem", QKeySequence(Qt::Key_Return), &PlaylistEditor::PlaySelected},
                 {"pRemoveItem", QKeySequence(Qt::Key_Delete), &PlaylistEditor::RemoveSelected},
                 {"pElProp", QKeySequence(), &PlaylistEditor::PropertiesOfSelected},
                 {"pFadeOut", QKeySequence(Qt::SHIFT | Qt::Key_V), &PlaylistEditor::FadeOut}};
    for (const auto &i : items) {
        QAction *item = popupItem(w, i.name);
        if (!item)
            continue;
        item->setShortcut(i.keys);
        // With this context the keys work only while focus is in a widget that holds the action,
        // or in its children. Adding the action to the grid is therefore what makes Return and
        // Delete act there and leaves them alone elsewhere.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        w->sgPlaylist->addAction(item);
        QObject::connect(item, &QAction::triggered, editor, i.command);
    }
    // Shuffle and repeat: the buttons and the popup items show one state.
    for (auto pair : {std::pair {w->btnShuffle, w->pShuffle}, std::pair {w->btnRepeat, w->pRepeat}}) {
        QToolButton *button = pair.first;
        QAction *item = pair.second;
        if (!item)
            continue;
        // The two connections do not chase each other, because toggled is emitted only when the
        // state really changes.
        QObject::connect(button, &QToolButton::toggled, item, &QAction::setChecked);
        QObject::connect(item, &QAction::toggled, button, &QToolButton::setChecked);
    }
    if (w->pShuffle)
        w->pShuffle->setShortcut(QKeySequence(Qt::Key_S));
    if (w->pRepeat)
        w->pRepeat->setShortcut(QKeySequence(Qt::Key_R));
    for (QAction *a : {w->pShuffle, w->pRepeat})
        if (a) {
            // S and R are plain letters, so they must stay confined to the grid or they would get
            // in the way of typing in other fields.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            w->sgPlaylist->addAction(a);
        }
    // Stop after the current track: the playlist item, kept in step with the player menu's twin
    // while the built-in player is the target.
    QAction *stopAfter = popupItem(w, "pStopCurTr");
    QAction *twin = w->AdvPMPlayer ? w->AdvPMPlayer->findChild<QAction *>(QStringLiteral("pPlStopCurTr")) : nullptr;
    if (stopAfter) {
        stopAfter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        stopAfter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        w->sgPlaylist->addAction(stopAfter);
        core->surface.stopAfterCurrent = [stopAfter] { return stopAfter->isChecked(); };
        // Clears the twin directly, because the connection below passes the state on only while
        // the built-in player is the target.
        core->surface.clearStopAfterCurrent = [stopAfter, twin] {
            stopAfter->setChecked(false);
            if (twin)
                twin->setChecked(false);
        };
        QObject::connect(stopAfter, &QAction::toggled, editor, [core, twin](bool on) {
            if (twin && core->PlayerTarget() == TargetBuiltIn)
                twin->setChecked(on);
        });
    }

    // The status text follows the selection and every change of the rows.
    QObject::connect(w->sgPlaylist->selectionModel(), &QItemSelectionModel::selectionChanged, editor,
                     [editor] { editor->UpdateStatus(); });
    // The hook set earlier is kept and called first, so this one adds to it instead of replacing
    // it.
    const auto refreshed = core->surface.playlistRefreshed;
    core->surface.playlistRefreshed = [refreshed, editor] {
        if (refreshed)
            refreshed();
        editor->UpdateStatus();
    };
    editor->UpdateStatus();

    // File > Open of a .qvp: read into the editor, which is shown when hidden.
    catalogHooks().openPlaylist = [w, editor = QPointer<PlaylistEditor>(editor)](const QString &path) {
        // This hook is stored outside the editor and may be called after its end, hence the
        // guarded pointer. After a failed read the editor is not brought up, as its rows are
        // unchanged.
        if (!editor || !editor->OpenFile(path))
            return;
        if (!w->paFitPlayer->isVisible() && !w->mPlaylistEditor->isChecked())
            w->lblPlaylistClick();
    };

    new PlaylistRowDrag(w->sgPlaylist, editor);

    // One filter serves all three panels. For the grid it sits on the viewport, where a scroll
    // area receives its drag and drop events.
    auto *drops = new PlayerDropTarget(w, transport);
    for (QWidget *panel : {static_cast<QWidget *>(w->paPlayer), static_cast<QWidget *>(w->paFitPlayer),
                           static_cast<QWidget *>(w->sgPlaylist->viewport())}) {
        panel->setAcceptDrops(true);
        panel->installEventFilter(drops);
    }
}
