#pragma once

// Memory of a long list given up, freed on a thread of its own so that the user interface goes on
// meanwhile (freeing millions of small blocks takes a while). What is handed over must be owned by
// nothing else: its texts may be shared with others (Qt counts their uses atomically), its objects
// not. The program's end waits until everything handed over is freed.

#include <QtGlobal>

#include <memory>

// Frees what object holds (its last owner goes) on the freeing thread.
void FreeAside(std::shared_ptr<void> object);
// Returns once everything handed over so far is freed.
void WaitForFreedAside();
// How many objects were handed over so far (tests see what went to the freeing thread).
qint64 FreedAsideHandOvers();

// Hands the memory freed so far back to the system. A large block freed is kept by the allocator
// for the next one of its size once it has seen such a block freed: the next file of a reading is
// then kept beside what it is made into. Called after a reading lets go of its file's bytes.
void GiveBackFreedMemory();
