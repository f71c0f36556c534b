/*
 * Turns the kind of work and two counts into one sentence, by picking a text pattern from a
 * constant table and filling in the counts, and can show that sentence in a message box with just
 * an OK button.
 */
#include "catalog/cancelled_files.h"

#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/lang_format.h"
#include "platform/message_parts.h"
#include "platform/language_text.h"

#include <iterator>

namespace {

struct Pattern {
    const char *section;
    int key;
    const char *english;
};

// In the order of FilesWork.
constexpr Pattern Patterns[] = {
    {"CatalogAdd", 1, "Adding was cancelled: %d of %d files were added to the catalog, the others were not."},
    {"CancelledFiles", 1, "Writing was cancelled: %s of %s files were written, the others were not."},
    {"CancelledFiles", 2, "Renaming was cancelled: %s of %s files were renamed, the others were not."},
    {"CancelledFiles", 3, "Copying was cancelled: %s of %s files were copied, the others were not."},
    {"CancelledFiles", 4, "Moving was cancelled: %s of %s files were moved, the others were not."},
    {"CancelledFiles", 5,
     "Moving to the trash was cancelled: %s of %s files were moved to the trash and their rows removed from the "
     "catalog, the others were not."},
};
// Six patterns against Trashed (5) + 1: a kind put in before Trashed without its pattern stops the
// build. Only the number is compared, so the order has to be kept by hand.
static_assert(std::size(Patterns) == static_cast<size_t>(FilesWork::Trashed) + 1);

} // namespace

QString CancelledFilesText(FilesWork work, qint64 done, qint64 total)
{
    // The kind is the index, with no range check: Copied is 3 and picks the "CancelledFiles"
    // pattern with key 3.
    const Pattern &p = Patterns[static_cast<int>(work)];
    // The order matters: done fills the first placeholder, total the second.
    return LangFormat(LanguageText(p.section, p.key, p.english), {LangCount(done), LangCount(total)});
}

void TellCancelledFiles(QWidget *parent, FilesWork work, qint64 done, qint64 total)
{
    Dialogs::messageBox(CancelledFilesText(work, done, total), Dialogs::Icon::Information, Dialogs::Ok,
                        Dialogs::NoButton, parent, AppTitle);
}
