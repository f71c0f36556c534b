#pragma once

// Tests of commands that run out of memory. Such a test runs again in a child process of its own
// (this test program, started with a filter that names that test alone): the child makes what the
// command works on, bounds its own address space (setrlimit RLIMIT_AS) to what it holds then and a
// little room, gives the command, and checks what it told and what it left, and that a smaller
// command works after it. The parent checks that the child ran the test, passed it and ended of
// itself. The bound is measured in bytes of address space, so that the verdict does not depend on
// the machine's load or speed.
//
//   TEST(Commands, CopyOfTooMuch)
//   {
//       if (!testsupport::inBoundedChild())
//           return testsupport::runTestInBoundedChild();
//       ... make the catalog ...
//       testsupport::boundAddressSpace(testsupport::BoundedRoom);
//       ... the command, the checks ...
//   }

#include <QString>
#include <QtGlobal>

class StringGrid;

namespace testsupport {

// True in the child that runTestInBoundedChild started.
bool inBoundedChild();
// In the parent: runs the test in hand in a child, with folder (when given) handed to it
// (boundedChildFolder), and expects it to pass. Skipped in the sanitizer builds, whose allocators
// end the process where they cannot get memory.
void runTestInBoundedChild(const QString &folder = QString());
// In the child: the folder the parent handed over.
QString boundedChildFolder();

// The address space this process holds, in bytes.
qint64 addressSpaceInUse();
// The room a test leaves: a command that needs several times as much at once runs out of memory.
inline constexpr qint64 BoundedRoom = qint64(32) << 20;
// Starts the threads the program keeps for parts of long work and for freeing aside (and those Qt's
// painting keeps), takes the memory reserve the program holds (platform/memory_reserve.h), and stops
// jemalloc's own threads (which it starts when it comes to it), then bounds the address space to what
// the process holds and room bytes more (only new memory is counted against it: what the process
// holds stays).
void boundAddressSpace(qint64 room);
// Lifts that bound again (for the checks after the command: reading back what it wrote).
void liftAddressSpaceBound();

// Takes every block of memory the allocator can still give, largest first and then of every small
// size it keeps apart, so that the next allocation of any size fails as it does when memory has run
// out for good; gives it all back by release() or at its end. Meant for a point inside a command (a
// hook it calls): what the command frees as its failure unwinds is then all the memory there is.
class MemoryEater {
public:
    MemoryEater() = default;
    ~MemoryEater() { release(); }
    MemoryEater(const MemoryEater &) = delete;
    MemoryEater &operator=(const MemoryEater &) = delete;

    void eatAll();
    void release();
    bool eaten() const { return m_first != nullptr; }

private:
    void *m_first = nullptr; // each block holds the next one's address
};

// What such a test gives its command: more than the room, made without leaving memory freed to the
// process for the command to use.
//
// Gives cell (col, row) of grid chars characters, made in place a piece at a time: no text of that
// length is made apart and freed. Quick where the cell is right of the row's others.
void fillCellInPlace(StringGrid &grid, int col, int row, qsizetype chars, char16_t character = u'x');
// Gives grid rows rows below its header row (its other rows dropped), each of an Artist "long r" and
// a Title of chars characters, made in place.
void fillLongTitles(StringGrid &grid, int rows, qsizetype chars);
// Writes an .m3u playlist of entries paths of about length characters each, one file a line.
bool writeLongEntryPlaylist(const QString &path, int entries, int length);

} // namespace testsupport
