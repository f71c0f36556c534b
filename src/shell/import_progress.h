#pragma once

// The progress window of a data file's import whose reader tells, through a watch of its own (a
// process-wide hook), when its work runs long: the import installs the watch for as long as it
// reads, and the watch shows the window with the caption, the file, a bar and Cancel. The
// program's other windows are blocked meanwhile, but repaint.

#include "catalog/progress_window.h"

#include <QString>

#include <functional>

class ImportProgress {
public:
    explicit ImportProgress(const QString &caption);
    // Closes the window and takes the watch away.
    ~ImportProgress();
    ImportProgress(const ImportProgress &) = delete;
    ImportProgress &operator=(const ImportProgress &) = delete;

    // Installs watch through set for as long as this object lives; the watch in force before,
    // which get gives, is put back at its end.
    template<typename Watch>
    void install(void (*set)(const Watch &), const Watch &(*get)(), const Watch &watch)
    {
        const Watch before = get();
        set(watch);
        m_uninstall = [set, before] { set(before); };
    }
    // Shows the window naming path, when the program has one: with bar, a bar from 0 that step()
    // moves, else a bar moving without an end. Cancel calls onCancel, when given, and makes step()
    // answer false.
    void begin(const QString &path, bool bar, const std::function<void()> &onCancel = {});
    // Moves the bar to percent and lets pending events through (nothing while no window is shown:
    // the other windows are not blocked then); false once the user pressed Cancel.
    bool step(int percent);
    void end();

    // Shows the window for the readings of data files (ReadProgress) made while this object lives:
    // with a bar, Cancel ending the reading (and disabled once the work can no longer be stopped).
    // With keepShown, a reading's end leaves the window shown, and a later reading goes on in it at
    // once, until end().
    void watchReadings(bool keepShown = false);

private:
    QString m_caption;
    OwnWorkProgress m_progress;
    std::function<void()> m_uninstall;
    bool m_cancelled = false;
};
