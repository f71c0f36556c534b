#pragma once

// Qt's painting splits large work (a fill or a blend of many lines, an image converted to another
// format or scaled smoothly) into pieces for the threads of its global thread pool
// (QThreadPool::globalInstance() in Qt 6.4) and waits until every piece has run. The pool ends a
// thread that has waited idle for 30 seconds and starts one again when a paint needs it; where that
// start fails (no memory for the thread's stack), its piece is never run and the paint waits for good.
// So the pool's threads are made once, at the start, where memory is there, and kept: from then on the
// pool starts no thread, and a paint's pieces wait for the threads made.

// Makes up to threads threads in Qt's global pool (0: as many as the machine runs at once, at most
// MaxPaintThreads), keeps them for the program's life and lets the pool have no more; the number made.
// A thread that cannot be started ends the making (the pool keeps those made). Call it once, at the
// start, before anything is painted.
int KeepPaintThreads(int threads = 0);

inline constexpr int MaxPaintThreads = 8;
