#pragma once

#include <QtGlobal>

// What the program asks of the memory allocator. The program runs on jemalloc (linked with every
// program of the project but the sanitizer builds): memory freed on a helper thread goes back to the
// system on that thread and on the allocator's own threads, a run of pages at a time, so that the
// user interface's thread never waits on it. glibc's allocator, which the sanitizer builds keep and
// QUAVREL_ALLOCATOR=glibc builds for measuring beside it, gives memory back only in one walk of its
// whole heap with the allocator held (malloc_trim), and every other thread's allocations wait for it
// meanwhile. bench/allocator measures every job a user gives on both (bench/README.md).

// Hands the memory freed so far back to the system (the sanitizers' allocators keep it), and returns
// once the allocator holds no more than a little of it: for helper threads (the freeing thread), as
// it may wait some milliseconds for a purge one of jemalloc's own threads is making.
void GiveBackFreedMemory();
// After the user interface's thread freed one large block (a file's bytes): its memory goes back to
// the system, without a wait. glibc would keep it in its heap for the next block of that size;
// jemalloc gives such blocks back at once.
void GiveBackLargeBlockFreed();
// Merges the small blocks freed so far into the free memory the allocator keeps, without giving any
// back (glibc leaves them to the next large allocation otherwise; jemalloc needs nothing).
void MergeFreedMemory();

// The allocator in force: jemalloc, the sanitizer's or glibc's.
enum class Allocator { Jemalloc, Sanitizer, Glibc };
Allocator AllocatorInForce();
// True when jemalloc gives freed pages back on threads of its own (its setting below took).
bool AllocatorGivesBackAside();
// The largest block the allocator packs among blocks of its size: jemalloc's largest small size class
// (14 KiB with pages of 4 KiB). A larger block has pages of its own, and this jemalloc (built
// cache-oblivious, as Debian builds it) starts it at a random place in an extra first page, so that
// a block a little under 16 KiB touches five pages where four hold it: fresh pages are costly, each a
// fault of its own. 0 where the allocator makes no such difference (glibc's, the sanitizers').
qsizetype LargestPackedBlock();
// The bytes the program holds allocated now, as the allocator counts them (handed out and not freed
// yet, whichever thread did it), or -1 where it does not tell (the sanitizer's allocator). Pages
// the allocator gives back to the system or keeps for reuse do not change it.
long long AllocatedBytes();
