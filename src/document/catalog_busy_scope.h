#pragma once

// Other work on the catalog that lets events through (the refresh) counts as busy for as long as a
// CatalogBusyScope lives: CatalogDocument::busy() is true, so open, save, drops and jobs wait.
class CatalogBusyScope {
public:
    CatalogBusyScope();
    ~CatalogBusyScope();
    CatalogBusyScope(const CatalogBusyScope &) = delete;
    CatalogBusyScope &operator=(const CatalogBusyScope &) = delete;

private:
    bool m_was;
};

// A progress job runs on the catalog for as long as a CatalogJobScope lives: open, save and close
// wait for it as they wait for a load, and no other job starts.
class CatalogJobScope {
public:
    CatalogJobScope();
    ~CatalogJobScope();
    CatalogJobScope(const CatalogJobScope &) = delete;
    CatalogJobScope &operator=(const CatalogJobScope &) = delete;

private:
    bool m_was;
};
bool CatalogJobRunning();
