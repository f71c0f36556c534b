/*
 * Gives a result grid its right-click behaviour, its context menu with player submenus, and the
 * actions behind them. A right press first reaches an event filter on the grid's viewport, which
 * settles the selection; the popup then runs the caller's prepare step and opens. A chosen player
 * item comes back to the caller as a PlayerCommand, the same value SendToPlayer takes. Enabling
 * and sending both test the entry points in playerHandOver(), so a player without one is greyed
 * out and also skipped.
 */
#include "views/tool_result_grid.h"

#include "language/lang_format.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/platform_shell.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/player_hand_over.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_interaction.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "platform/menu_builder.h"
#include "views/catalog_ref.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>

namespace {

class RightClickSelect : public QObject {
public:
    explicit RightClickSelect(StringGridView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        const QPoint pos = mouse->position().toPoint();
        if (!RightClickInsideSelection(*m_view, pos)) {
            // The filter sits on the viewport, so the position is already in the coordinates
            // indexAt expects. A press below the last row gives no valid index and leaves the
            // current cell alone.
            const QModelIndex index = m_view->indexAt(pos);
            if (index.isValid())
                m_view->setCurrentIndex(index);
        }
        return true; // the context menu follows; the press itself changes nothing
                     // else
    }

private:
    StringGridView *m_view;
};

QString mainMenuText(QMenu *menu, const QString &fallback)
{
    return menu ? menu->title() : fallback;
}

QString mainActionText(QAction *action, const QString &fallback)
{
    return action ? action->text() : fallback;
}

} // namespace

void InstallRightClickSelect(StringGridView *view)
{
    // Mouse events of an item view arrive at its viewport, so a filter on the view itself would
    // miss them. The view owns the filter, and each call adds another one.
    view->viewport()->installEventFilter(new RightClickSelect(view));
}

PlayerSubmenus AddPlayerSubmenus(QMenu *popup)
{
    PlayerSubmenus m;
    m.pWinamp = AddSubMenu(popup, "pWinamp", QStringLiteral("Winamp Controls"));
    m.pPlayWinamp = AddMenuItem(m.pWinamp, "pPlayWinamp", QStringLiteral("Play File"));
    m.pAddWinamp = AddMenuItem(m.pWinamp, "pAddWinamp", QStringLiteral("Add to Playlist"));
    m.pWMP = AddSubMenu(popup, "pWMP", QStringLiteral("Media Player Controls"));
    m.pPlayWMP = AddMenuItem(m.pWMP, "pPlayWMP", QStringLiteral("Play File"));
    m.pAddWMP = AddMenuItem(m.pWMP, "pAddWMP", QStringLiteral("Add to Playlist"));
    m.pIntPlayer = AddSubMenu(popup, "pIntPlayer", QStringLiteral("Built-in Player Controls"));
    m.pPlayInt = AddMenuItem(m.pIntPlayer, "pPlayInt", QStringLiteral("Play File"));
    m.pAddInt = AddMenuItem(m.pIntPlayer, "pAddInt", QStringLiteral("Add to Playlist"));
    m.applyLanguage();
    return m;
}

// Copies the captions, so the main window's menus must have their own language set first. Without
// a main window each submenu keeps its present title, while the items fall back to the Catalog
// texts 74 and 75. All three players share the captions of the two Winamp items.
void PlayerSubmenus::applyLanguage()
{
    const QString play = Lang(QStringLiteral("Catalog"), 74, QStringLiteral("Play File"));
    const QString add = Lang(QStringLiteral("Catalog"), 75, QStringLiteral("Add to Playlist"));
    TfrmMain *w = frmMain;
    pWinamp->setTitle(mainMenuText(w ? w->mWinAmp : nullptr, pWinamp->title()));
    pWMP->setTitle(mainMenuText(w ? w->mWMP : nullptr, pWMP->title()));
    pIntPlayer->setTitle(mainMenuText(w ? w->mIntPlayer : nullptr, pIntPlayer->title()));
    for (QAction *a : {pPlayWinamp, pPlayWMP, pPlayInt})
        a->setText(mainActionText(w ? w->mWAPlayFile : nullptr, play));
    for (QAction *a : {pAddWinamp, pAddWMP, pAddInt})
        a->setText(mainActionText(w ? w->mWAQueueFile : nullptr, add));
}

void PlayerSubmenus::enable(bool haveFiles)
{
    const PlayerHandOver &h = playerHandOver();
    // One Winamp entry point serves both Play and Add, so the two items are enabled together.
    pPlayWinamp->setEnabled(haveFiles && bool(h.winampPlayFiles));
    pAddWinamp->setEnabled(haveFiles && bool(h.winampPlayFiles));
    pPlayWMP->setEnabled(haveFiles && bool(h.wmpPlayFile));
    pAddWMP->setEnabled(haveFiles && bool(h.wmpEnqueueFiles));
    pPlayInt->setEnabled(haveFiles && bool(h.playInBuiltInPlayer));
    pAddInt->setEnabled(haveFiles && bool(h.enqueueInBuiltInPlayer));
    // A submenu is enabled while at least one of its items is: with files, wmpPlayFile set and
    // wmpEnqueueFiles empty, Play File works, Add to Playlist is grey and the submenu still opens.
    pWinamp->setEnabled(pPlayWinamp->isEnabled() || pAddWinamp->isEnabled());
    pWMP->setEnabled(pPlayWMP->isEnabled() || pAddWMP->isEnabled());
    pIntPlayer->setEnabled(pPlayInt->isEnabled() || pAddInt->isEnabled());
}

void PlayerSubmenus::connectTo(QObject *context, const std::function<void(PlayerCommand)> &run)
{
    const std::pair<QAction *, PlayerCommand> items[] = {
        {pPlayWinamp, PlayerCommand::WinampPlay}, {pAddWinamp, PlayerCommand::WinampAdd},
        {pPlayWMP, PlayerCommand::WmpPlay},       {pAddWMP, PlayerCommand::WmpAdd},
        {pPlayInt, PlayerCommand::InternalPlay},  {pAddInt, PlayerCommand::InternalAdd}};
    // Each lambda holds its own copies of run and command, because the array is gone when an item
    // is triggered. The connection ends with context.
    for (const auto &[action, command] : items)
        QObject::connect(action, &QAction::triggered, context, [run, command = command] { run(command); });
}

void InstallGridPopup(StringGridView *view, QMenu *menu, const std::function<void()> &prepare)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, so the viewport maps it to the screen. The menu
    // is the connection's context, so no request reaches a deleted menu.
    QObject::connect(view, &QWidget::customContextMenuRequested, menu, [view, menu, prepare](const QPoint &pos) {
        prepare();
        menu->popup(view->viewport()->mapToGlobal(pos));
    });
}

void SendToPlayer(PlayerCommand command, const QStringList &files, const QString &currentFile, QWidget *owner)
{
    const PlayerHandOver &h = playerHandOver();
    const QString list = FileListText(files);
    switch (command) {
    case PlayerCommand::WinampPlay:
    case PlayerCommand::WinampAdd:
        if (h.winampPlayFiles && !files.isEmpty())
            h.winampPlayFiles(list, owner, command == PlayerCommand::WinampPlay);
        break;
    case PlayerCommand::WmpPlay:
        // Only the current file counts here: when it is empty nothing is played, even if files has
        // entries.
        if (h.wmpPlayFile && !currentFile.isEmpty())
            h.wmpPlayFile(currentFile, owner);
        break;
    case PlayerCommand::WmpAdd:
        if (h.wmpEnqueueFiles && !files.isEmpty())
            h.wmpEnqueueFiles(list, owner);
        break;
    case PlayerCommand::InternalPlay:
        if (h.playInBuiltInPlayer && !currentFile.isEmpty())
            h.playInBuiltInPlayer(currentFile);
        break;
    case PlayerCommand::InternalAdd:
        if (h.enqueueInBuiltInPlayer && !files.isEmpty())
            h.enqueueInBuiltInPlayer(list);
        break;
    }
}

void ExploreFile(const QString &path, QWidget *owner, const QString &caption)
{
    if (path.isEmpty())
        return;
    // isFile is also false for a folder, so the path of an existing folder is reported as not
    // found too.
    if (!QFileInfo(path).isFile()) {
        Dialogs::messageBox(
            LangFormat(Lang(QStringLiteral("Strings"), 49, QStringLiteral("File '%s' Not Found")), {path}),
            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, owner, caption);
        return;
    }
    ShowInFileManagerOrReport(path, owner);
}

int CatalogRowNow(int rememberedRow, const QString &path)
{
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return -1;
    const CatalogRows rows = CatalogRef(doc->sg(), doc->sgtmp(), FilterActive).resolve(rememberedRow, path);
    // File rows start at 1, so a resolved row of 0 or less becomes -1.
    return rows.sgRow >= 1 ? rows.sgRow : -1;
}
