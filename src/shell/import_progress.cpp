#include "shell/import_progress.h"

#include "platform/input_hold.h"
#include "formats/read_progress.h"
#include "platform/out_of_memory.h"

#include <QCoreApplication>

ImportProgress::ImportProgress(const QString &caption) : m_caption(caption) {}

ImportProgress::~ImportProgress()
{
    EndWithoutThrowing([this] { end(); });
    if (m_uninstall)
        EndWithoutThrowing(m_uninstall);
}

void ImportProgress::begin(const QString &path, bool bar, const std::function<void()> &onCancel)
{
    TfrmProgress *window = m_progress.begin(m_caption, path, [this, onCancel] {
        m_cancelled = true;
        if (onCancel)
            onCancel();
    });
    if (window && bar) {
        window->setMarquee(false);
        window->setBarPosition(0);
    }
}

bool ImportProgress::step(int percent)
{
    if (TfrmProgress *window = m_progress.window()) {
        window->setBarPosition(percent);
        InputHold::letEventsThrough();
    }
    return !m_cancelled;
}

void ImportProgress::end()
{
    m_progress.end();
}

void ImportProgress::watchReadings(bool keepShown)
{
    ReadProgressWatch watch;
    watch.started = [this](const QString &file) {
        if (!m_progress.window())
            begin(file, true);
    };
    watch.step = [this](int percent) { return step(percent); };
    watch.finished = [this, keepShown] {
        if (!keepShown)
            end();
    };
    watch.shown = [this] { return m_progress.window() != nullptr; };
    watch.cancellable = [this](bool on) {
        if (TfrmProgress *window = m_progress.window())
            window->setCancelEnabled(on);
    };
    install(SetReadProgressWatch, CurrentReadProgressWatch, watch);
}
