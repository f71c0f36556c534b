/*
 * Keeps the program answering while a big playlist is read. setFileSize installs a pump that calls
 * step; the first step takes the busy scope and shows the window, and later ones move the bar, let
 * events through and tell the reader whether to go on.
 */
#include "catalog/playlist_read_progress.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "document/catalog_busy_scope.h"
#include "language/language_ini.h"
#include "platform/out_of_memory.h"

#include <QtGlobal>

PlaylistReadProgress::PlaylistReadProgress(const QString &path) : m_path(path) {}

void PlaylistReadProgress::setFileSize(qint64 bytes)
{
    if (bytes >= PlaylistPumpStep)
        m_pump = [this](double done) { return step(done); };
}

PlaylistReadProgress::~PlaylistReadProgress()
{
    EndWithoutThrowing([this] { close(); });
}

bool PlaylistReadProgress::step(double done)
{
    // No pump means a small file or a size never given: nothing is shown and the work goes on.
    if (!m_pump)
        return true;
    if (!m_shown)
        show();
    if (TfrmProgress *window = m_progress.window())
        window->setBarPosition(int(qBound(0.0, done, 1.0) * 100));
    JobRunner::instance().pumpMessages();
    // Kept in a member because close() clears the shared flag; after a cancel, later steps still
    // answer false.
    m_cancelled = m_cancelled || ProgressCancelled;
    return !m_cancelled;
}

void PlaylistReadProgress::show()
{
    m_shown = true;
    ProgressCancelled = false;
    m_busy = std::make_unique<CatalogBusyScope>(QString(), InputHold::Progress::OwnWindow);
    if (TfrmProgress *window = m_progress.begin(PlaylistReadingText(), m_path, [this] { m_cancelled = true; })) {
        window->setMarquee(false);
        window->setBarPosition(0);
    }
}

void PlaylistReadProgress::close()
{
    m_progress.end();
    if (m_shown)
        ProgressCancelled = false;
    m_shown = false;
    m_busy.reset();
}

QString PlaylistReadingText()
{
    return Lang(QStringLiteral("ImportPlaylist"), 10, QStringLiteral("Reading the playlist..."));
}
