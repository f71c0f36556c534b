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
