#include "player/player_wiring.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/audio_engine.h"
#include "player/external_player_link.h"
#include "player/external_player_start.h"
#include "player/player_bar.h"
#include "player/player_core.h"
#include "player/playlist_model.h"
#include "player/track_notification_window.h"
#include "player/track_sequencer.h"
#include "settings/settings_loader.h"
#include "settings/options_window.h"
#include "shell/main_window.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

void FitPlaylistTitleColumn(TfrmMain *w)
{
    if (!w->isVisible())
        return;
    StringGridView *view = w->sgPlaylist;
    StringGrid *grid = view->grid();
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    const int visibleRows = view->viewport()->height() / rowHeight;
    const int spare = grid->rowCount() > visibleRows + 1 ? 64 : 46;
    grid->setColWidth(1, std::max(20, w->paFitPlayer->width() - grid->colWidth(0) - spare));
}

namespace {

// The time format options of the Options window.
bool remainingTimeShown()
{
    return frmOptions && frmOptions->cbRemainingTime && frmOptions->cbRemainingTime->isChecked();
}
bool hoursShown()
{
    return frmOptions && frmOptions->rbPlHrsMinSec && frmOptions->rbPlHrsMinSec->isChecked();
}

// The transport highlight: the button of the state is shown pressed.
void showTransport(TfrmMain *w, int state)
{
    w->lblPlay->setChecked(state == Transport::Playing);
    w->lblPause->setChecked(state == Transport::Paused);
    w->lblStop->setChecked(state == Transport::Stopped);
}

} // namespace

void WireBuiltInPlayer(TfrmMain *w)
{
    auto *core = new PlayerCore(w->sgPlaylist->grid(), audioEngine(), w);
    playerCore = core;
    core->setModel(w->sgPlaylist->gridModel());
    w->sgPlaylist->gridModel()->setColumnAlignment(PlaylistColumn::Length, Qt::AlignRight | Qt::AlignVCenter);
    w->lblTitle->setTextFormat(Qt::PlainText);

    PlayerSurface &s = core->surface;
    s.target = [w] {
        if (w->pIntToItself->isChecked())
            return int(TargetBuiltIn);
        if (w->pIntToWinamp->isChecked())
            return int(TargetWinamp);
        if (w->pIntToAIMP->isChecked())
            return int(TargetAimp);
        return int(TargetBuiltIn);
    };
    s.setTitle = [w](const QString &text) { w->lblTitle->setText(text); };
    s.setPositionText = [w](const QString &text) { w->lblPos->setText(text); };
    // The volume track holds a filled part of up to 130 pixels and its frame.
    w->paVolBack->setFixedSize(PlayerBar::VolumeMax + 3, w->paVolBack->height());
    w->paVolFront->setGeometry(1, 1, w->paVolFront->width(), std::max(1, w->paVolBack->height() - 2));
    auto *bar = new PlayerBar({w->lblTitle, w->lblPos, w->paPrBack, w->paVolBack, w->paVolFront, w->TimerPlayer},
                              core, w);
    s.volumePercent = [bar] { return bar->VolumePercent(); };
    s.positionHeld = [bar] { return bar->positionHeld; };
    // The settings hooks outlive a main window (tests make several): they act only while it exists.
    SettingsLoaderHooks().applyPlayerVolume = [bar = QPointer<PlayerBar>(bar)](int stored) {
        if (bar)
            bar->RestoreVolume(stored);
    };
    s.shuffle = [w] { return w->btnShuffle->isChecked(); };
    s.repeat = [w] { return w->btnRepeat->isChecked(); };
    s.scrollTo = [w](int row) { ScrollPlaylistTo(*w->sgPlaylist, row); };
    s.playlistRefreshed = [w] { FitPlaylistTitleColumn(w); };
    s.messageCaption = [w] { return w->mPlaylistEditor->iconText(); };

    s.showPlayPosition = [bar](int position, int length) {
        bar->remainingTime = remainingTimeShown();
        bar->hoursFormat = hoursShown();
        bar->ShowPlayPosition(position, length);
    };
    auto *notice = new TrackNotificationWindow(w);
    notice->onClick = [w] {
        if (!w->isVisible())
            w->TrayIconDblClick();
    };
    s.showTrackNotification = [w, notice](const QString &path, bool force) {
        const bool on = frmOptions && frmOptions->cbShowNotify && frmOptions->cbShowNotify->isChecked();
        if (TrackNotificationDue(on, w->isActiveWindow(), force))
            notice->showFields(ReadTrackNotificationFields(path));
    };
    for (QToolButton *b : {w->lblPlay, w->lblPause, w->lblStop})
        b->setCheckable(true);
    showTransport(w, Transport::Stopped);
    s.showPlaying = [w] { showTransport(w, Transport::Playing); };
    s.resetPositionBar = [bar] { bar->SetPositionSlider(0); };
    s.showPaused = [w] { showTransport(w, Transport::Paused); };
    s.showStopped = [w, bar] {
        showTransport(w, Transport::Stopped);
        bar->SetPositionSlider(0);
    };

    SettingsLoaderHooks().playlistLoaded = [core = QPointer<PlayerCore>(core)] {
        if (core)
            core->PlaylistLoaded();
    };

    QObject::connect(w->sgPlaylist, &QAbstractItemView::doubleClicked, core, [w, core] {
        const QVector<int> rows = w->sgPlaylist->selectedGridRows();
        const int row = rows.isEmpty() ? w->sgPlaylist->currentGridRow() : rows.first();
        if (row > 0)
            core->PlayRowCommand(row);
    });
    auto builtIn = [core] { return core->PlayerTarget() == TargetBuiltIn; };
    QObject::connect(w->lblNext, &QToolButton::clicked, core, [core, builtIn] {
        if (builtIn())
            core->NextCommand();
    });
    QObject::connect(w->lblPrev, &QToolButton::clicked, core, [core, builtIn] {
        if (builtIn())
            core->PreviousCommand();
    });
    QObject::connect(w->lblStop, &QToolButton::clicked, core, [w, core, builtIn] {
        if (builtIn())
            core->StopCommand();
        else
            showTransport(w, Transport::Stopped);
    });
    // Winamp's and AIMP's links: not running until their remote control is built.
    static NullExternalPlayerLink winampLink, aimpLink;
    bar->setExternalLinks(&winampLink, &aimpLink);
    QObject::connect(w->lblPlay, &QToolButton::clicked, core, [w, core, builtIn] {
        const int target = core->PlayerTarget();
        if (target != TargetBuiltIn) {
            ExternalPlayerLink &link = target == TargetWinamp ? static_cast<ExternalPlayerLink &>(winampLink) : aimpLink;
            if (link.isRunning()) {
                link.send(ExternalPlayerLink::Command::Play);
            } else if (frmOptions) {
                QLineEdit *edit = target == TargetWinamp ? frmOptions->edWinAmp : frmOptions->edAIMP;
                StartExternalPlayer(target, edit->text(), [target, edit] {
                    if (target == TargetWinamp)
                        frmOptions->btnWinAmpBrowseClick();
                    else
                        frmOptions->btnAIMPBrowseClick();
                    return edit->text();
                }, w);
            }
        } else {
            core->PlayCommand();
        }
        // The highlight shows what the stream does.
        const bool playing = core->engine() && core->engine()->state(core->state.PlayerChannel) == AudioState::Playing;
        showTransport(w, !builtIn() || playing ? Transport::Playing : Transport::Stopped);
    });
    // The built-in player's menu items run the transport buttons' commands.
    const struct {
        QAction *item;
        QToolButton *button;
        QKeySequence keys;
    } items[] = {{w->mIntPause, w->lblPause, QKeySequence(Qt::ALT | Qt::Key_C)},
                 {w->mIntPlay, w->lblPlay, QKeySequence(Qt::ALT | Qt::Key_X)},
                 {w->mIntStop, w->lblStop, QKeySequence(Qt::ALT | Qt::Key_V)},
                 {w->mIntNextTrack, w->lblNext, QKeySequence(Qt::ALT | Qt::Key_B)},
                 {w->mIntPrevTrack, w->lblPrev, QKeySequence(Qt::ALT | Qt::Key_Z)}};
    for (const auto &i : items) {
        i.item->setShortcut(i.keys);
        QToolButton *button = i.button;
        QObject::connect(i.item, &QAction::triggered, button, [button] { button->click(); });
    }
    // The tray's built-in player items.
    const struct {
        const char *name;
        QToolButton *button;
        int step; // 0: the button; 1 Next, -1 Previous (announced)
    } tray[] = {{"pIntPlayTray", w->lblPlay, 0}, {"pIntPauseTray", w->lblPause, 0}, {"pIntStopTray", w->lblStop, 0},
                {"pIntNextTray", w->lblNext, 1}, {"pIntPrevTray", w->lblPrev, -1}};
    for (const auto &t : tray) {
        QAction *item = w->findChild<QAction *>(QString::fromLatin1(t.name));
        if (!item)
            continue;
        QToolButton *button = t.button;
        const int step = t.step;
        QObject::connect(item, &QAction::triggered, core, [core, button, step, builtIn] {
            if (step != 0 && builtIn())
                core->TrayStepCommand(step < 0);
            else
                button->click();
        });
    }
    QObject::connect(w->lblPause, &QToolButton::clicked, core, [w, core, builtIn] {
        const bool shownPaused = !w->lblPause->isChecked(); // the click has toggled the check already
        w->lblPause->setChecked(shownPaused);
        if (builtIn())
            core->PauseCommand(shownPaused);
    });
}
