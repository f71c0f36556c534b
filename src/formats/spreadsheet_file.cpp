#include "formats/spreadsheet_file.h"

#include "formats/cell_save_text.h"
#include "platform/scratch_file.h"
#include "platform/string_grid.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The share of the bar the rows take; the library's closing (which packs the sheet) the rest but
// the last bit, the copy of the package into place; the closing takes about this many times as long
// as the rows took (measured on 200,000 rows).
constexpr double RowsShare = 0.4;
constexpr double PackedShare = 0.98;
constexpr double CloseTimePerRowsTime = 1.5;
// How often a wait for the closing looks whether to tell the progress (which lets events through
// at its own pace).
constexpr std::chrono::milliseconds CloseLook(10);
// The package is copied into place in pieces of this size.
constexpr qint64 CopyPiece = qint64(1) << 20;

// A workbook packed into its scratch file on a thread of its own. Once the export was cancelled the
// packing goes on alone; the scratch file, which has no name, goes with whichever side comes last.
struct Packing {
    ScratchFile package;
    std::mutex mutex;
    std::condition_variable over;
    bool closed = false;
    lxw_error result = LXW_NO_ERROR;
    int systemError = 0; // the library's texts leave out the system's reason
};

// The packings a Cancel left running, waited for at the program's end, and the hold that tests put
// on packings before they begin.
struct Packings {
    std::mutex mutex;
    std::vector<std::pair<std::shared_ptr<Packing>, std::thread>> running;

    std::mutex holdMutex;
    std::condition_variable holdChanged;
    bool held = false;
    int waiting = 0;

    ~Packings()
    {
        hold(false);
        waitForAll();
    }
    void add(std::shared_ptr<Packing> packing, std::thread thread)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Those over are joined at once.
        for (auto it = running.begin(); it != running.end();) {
            bool closed;
            {
                const std::lock_guard<std::mutex> stateLock(it->first->mutex);
                closed = it->first->closed;
            }
            if (closed) {
                it->second.join();
                it = running.erase(it);
            } else {
                ++it;
            }
        }
        running.emplace_back(std::move(packing), std::move(thread));
    }
    void waitForAll()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto &[packing, thread] : running)
            thread.join();
        running.clear();
    }
    void hold(bool on)
    {
        const std::lock_guard<std::mutex> lock(holdMutex);
        held = on;
        holdChanged.notify_all();
    }
    // Where a packing begins: it waits while the hold is on.
    void passHold()
    {
        std::unique_lock<std::mutex> lock(holdMutex);
        ++waiting;
        holdChanged.wait(lock, [this] { return !held; });
        --waiting;
    }
    int waitingAtHold()
    {
        const std::lock_guard<std::mutex> lock(holdMutex);
        return waiting;
    }
};

Packings &packings()
{
    static Packings all;
    return all;
}

// Closes the workbook (packed into packing's scratch file) on a thread of its own, telling progress
// meanwhile: its position runs with the time the closing is expected to take. True once the closing
// is over (its result in packing), false once the user cancelled: the closing then goes on alone.
bool closeTelling(lxw_workbook *book, const std::shared_ptr<Packing> &packing, const ProgressPart &progress,
                  qint64 expectedMs)
{
    std::thread thread([packing, book] {
        packings().passHold();
        errno = 0;
        const lxw_error closed = workbook_close(book);
        const int error = errno;
        const std::lock_guard<std::mutex> lock(packing->mutex);
        packing->result = closed;
        packing->systemError = error;
        packing->closed = true;
        packing->over.notify_all();
    });
    QElapsedTimer clock;
    clock.start();
    std::unique_lock<std::mutex> lock(packing->mutex);
    while (!packing->over.wait_for(lock, CloseLook, [&] { return packing->closed; })) {
        lock.unlock();
        const qint64 total = std::max<qint64>(expectedMs, 1);
        const bool going = progress.at(std::min(clock.elapsed(), total * 19 / 20), total);
        lock.lock();
        if (!going && !packing->closed) {
            lock.unlock();
            packings().add(packing, std::move(thread));
            return false;
        }
    }
    lock.unlock();
    thread.join();
    return true;
}

// Copies the packed workbook into out, telling progress (its Cancel gives
// ProgressPart::cancelledResult()).
FileResult copyPackage(const ScratchFile &package, fileops::SaveStream &out, const ProgressPart &progress)
{
    const qint64 size = package.size();
    for (qint64 offset = 0;;) {
        const qsizetype before = out.buffer().size();
        if (const FileResult got = package.readAt(offset, CopyPiece, &out.buffer()); !got)
            return got;
        const qint64 read = out.buffer().size() - before;
        if (read == 0)
            return FileResult::success();
        offset += read;
        out.pieceDone();
        if (!progress.at(offset, size))
            return ProgressPart::cancelledResult();
    }
}

} // namespace

void WaitForWorkbookClosings()
{
    packings().waitForAll();
}

void HoldWorkbookPackings(bool hold)
{
    packings().hold(hold);
}

int WorkbookPackingsHeld()
{
    return packings().waitingAtHold();
}

QString SpreadsheetFileName(const QString &path)
{
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return path;
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return path + QLatin1Char('x');
    return path + QStringLiteral(".xlsx");
}

FileResult SaveToXLS(const StringGrid &grid, const QString &path, SpreadsheetSaveReport *report,
                     const ProgressPart &progress)
{
    const QString target = SpreadsheetFileName(path);
    if (report) {
        report->path = target;
        report->cutCells = 0;
    }
    const QVector<int> columns = SavedColumns(grid);
    if (grid.rowCount() > SpreadsheetMaxRows)
        return FileResult::failure(
            QStringLiteral("The catalog has %1 rows; a spreadsheet holds at most 1,048,576.").arg(grid.rowCount()));
    if (columns.size() > SpreadsheetMaxCols)
        return FileResult::failure(QStringLiteral("Too many columns for a spreadsheet."));

    // The whole-file write of every export: a read-only or irregular target is refused here, and
    // the target stays as it was until the commit.
    fileops::SaveStream out(target);
    if (!out.result())
        return out.result();
    // The library writes its package, and its own temporary files, outside the user's folder and
    // under no name: a kill leaves nothing behind.
    const auto packing = std::make_shared<Packing>();
    if (!packing->package.result())
        return packing->package.result();
    const QByteArray tempFolder = QFile::encodeName(QDir::tempPath());

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows are written in order; memory stays flat
    options.tmpdir = const_cast<char *>(tempFolder.constData());
    lxw_workbook *book = workbook_new_opt(packing->package.name().constData(), &options);
    if (!book)
        return FileResult::failure(QStringLiteral("Cannot create the workbook."));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    int cut = 0;
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    const ProgressPart rowsPart = progress.part(0, RowsShare);
    QElapsedTimer rowsClock;
    rowsClock.start();
    for (int r = 0; r < grid.rowCount() && error == LXW_NO_ERROR; ++r) {
        for (int i = 0; i < columns.size() && error == LXW_NO_ERROR; ++i) {
            QString text = CellSaveText(grid, columns[i], r);
            text.remove(QLatin1Char('\r'));
            if (text.isEmpty())
                continue;
            if (text.size() > SpreadsheetMaxCellText) {
                text.truncate(SpreadsheetMaxCellText);
                if (text.back().isHighSurrogate())
                    text.chop(1);
                ++cut;
            }
            error = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(i), text.toUtf8().constData(), nullptr);
        }
        if (!rowsPart.at(r + 1, grid.rowCount())) {
            // Nothing is packed: the workbook goes without its file being written. The library
            // leaves the temporary file of a sheet's rows open when it is not closed.
            if (sheet->optimize_tmpfile) {
                std::fclose(sheet->optimize_tmpfile);
                sheet->optimize_tmpfile = nullptr;
            }
            lxw_workbook_free(book);
            return ProgressPart::cancelledResult();
        }
    }
    if (!closeTelling(book, packing, progress.part(RowsShare, PackedShare),
                      qint64(double(rowsClock.elapsed()) * CloseTimePerRowsTime)))
        return ProgressPart::cancelledResult();
    const lxw_error closed = packing->result;
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        QString text = QString::fromUtf8(lxw_strerror(error));
        if (closed != LXW_NO_ERROR && packing->systemError != 0)
            text = FileResult::fromErrno(packing->systemError).error + QStringLiteral(" (") + text + u')';
        return FileResult::failure(text);
    }
    if (const FileResult copied = copyPackage(packing->package, out, progress.part(PackedShare, 1)); !copied)
        return copied;
    if (const FileResult committed = out.commit(); !committed)
        return committed;
    if (report)
        report->cutCells = cut;
    return FileResult::success();
}
