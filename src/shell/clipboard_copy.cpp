#include "shell/clipboard_copy.h"

#include "platform/language_text.h"
#include "platform/out_of_memory.h"
#include "platform/pump_clock.h"
#include "platform/string_grid.h"
#include "platform/work_aside.h"
#include "document/catalog_busy_scope.h"
#include "shell/import_progress.h"

#include <QApplication>
#include <QClipboard>

#include <vector>

ClipboardCopyPace clipboardCopyPace = {4096, PumpGapMs, StringGrid::CharsPerPiece};

namespace {

// Makes the text into whole; false when cancelled.
bool makeText(GridClipboardText &text, QString &whole)
{
    const int rows = text.rows();
    const ClipboardCopyPace pace = clipboardCopyPace;
    if (rows <= pace.pieceRows && text.cellChars(rows) < pace.longChars) {
        whole = text.whole();
        return true;
    }
    const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
    ImportProgress progress(LanguageText("CatalogGrid", 1, "Copying the selected cells..."));
    progress.begin(QString(), true);
    PumpClock clock(PumpClock::First::AfterGap, pace.gapMs);
    // The first pass reads the cells, the second copies them: about as long each.
    const auto going = [&](int done) { return !clock.pumpDue() || progress.step(int(qint64(done) * 50 / rows)); };
    int done = 0;
    std::vector<qsizetype> pieceChars; // each piece's share of the text
    for (bool last = false; !last; done += pace.pieceRows) {
        const qsizetype before = text.length();
        last = text.measure(pace.pieceRows);
        pieceChars.push_back(text.length() - before);
        if (!going(done))
            return false;
    }
    size_t piece = 0;
    for (bool last = false; !last; done += pace.pieceRows, ++piece) {
        // A piece of long cells is written on a thread of its own while the events go through.
        const auto write = [&] { last = text.write(pace.pieceRows); };
        if (pieceChars[piece] < pace.longChars)
            write();
        else
            WorkAside(write, [&] { going(done); });
        if (!going(done))
            return false;
    }
    whole = text.take();
    return true;
}

} // namespace

bool CopyToClipboard(GridClipboardText &text)
{
    if (text.rows() == 0)
        return false;
    QString whole;
    // Cancelled, or no memory for the text (told): the clipboard as it was.
    if (!RunWithinMemory(MemoryTask::CopySelection, QString(), nullptr, [&] { return makeText(text, whole); }))
        return false;
    // The text of empty cells empties the clipboard: a Paste after it brings back nothing older.
    QApplication::clipboard()->setText(whole);
    return true;
}
