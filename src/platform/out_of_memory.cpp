#include "platform/out_of_memory.h"

#include "platform/dialogs.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

bool IsOutOfMemory(const std::exception_ptr &e)
{
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
        return true;
    } catch (const std::length_error &) {
        return true;
    } catch (const std::system_error &error) {
        // A thread that could not be started (its stack is memory too).
        return error.code() == std::errc::resource_unavailable_try_again
               || error.code() == std::errc::not_enough_memory;
    } catch (...) {
        return false;
    }
}

bool CaughtOutOfMemory()
{
    if (!IsOutOfMemory(std::current_exception()))
        return false;
    GiveUpMemoryReserve();
    return true;
}

QString OutOfMemoryText(MemoryTask task, const QString &file)
{
    switch (task) {
    case MemoryTask::CopySelection:
        return LanguageText("OutOfMemory", 1,
                            "There is not enough memory to copy the selection. The clipboard is left as it was.");
    case MemoryTask::OpenCatalog:
        return LangFormat(LanguageText("OutOfMemory", 2,
                                       "There is not enough memory to open the catalog \"%s\". The catalog that was "
                                       "open is kept."),
                          {file});
    case MemoryTask::ImportFile:
        return LangFormat(
            LanguageText("OutOfMemory", 3, "There is not enough memory to import \"%s\". The open catalog is kept."),
            {file});
    case MemoryTask::SaveCatalog:
        return LangFormat(LanguageText("OutOfMemory", 4,
                                       "There is not enough memory to save the catalog \"%s\". The file is left as it "
                                       "was."),
                          {file});
    case MemoryTask::ExportFile:
        return LangFormat(LanguageText("OutOfMemory", 5,
                                       "There is not enough memory to export to \"%s\". The file is left as it was."),
                          {file});
    case MemoryTask::OpenPlaylist:
        return LangFormat(LanguageText("OutOfMemory", 6,
                                       "There is not enough memory to open the playlist \"%s\". The playlist that was "
                                       "open is kept."),
                          {file});
    case MemoryTask::ImportPlaylist:
        return LangFormat(LanguageText("OutOfMemory", 7,
                                       "There is not enough memory to import the playlist \"%s\". The open catalog is "
                                       "kept."),
                          {file});
    case MemoryTask::RunJob:
        return LanguageText("OutOfMemory", 8, "There is not enough memory to go on: the work was stopped.");
    case MemoryTask::SortRows:
        return LanguageText("OutOfMemory", 9,
                            "There is not enough memory to sort the rows. They are left in their order.");
    case MemoryTask::ShowGroup:
        return LanguageText("OutOfMemory", 10,
                            "There is not enough memory to show the group. The whole catalog is shown.");
    case MemoryTask::KeepChanges:
        return LanguageText("OutOfMemory", 21,
                            "There is not enough memory to keep the change to the catalog's rows. The catalog is as "
                            "it was before it.");
    case MemoryTask::KeepCatalog:
        return LanguageText("OutOfMemory", 22,
                            "There is not enough memory to keep the catalog. An empty catalog is open in its place.");
    case MemoryTask::OpenEmptied:
        return LangFormat(LanguageText("OutOfMemory", 23,
                                       "There is not enough memory to open the catalog \"%s\", nor to keep the "
                                       "catalog that was open. An empty catalog is open in its place."),
                          {file});
    case MemoryTask::OpenAtStart:
        return LangFormat(LanguageText("OutOfMemory", 24,
                                       "There is not enough memory to open the catalog \"%s\". An empty catalog is "
                                       "open."),
                          {file});
    case MemoryTask::ShowAllFiles:
        return LanguageText("OutOfMemory", 25,
                            "There is not enough memory to show every row. The group is still shown.");
    case MemoryTask::FinishCommand:
        return LanguageText("OutOfMemory", 11,
                            "There is not enough memory to finish the command. It was stopped where it was; "
                            "what it had done may be incomplete.");
    case MemoryTask::FindDuplicates:
        return LanguageText("OutOfMemory", 12,
                            "There is not enough memory to find the duplicates. The list is left as it was.");
    case MemoryTask::ListGroup:
        return LanguageText("OutOfMemory", 13,
                            "There is not enough memory to list the values of the group. The group chosen before "
                            "is shown.");
    case MemoryTask::SearchCatalog:
        return LanguageText("OutOfMemory", 14,
                            "There is not enough memory to search the catalog. The list of what was found is left "
                            "as it was.");
    }
    return QString();
}

void TellOutOfMemory(MemoryTask task, const QString &file, QWidget *parent)
{
    GiveUpMemoryReserve();
    Dialogs::messageBox(OutOfMemoryText(task, file), Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, parent);
    KeepMemoryReserve();
}
