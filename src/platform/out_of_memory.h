#pragma once

// Running out of memory is told like any other failure: a command that cannot get the memory it
// asks for (a catalog's rows, a file's text, the clipboard's text) stops, what it made is freed as
// its stack unwinds, the user is told what could not be done and what was kept, and the program goes
// on. The command that asks for the memory catches the failure itself, where it knows what to put
// back: no exception may pass through the event loop.
//
// What must follow such a failure gets its memory from a reserve (platform/memory_reserve.h).
//
// A failure to get memory is std::bad_alloc (Qt's containers throw it too when they cannot get
// theirs), std::length_error (a size no container can hold), or a thread that cannot be started
// for want of memory (std::system_error of EAGAIN or ENOMEM).

#include "platform/memory_reserve.h"

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

// What a command was doing, for the words of its message.
enum class MemoryTask {
    CopySelection,  // the clipboard is left as it was
    OpenCatalog,    // file: the catalog that was open is kept
    ImportFile,     // file: the open catalog is kept
    SaveCatalog,    // file: the file is left as it was
    ExportFile,     // file: the file is left as it was
    OpenPlaylist,   // file: the player's playlist is kept
    ImportPlaylist, // file: the open catalog is kept
    RunJob,         // a progress job stopped where it was
    SortRows,       // the rows are left in their order
    ShowGroup,      // the whole catalog is shown
    KeepChanges,    // the catalog's rows are as they were before the change
    KeepCatalog,    // not even the catalog: an empty one is open in its place
    OpenEmptied,    // file: nor the catalog that was open: an empty one is open in its place
    OpenAtStart,    // file, at the program's start: an empty catalog is open
    ShowAllFiles,   // the group is still shown
    FinishCommand,  // a command no catch of its own stopped: it stopped where it was
    FindDuplicates, // the duplicate finder's list is left as it was
    ListGroup,      // the group chosen before stays
    SearchCatalog,  // the Find window's list is left as it was
};

// Whether e is a failure to get memory (above).
bool IsOutOfMemory(const std::exception_ptr &e);
// In a catch block: true when the exception in hand is a failure to get memory, the reserve then
// given up for what follows (the command's windows closed, the message told).
bool CaughtOutOfMemory();
// The task's message, "There is not enough memory to ..." with what was kept; file for the tasks
// that name one.
QString OutOfMemoryText(MemoryTask task, const QString &file = QString());
// Tells it in a message box: the reserve is given up first (what failed may still be freeing its
// memory), and taken again after the message.
void TellOutOfMemory(MemoryTask task, const QString &file = QString(), QWidget *parent = nullptr);

// Runs command(), which returns nothing or a truth value; when it cannot get its memory, the task's
// message is told and the result is false (other exceptions pass). True when command ran to its end
// (and gave true).
template<typename Command>
bool RunWithinMemory(MemoryTask task, const QString &file, QWidget *parent, Command &&command)
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Command>>) {
            std::forward<Command>(command)();
            return true;
        } else {
            return bool(std::forward<Command>(command)());
        }
    } catch (...) {
        if (!IsOutOfMemory(std::current_exception()))
            throw;
    }
    // Told once the command's memory is freed.
    TellOutOfMemory(task, file, parent);
    return false;
}
