#pragma once

// Independent pieces of work on a few threads at once.

#include <functional>

// Runs work(i) for every i from 0 to count - 1 on up to threads threads (at most as many as the
// machine runs at once), the calling thread among them (threads < 1 takes TagReadThreadCount()),
// handing out the indexes in order, one at a time; returns when every piece is done. A piece that
// throws begins no further piece: its exception is thrown here once every piece begun has ended.
// Threads that cannot be started (no memory for their stacks) leave their pieces to the others.
// work must be safe to run on several threads at once.
void ParallelFor(int count, int threads, const std::function<void(int)> &work);
