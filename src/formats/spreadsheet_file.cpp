#include "formats/spreadsheet_file.h"

#include "formats/cell_save_text.h"
#include "platform/string_grid.h"
#include "platform/writable_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

QString SpreadsheetFileName(const QString &path)
{
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return path;
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return path + QLatin1Char('x');
    return path + QStringLiteral(".xlsx");
}

FileResult SaveToXLS(const StringGrid &grid, const QString &path, SpreadsheetSaveReport *report)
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
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int systemError = errno; // the library's texts leave out the system's reason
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
