#pragma once

// Memory of a long list given up, freed on a thread of its own so that the user interface goes on
// meanwhile (freeing millions of small blocks takes a while). What is handed over must be owned by
// nothing else: its texts may be shared with others (Qt counts their uses atomically), its objects
// not. The program's end waits until everything handed over is freed.

#include <memory>

// Frees what object holds (its last owner goes) on the freeing thread.
void FreeAside(std::shared_ptr<void> object);
// Returns once everything handed over so far is freed.
void WaitForFreedAside();
