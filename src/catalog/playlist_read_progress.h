#pragma once

// A playlist read while the program stays alive: a file of PlaylistPumpStep bytes or more is read
// with the progress window shown (the caption, the file, a bar and Cancel), and the reading lets
// the program's events through (JobRunner::pumpMessages) every PlaylistPumpStep characters it goes
// through; Cancel stops it. A smaller file is read at once, with nothing shown. While the window is
// shown, open, save, drops and jobs wait (CatalogBusyScope).

#include "catalog/progress_window.h"
#include "formats/playlist_entry.h"

#include <QString>

#include <memory>

class CatalogBusyScope;

class PlaylistReadProgress {
public:
    explicit PlaylistReadProgress(const QString &path);
    ~PlaylistReadProgress();
    PlaylistReadProgress(const PlaylistReadProgress &) = delete;
    PlaylistReadProgress &operator=(const PlaylistReadProgress &) = delete;

    // The size of the file read: a large one gets the pump.
    void setFileSize(qint64 bytes);
    // The pump for the readers: empty for a small file.
    const PlaylistPump &pump() const { return m_pump; }
    // Long work after the reading (rows written from the entries): done is the part done, 0 to 1.
    bool step(double done);
    bool cancelled() const { return m_cancelled; }
    // Closes the progress window now (the work goes on without it; a later step shows it again).
    void close();

private:
    void show();

    QString m_path;
    PlaylistPump m_pump;
    std::unique_ptr<CatalogBusyScope> m_busy;
    OwnWorkProgress m_progress;
    bool m_shown = false;
    bool m_cancelled = false;
};

// The heading of the progress window while a playlist is read.
QString PlaylistReadingText();
