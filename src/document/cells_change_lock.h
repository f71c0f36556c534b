#pragma once

#include "document/catalog_state.h"

// Sets CellsChangeLocked for a bulk change of the program's own and puts the old state back.
class CellsChangeLock {
public:
    CellsChangeLock() : m_was(CellsChangeLocked) { CellsChangeLocked = true; }
    ~CellsChangeLock() { CellsChangeLocked = m_was; }
    CellsChangeLock(const CellsChangeLock &) = delete;
    CellsChangeLock &operator=(const CellsChangeLock &) = delete;

private:
    bool m_was;
};
