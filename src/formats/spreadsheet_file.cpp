#include "formats/spreadsheet_file.h"

#include "formats/cell_save_text.h"
#include "formats/workbook_cell_text.h"
#include "formats/workbook_package_check.h"
#include "formats/workbook_temp_files.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/message_parts.h"
#include "platform/scratch_file.h"
#include "platform/string_grid.h"
#include "platform/temp_folder.h"
#include "platform/thread_start.h"

#include <QElapsedTimer>

#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The share of the bar the rows take; the library's closing (which packs the sheet) and the check
// of the package the rest but the last bit, the copy of the package into place; the closing and the
// check take about this many times as long as the rows took (measured on 200,000 rows).
constexpr double RowsShare = 0.4;
constexpr double PackedShare = 0.98;
constexpr double CloseTimePerRowsTime = 1.5;
// How often a wait for the closing looks whether to tell the progress (which lets events through
// at its own pace).
constexpr std::chrono::milliseconds CloseLook(10);
// The package is copied into place in pieces of this size.
constexpr qint64 CopyPiece = qint64(1) << 20;
// The part of the package that holds the sheet.
const char *const SheetPart = "xl/worksheets/sheet1.xml";

// A workbook packed into its scratch file in the temporary folder on a thread of its own, the
// library's temporary files beside it. Once the export was cancelled the packing goes on alone and
// lets go of its files the moment it is over.
struct Packing {
    explicit Packing(const QString &folder)
        : folder(folder)
        , package(std::make_unique<ScratchFile>(folder))
        , files(folder)
    {
    }
    const QString folder;
    std::unique_ptr<ScratchFile> package;
    WorkbookTempFiles files;
    int rowsFile = -1; // the number of the library's file of the sheet's rows
    std::mutex mutex;
    std::condition_variable over;
    bool closed = false;
    bool abandoned = false; // the export was cancelled: nobody waits for the package
    FileResult result;
    std::exception_ptr failure; // what the reading back threw (no memory for it)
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
        try {
            running.emplace_back(std::move(packing), std::move(thread));
        } catch (const std::exception &) {
            // No memory to keep it for later: the packing is waited for now (a thread dropped unjoined
            // would end the program).
            if (thread.joinable())
                thread.join();
        }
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

std::atomic<qint64> zip64From {0}; // 0: WorkbookZip64From

// What a packing came to: the first failure of the library's temporary files, the library's own
// failure (with the system's reason, one of the temporary folder, which holds the package), or else
// the package read back whole.
FileResult packedResult(const Packing &packing, lxw_error closed, int error)
{
    const ScratchStreams &files = packing.files.streams();
    if (const FileResult failed = files.failure(); !failed)
        return failed;
    if (closed != LXW_NO_ERROR) {
        if (error != 0
            && (closed == LXW_ERROR_ZIP_FILE_OPERATION || closed == LXW_ERROR_CREATING_XLSX_FILE
                || closed == LXW_ERROR_CREATING_TMPFILE))
            return TempFolderFailure(packing.folder, error);
        return FileResult::failure(QString::fromUtf8(lxw_strerror(closed)));
    }
    const FileResult checked = CheckWorkbookPackage(packing.package->name(), QLatin1String(SheetPart),
                                                    files.size(packing.rowsFile));
    if (checked)
        return checked;
    if (!fileops::fullDiskReason(packing.folder).isEmpty())
        return TempFolderFailure(packing.folder, ENOSPC);
    return FileResult::failure(QStringLiteral("The workbook packed in the temporary folder \"%1\" came out damaged: %2")
                                   .arg(packing.folder, checked.error));
}

// Closes the workbook (packed into packing's scratch file) and reads the package back on a thread
// of its own, telling progress meanwhile: its position runs with the time this is expected to take.
// True once it is over (its result in packing), false once the user cancelled: the closing then goes
// on alone, and its files go the moment it is over.
bool closeTelling(lxw_workbook *book, const std::shared_ptr<Packing> &packing, const ProgressPart &progress,
                  qint64 expectedMs)
{
    const auto pack = [packing, book] {
        packings().passHold();
        lxw_error closed;
        int error;
        {
            const WorkbookTempFiles::Scope scope(packing->files);
            errno = 0;
            closed = workbook_close(book);
            error = errno;
        }
        // What the library leaves open (its file of the sheet's rows, and more on a failure) goes now.
        packing->files.streams().closeAll();
        bool abandoned;
        {
            const std::lock_guard<std::mutex> lock(packing->mutex);
            abandoned = packing->abandoned;
        }
        FileResult result = ProgressPart::cancelledResult();
        std::exception_ptr failure;
        try {
            if (!abandoned)
                result = packedResult(*packing, closed, error);
        } catch (...) {
            failure = std::current_exception();
            result = FileResult::failure(QString());
        }
        const std::lock_guard<std::mutex> lock(packing->mutex);
        packing->result = result;
        packing->failure = failure;
        packing->closed = true;
        if (packing->abandoned)
            packing->package.reset();
        packing->over.notify_all();
    };
    // A thread that cannot be started (no memory for its stack): the workbook is closed here.
    std::thread thread;
    try {
        thread = StartThread(pack);
    } catch (const std::system_error &) {
        pack();
    }
    QElapsedTimer clock;
    clock.start();
    std::unique_lock<std::mutex> lock(packing->mutex);
    while (!packing->over.wait_for(lock, CloseLook, [&] { return packing->closed; })) {
        lock.unlock();
        const qint64 total = std::max<qint64>(expectedMs, 1);
        const bool going = progress.at(std::min(clock.elapsed(), total * 19 / 20), total);
        lock.lock();
        if (!going && !packing->closed) {
            packing->abandoned = true;
            lock.unlock();
            packings().add(packing, std::move(thread));
            return false;
        }
    }
    lock.unlock();
    if (thread.joinable())
        thread.join();
    if (packing->failure)
        std::rethrow_exception(packing->failure);
    return true;
}

// A workbook given up before it was packed: the library frees it without writing it, and its
// temporary files go.
void dropUnpacked(lxw_workbook *book, Packing &packing)
{
    lxw_workbook_free(book);
    packing.files.streams().closeAll();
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

// A catalog of more items than a sheet holds below its header row, counted as the status bar
// counts them, refused.
QString tooManyItemsMessage(qint64 items)
{
    return QStringLiteral("The catalog holds %1 items; a spreadsheet holds at most %2 items below its header row.")
        .arg(LangCount(items), LangCount(SpreadsheetMaxRows - 1));
}

} // namespace

QString SpreadsheetCutCellsMessage(const SpreadsheetSaveReport &report)
{
    if (report.cutCells == 0)
        return QString();
    // A column is named by its header text, a long one by its beginning.
    constexpr qsizetype LongestName = 40;
    QStringList columns;
    for (const SpreadsheetSaveReport::CutColumn &c : report.cutColumns) {
        QString name = c.name.simplified();
        if (name.size() > LongestName)
            name = name.left(LongestName - 1) + QChar(0x2026);
        if (name.isEmpty())
            name = QStringLiteral("?");
        columns << QStringLiteral("%1 (%2)").arg(name, LangCount(c.cells));
    }
    if (report.cutCells == 1)
        return LangFormat(LanguageText("DataExport", 5,
                                       "The workbook \"%s\" is written, but one cell in it was cut to the %s "
                                       "characters a cell of a sheet holds: %s."),
                          {report.path, LangCount(SpreadsheetMaxCellText), columns.join(QStringLiteral(", "))});
    return LangFormat(LanguageText("DataExport", 4,
                                   "The workbook \"%s\" is written, but %s cells in it were cut to the %s characters "
                                   "a cell of a sheet holds: %s."),
                      {report.path, LangCount(report.cutCells), LangCount(SpreadsheetMaxCellText),
                       columns.join(QStringLiteral(", "))});
}

QString SpreadsheetTooManyRowsRefusal(qint64 rows)
{
    return rows > SpreadsheetMaxRows ? tooManyItemsMessage(rows - 1) : QString();
}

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

void SetWorkbookZip64From(qint64 rowsBytes)
{
    zip64From = std::max<qint64>(rowsBytes, 0);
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
        report->cutColumns.clear();
    }
    const QVector<int> columns = SavedColumns(grid);
    if (const QString refused = SpreadsheetTooManyRowsRefusal(grid.rowCount()); !refused.isEmpty())
        return FileResult::failure(refused);
    if (columns.size() > SpreadsheetMaxCols)
        return FileResult::failure(QStringLiteral("Too many columns for a spreadsheet."));

    // The whole-file write of every export: a read-only or irregular target is refused here, and
    // the target stays as it was until the commit.
    fileops::SaveStream out(target);
    if (!out.result())
        return out.result();
    // The library writes its package, and its own temporary files, in the temporary folder, outside
    // the user's folder and under no name: a kill leaves nothing behind. A folder that cannot be used
    // is named with the reason.
    const TempFolder temp = UsableTempFolder();
    if (!temp.result)
        return temp.result;
    const auto packing = std::make_shared<Packing>(temp.path);
    if (!packing->package->result())
        return packing->package->result();
    ScratchStreams &files = packing->files.streams();

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows are written in order; memory stays flat
    options.tmpdir = packing->files.tmpdir();
    lxw_workbook *book = workbook_new_opt(packing->package->name().constData(), &options);
    if (!book)
        return FileResult::failure(QStringLiteral("Cannot create the workbook."));
    lxw_worksheet *sheet;
    {
        const WorkbookTempFiles::Scope scope(packing->files);
        sheet = workbook_add_worksheet(book, nullptr);
    }
    if (sheet)
        packing->rowsFile = files.indexOf(sheet->optimize_tmpfile);
    if (packing->rowsFile < 0) {
        dropUnpacked(book, *packing);
        return files.failed() ? files.failure() : FileResult::failure(QStringLiteral("Cannot create the workbook."));
    }
    std::vector<int> cut(size_t(columns.size()), 0); // by column of the sheet
    lxw_error error = LXW_NO_ERROR;
    const ProgressPart rowsPart = progress.part(0, RowsShare);
    QElapsedTimer rowsClock;
    rowsClock.start();
    QByteArray utf8;
    for (int r = 0; r < grid.rowCount(); ++r) {
        try {
            for (int i = 0; i < columns.size() && error == LXW_NO_ERROR; ++i) {
                QString text = CellSaveText(grid, columns[i], r);
                text.remove(QLatin1Char('\r'));
                if (text.isEmpty())
                    continue;
                if (WorkbookCellUtf8(text, utf8))
                    ++cut[size_t(i)];
                error = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(i), utf8.constData(), nullptr);
            }
        } catch (...) {
            // No memory for a cell's text: the workbook is given up unpacked.
            dropUnpacked(book, *packing);
            throw;
        }
        // A failed cell, or a temporary folder that ran out of room: nothing is packed.
        if (error != LXW_NO_ERROR || files.failed()) {
            dropUnpacked(book, *packing);
            return files.failed() ? files.failure() : FileResult::failure(QString::fromUtf8(lxw_strerror(error)));
        }
        if (!rowsPart.at(r + 1, grid.rowCount())) {
            dropUnpacked(book, *packing);
            return ProgressPart::cancelledResult();
        }
    }
    // The sheet is the part that may reach 4 GiB: its rows but the last one, which the library keeps
    // until it closes the workbook (a few MiB at most), and its head and end (a kilobyte).
    const qint64 from = zip64From.load();
    std::fflush(sheet->optimize_tmpfile); // what its stream holds counts too
    if (files.size(packing->rowsFile) >= (from > 0 ? from : WorkbookZip64From))
        book->options.use_zip64 = LXW_TRUE;
    if (!closeTelling(book, packing, progress.part(RowsShare, PackedShare),
                      qint64(double(rowsClock.elapsed()) * CloseTimePerRowsTime)))
        return ProgressPart::cancelledResult();
    if (!packing->result)
        return packing->result;
    if (const FileResult copied = copyPackage(*packing->package, out, progress.part(PackedShare, 1)); !copied)
        return copied;
    if (const FileResult committed = out.commit(); !committed)
        return committed;
    if (report) {
        for (int i = 0; i < columns.size(); ++i) {
            if (cut[size_t(i)] == 0)
                continue;
            report->cutCells += cut[size_t(i)];
            report->cutColumns.append({CellSaveText(grid, columns[i], 0), cut[size_t(i)]});
        }
    }
    return FileResult::success();
}
