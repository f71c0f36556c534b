/*
 * Checks the wording and digit grouping of the cancel and stop messages by running one table of
 * calls under three default locales. Each entry pairs a call with its two expected texts, and the
 * single test changes the process-wide QLocale default before making the call.
 */
#include "catalog/cancelled_files.h"
#include "catalog/new_catalog_scan.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

// What a job says after Cancel, and the New Catalog scan after Stop, write their counts with the
// locale's digit grouping, as the import limits' refusals do; the C locale writes them as English.

namespace {

struct Case {
    // A callable, not a finished string: the table is built before the test sets a locale, and the
    // text must be formatted after.
    std::function<QString()> text;
    const char *english;
    // Only the grouping mark differs from the English text, 17.523 for 17,523; the words stay
    // English.
    const char *german;
};

const Case cases[] = {
    {[] { return CancelledFilesText(FilesWork::Added, 3551, 17523); },
     "Adding was cancelled: 3,551 of 17,523 files were added to the catalog, the others were not.",
     "Adding was cancelled: 3.551 of 17.523 files were added to the catalog, the others were not."},
    {[] { return CancelledFilesText(FilesWork::Written, 366, 2000); },
     "Writing was cancelled: 366 of 2,000 files were written, the others were not.",
     "Writing was cancelled: 366 of 2.000 files were written, the others were not."},
    {[] { return CancelledFilesText(FilesWork::Renamed, 0, 1000); },
     "Renaming was cancelled: 0 of 1,000 files were renamed, the others were not.",
     "Renaming was cancelled: 0 of 1.000 files were renamed, the others were not."},
    {[] { return CancelledFilesText(FilesWork::Copied, 1234, 5678); },
     "Copying was cancelled: 1,234 of 5,678 files were copied, the others were not.",
     "Copying was cancelled: 1.234 of 5.678 files were copied, the others were not."},
    {[] { return CancelledFilesText(FilesWork::Moved, 12, 1000000); },
     "Moving was cancelled: 12 of 1,000,000 files were moved, the others were not.",
     "Moving was cancelled: 12 of 1.000.000 files were moved, the others were not."},
    {[] { return ScanStoppedText(3551, 17523); }, "Stopped: Got Tags from 3,551 of 17,523 Files",
     "Stopped: Got Tags from 3.551 of 17.523 Files"},
    {[] { return ScanGotTagsText(17523); }, "Got Tags from 17,523 Files", "Got Tags from 17.523 Files"},
};

} // namespace

TEST(CancelledFiles, CountsCarryTheLocalesDigitGrouping)
{
    const QLocale saved;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.english);
        // QLocale::c() omits group separators by default, so 3551 becoming 3,551 there takes more
        // than the locale's own settings.
        for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            QLocale::setDefault(locale);
            EXPECT_EQ(c.text(), QString::fromUtf8(c.english));
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(c.text(), QString::fromUtf8(c.german));
    }
    // Without this, later tests in the process would format numbers as German; EXPECT_EQ does not
    // return on a mismatch, so a failed case still gets here.
    QLocale::setDefault(saved);
}
