#include "player/player_wiring.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/audio_engine.h"
#include "player/player_display.h"
#include "player/player_core.h"
#include "player/playlist_model.h"
#include "player/track_sequencer.h"
#include "settings/settings_loader.h"
#include "settings/options_window.h"
#include "shell/main_window.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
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
    // The volume bar's filled part is 3 pixels wider than its level; 120 levels make 100 percent.
    s.volumePercent = [w] { return std::clamp((w->paVolFront->width() - 3) * 100 / 120, 0, 100); };
    s.shuffle = [w] { return w->btnShuffle->isChecked(); };
    s.repeat = [w] { return w->btnRepeat->isChecked(); };
    s.scrollTo = [w](int row) { ScrollPlaylistTo(*w->sgPlaylist, row); };
    s.playlistRefreshed = [w] { FitPlaylistTitleColumn(w); };
    s.messageCaption = [w] { return w->mPlaylistEditor->iconText(); };

    s.showPlayPosition = [w](int position, int length) {
        w->lblPos->setText(FormatPlayPosition(position, length, remainingTimeShown(), hoursShown()));
    };
    for (QToolButton *b : {w->lblPlay, w->lblPause, w->lblStop})
        b->setCheckable(true);
    showTransport(w, Transport::Stopped);
    s.showPlaying = [w] { showTransport(w, Transport::Playing); };
    s.showPaused = [w] { showTransport(w, Transport::Paused); };
    s.showStopped = [w] { showTransport(w, Transport::Stopped); };

    SettingsLoaderHooks().playlistLoaded = [core] { core->PlaylistLoaded(); };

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
    QObject::connect(w->lblPlay, &QToolButton::clicked, core, [w, core, builtIn] {
        if (builtIn())
            core->PlayCommand();
        // The highlight shows what the stream does.
        const bool playing = core->engine() && core->engine()->state(core->state.PlayerChannel) == AudioState::Playing;
        showTransport(w, !builtIn() || playing ? Transport::Playing : Transport::Stopped);
    });
    QObject::connect(w->lblPause, &QToolButton::clicked, core, [w, core, builtIn] {
        const bool shownPaused = !w->lblPause->isChecked(); // the click has toggled the check already
        w->lblPause->setChecked(shownPaused);
        if (builtIn())
            core->PauseCommand(shownPaused);
    });
}
