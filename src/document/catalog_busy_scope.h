#pragma once

#include "platform/input_hold.h"

#include <QString>

// Other work on the catalog that lets events through (the refresh) counts as busy for as long as a
// CatalogBusyScope lives: CatalogDocument::busy() is true, so open, save, drops and jobs wait, and
// the user's input reaches only the windows of the work (InputHold): text is what the progress window
// says once the work has run a while.
class CatalogBusyScope {
public:
    explicit CatalogBusyScope(const QString &text = QString(),
                              InputHold::Progress progress = InputHold::Progress::Shown);
    ~CatalogBusyScope();
    CatalogBusyScope(const CatalogBusyScope &) = delete;
    CatalogBusyScope &operator=(const CatalogBusyScope &) = delete;

private:
    InputHold m_hold;
    bool m_was;
};

// A progress job runs on the catalog for as long as a CatalogJobScope lives: open, save and close
// wait for it as they wait for a load, no other job starts, and the user's input reaches only the
// progress window (and what the job shows).
class CatalogJobScope {
public:
    CatalogJobScope();
    ~CatalogJobScope();
    CatalogJobScope(const CatalogJobScope &) = delete;
    CatalogJobScope &operator=(const CatalogJobScope &) = delete;

private:
    InputHold m_hold {QString(), InputHold::Progress::OwnWindow};
    bool m_was;
};
bool CatalogJobRunning();
