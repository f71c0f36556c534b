#include "formats/spreadsheet_file.h"

#include "formats/cell_save_text.h"
#include "platform/string_grid.h"
#include "platform/writable_target.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The share of the bar the rows take; the library's closing (which packs the sheet) the rest, and
// about this many times as long as the rows took (measured on 200,000 rows).
constexpr double RowsShare = 0.4;
constexpr double CloseTimePerRowsTime = 1.5;
// How often a wait for the closing looks whether to tell the progress (which lets events through
// at its own pace).
constexpr std::chrono::milliseconds CloseLook(10);

// A workbook being closed on a thread of its own; the file it writes is removed by whichever side
// comes last once the export was cancelled.
struct Closing {
    std::mutex mutex;
    std::condition_variable over;
    bool closed = false;
    bool abandoned = false;
    lxw_error result = LXW_NO_ERROR;
    int systemError = 0; // the library's texts leave out the system's reason
    QByteArray file;
};

// The closings a Cancel left running: they are waited for at the program's end.
struct LeftClosings {
    std::mutex mutex;
    std::vector<std::pair<std::shared_ptr<Closing>, std::thread>> running;
    ~LeftClosings() { waitForAll(); }
    void add(std::shared_ptr<Closing> closing, std::thread thread)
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
        running.emplace_back(std::move(closing), std::move(thread));
    }
    void waitForAll()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto &[closing, thread] : running)
            thread.join();
        running.clear();
    }
};

LeftClosings &leftClosings()
{
    static LeftClosings closings;
    return closings;
}

// Closes the workbook (written to file) on a thread of its own, telling progress meanwhile: its
// position runs with the time the closing is expected to take. The result, or false once the
// user cancelled: the closing then goes on alone and removes the file.
bool closeTelling(lxw_workbook *book, const QByteArray &file, const ProgressPart &progress, qint64 expectedMs,
                  lxw_error &result, int &systemError)
{
    auto closing = std::make_shared<Closing>();
    closing->file = file;
    std::thread thread([closing, book] {
        errno = 0;
        const lxw_error closed = workbook_close(book);
        const int error = errno;
        const std::lock_guard<std::mutex> lock(closing->mutex);
        closing->result = closed;
        closing->systemError = error;
        closing->closed = true;
        if (closing->abandoned)
            ::unlink(closing->file.constData());
        closing->over.notify_all();
    });
    QElapsedTimer clock;
    clock.start();
    std::unique_lock<std::mutex> lock(closing->mutex);
    while (!closing->over.wait_for(lock, CloseLook, [&] { return closing->closed; })) {
        lock.unlock();
        const qint64 total = std::max<qint64>(expectedMs, 1);
        const bool going = progress.at(std::min(clock.elapsed(), total * 19 / 20), total);
        lock.lock();
        if (!going && !closing->closed) {
            closing->abandoned = true;
            lock.unlock();
            leftClosings().add(std::move(closing), std::move(thread));
            return false;
        }
    }
    result = closing->result;
    systemError = closing->systemError;
    lock.unlock();
    thread.join();
    return true;
}

} // namespace

void WaitForWorkbookClosings()
{
    leftClosings().waitForAll();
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

    // A read-only target is kept, as every save keeps it.
    if (const FileResult writable = fileops::targetWritable(target); !writable)
        return writable;
    // A temporary file beside the target, renamed over it when the workbook is complete.
    const QFileInfo info(target);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return FileResult::failure(temp.errorString());
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    const QByteArray tempFolder = QFile::encodeName(info.absolutePath());

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows are written in order; memory stays flat
    options.tmpdir = const_cast<char *>(tempFolder.constData());
    lxw_workbook *book = workbook_new_opt(tempName.constData(), &options);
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
    lxw_error closed = LXW_NO_ERROR;
    int systemError = 0;
    if (!closeTelling(book, tempName, progress.part(RowsShare, 1),
                      qint64(double(rowsClock.elapsed()) * CloseTimePerRowsTime), closed, systemError)) {
        temp.setAutoRemove(false); // the closing removes it when it is over
        return ProgressPart::cancelledResult();
    }
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        QString text = QString::fromUtf8(lxw_strerror(error));
        if (closed != LXW_NO_ERROR && systemError != 0)
            text = FileResult::fromErrno(systemError).error + QStringLiteral(" (") + text + u')';
        return FileResult::failure(text);
    }
    // The export file takes the mode an existing target has, else the usual one for new files.
    const QFileDevice::Permissions mode = QFileInfo::exists(target)
                                              ? QFile::permissions(target)
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temp.fileName(), mode);
    if (std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        return FileResult::fromErrno(errno);
    temp.setAutoRemove(false);
    if (report)
        report->cutCells = cut;
    return FileResult::success();
}
