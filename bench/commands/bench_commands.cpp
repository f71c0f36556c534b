// The main window's commands that work on every row, or on a selection of every row, of the
// catalog's largest size (4,999,999 generated rows, BuildBenchCatalog, as a saved catalog), given
// as a user gives them: Select All and the selection statistics, Copy, the search footer's Find
// next and its auto search, Find, the colour highlighting, the Catalog Explorer page, each kind of
// the groups panel (the kind, the value search, its first value, all its values, All Files again), File > Export of the
// selection (CSV), File > Create New Catalog over it (a scan of an empty folder), a click on a column header and the
// click that sorts back, Remove Items of every row but the last and File > Open of the catalog saved over itself. The
// commands run in groups, each group in a fresh child process that makes the program's windows as at start-up and the
// catalog, then gives its commands one after the other from the event loop; each line: the time until the window has
// painted, the longest pause of the event loop (how late a 5 ms timer fires) inside a modal window (a progress window)
// and outside one, and the peak memory growth over what the process held before the command.
//
//   bench_commands [folder [group[,group...] [rows]]]   (default: a temporary folder, every group,
//                                                        4,999,999 rows)
//   bench_commands --run GROUP[,GROUP...] FOLDER ROWS   (one child; the groups one after the other)
//
// Groups: select, find, views, groups1, groups2, folders (the groups panel's Folders kind alone; artists: its
// Artists kind alone),
// export, new, sort, remove, open; openafter (given by name only: a sort, a group value, All Files,
// Remove Items and Copy of 1,000 rows, then the open over itself, two rounds); bigvalues (given by name
// only: three artists of a third of the rows each, each value and All Files after it); bigcancel (given
// by name only: the first of those values, Cancel pressed once offered, twice, then the value and All
// Files). With
// QUAVREL_BENCH_GAPS set, a child also prints every pause of more than 20 ms on stderr.
// Given by name only: save2 (Save As and Save of the changed catalog), refresh and refreshrm
// (Update Catalog of the whole catalog, whose files are missing, the removal question answered No
// and Yes), tags (Refresh Changed Tags of all rows), copymove (the Copy / Move window of all rows
// and its Copy), delete (Delete File of all rows answered No, File Properties, Delete File
// answered Yes).
// Also given by name only: files (Create New Catalog of the audio files in FOLDER/files, the tag editor
// filled with every row, Save Tags of every row, Tag to File Name's Preview of every row) and preview
// (Tag to File Name's Preview of every row of the generated catalog, nothing renamed). With
// QUAVREL_BENCH_IDLE_MS set, every command comes after a user's pause of that long (IdleAsAUser); with
// QUAVREL_BENCH_CATALOG (a catalog file of ROWS rows) the child opens that file in place of generating
// its catalog.
// Given by name only as well: outofmemory (under `ulimit -v`: Copy of every row and File > Open over
// itself, each told that there is not enough memory, then Copy of 1,000 rows); savecsv (the
// generated catalog saved as FOLDER/catalog.csv); walk-csv, walk-dup, walk-group, walk-find,
// walk-tagname (under `ulimit -v`: the CSV import of FOLDER/catalog.csv, the Duplicates Finder's
// Find by Title, the groups panel's Artists, Find of "a", Tag to File Name opened with every row;
// what became of it: told, completed, or the child's end by a signal; bench/oomwalk.sh steps the
// limit).
// Also given by name only: exports2 (File > Export of the selection as HTML, M3U, PLS, WPL), exports3
// (TXT, XML, the binary grid and the workbook: refused over their row limits, and their longest),
// everyexport (every format of every row once: CSV, HTML, XML, TXT, XLSX, BIN of a selection of the
// first 65,534 rows, M3U, PLS, WPL),
// pictures (the picture exports of the view and Export to clipboard with every row selected, Print
// Options and its preview, Print cancelled at the print dialog) and print (the same, then Print of
// every row to a PDF file; printcancel: its Cancel pressed after 20 s).

#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/preview_digest.h"
#include "common/loop_pause_watch.h"

#include "catalog/new_catalog_window.h"
#include "catalog/refresh_window.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "nametools/copy_move_window.h"
#include "catalog/progress_window.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "formats/catalog_columns.h"
#include "platform/grid_search_footer.h"
#include "platform/scripted_dialogs.h"
#include "platform/status_bar_panels.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#if __has_include("platform/text_list_box.h") // the value list of the commits before it is a QListWidget
#include "platform/text_list_box.h"
#endif
#include "formats/csv_file.h"
#include "formats/grid_binary_file.h"
#include "formats/spreadsheet_file.h"
#include "shell/catalog_print.h"
#include "shell/grid_picture_export.h"
#include "shell/import_catalog_file.h"
#include "shell/import_export_menus.h"
#include "shell/main_window.h"
#include "views/color_highlighting_window.h"
#include "views/export_run.h"
#include "views/export_window.h"
#include "views/duplicate_finder_window.h"
#include "views/find_search.h"
#include "views/find_window.h"
#include "views/group_values.h"
#include "views/groups_panel.h"
#include "nametools/filename_to_tag_window.h"
#include "nametools/tag_to_filename_window.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "tageditor/tag_editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

int g_rows = 0;

// Runs one command under the watch and prints its line; what the command left is checked by ok
// (a failure says so on stderr).
void measure(const char *name, const std::function<void()> &command, const std::function<bool()> &ok = {})
{
    IdleAsAUser();
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    LoopPauseWatch watch;
    RunWatched(watch, command);
    std::printf("%-34s %9.0f %12.1f %12.1f %9.0f\n", name, watch.elapsedMs(), watch.longestInsideMs(),
                watch.longestOutsideMs(), (ProcStatusKb("VmHWM:") - before) / 1024.0);
    std::fflush(stdout);
    if (ok && !ok())
        std::fprintf(stderr, "%s: not what was due\n", name);
}

StringGrid &catalog()
{
    return TheCatalog()->sg();
}

int dataRows()
{
    return catalog().rowCount() - 1;
}

void selectRows(int top, int bottom)
{
    frmMain->sg->selectRect(QRect(QPoint(0, top), QPoint(catalog().colCount() - 1, bottom)));
}

bool wholeSelection()
{
    const QRect sel = frmMain->sg->selectionRect();
    return sel.top() <= 1 && sel.bottom() == dataRows();
}

// Lets the events through until status panel 1 shows the selection's sums (they may be made
// between events).
void waitForStatistics()
{
    QElapsedTimer clock;
    clock.start();
    while (!frmMain->AdvStatusBar->panelText(1).contains(QStringLiteral("MB")) && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void runSelect()
{
    measure(
        "Select All, its statistics shown",
        [] {
            frmMain->mSelAll->trigger();
            waitForStatistics();
        },
        wholeSelection);
    measure("the window repainted, all selected", [] { frmMain->repaint(); });
    measure(
        "Copy (all rows)", [] { frmMain->mCopy->trigger(); },
        [] { return QApplication::clipboard()->text().size() > g_rows; });
    QApplication::clipboard()->clear();
    selectRows(1, 1);
    QCoreApplication::processEvents();
    measure(
        "selection statistics (shift-click)",
        [] {
            selectRows(1, g_rows);
            waitForStatistics();
        },
        wholeSelection);
}

void runFind()
{
    GridSearchFooter *footer = frmMain->sg->searchFooter();
    footer->setAutoSearch(false);
    footer->edSearch->setText(QStringLiteral("zqzq"));
    frmMain->sg->setCurrentGridCell(0, 1);
    measure(
        "footer Find next (no match)", [footer] { footer->findNext(); }, [footer] { return footer->noMatch(); });
    measure(
        "footer auto search (no match)", [footer] { footer->findFromTop(); }, [footer] { return footer->noMatch(); });
    footer->edSearch->clear();
    TfrmFind::OpenFind();
    frmFind->ComboBox->setEditText(QStringLiteral("zqzq"));
    QCoreApplication::processEvents();
    measure("Find (no match)", [] { frmFind->btnFindClick(); });
    frmFind->ComboBox->setEditText(QStringLiteral("golden"));
    measure("Find (\"golden\")", [] { frmFind->btnFindClick(); });
    frmFind->hide();
}

void runViews()
{
    frmFilter->cbColor->setChecked(true);
    measure("Color Highlighting on", [] { frmFilter->cbColorClick(); });
    frmFilter->cbColor->setChecked(false);
    measure("Color Highlighting off", [] { frmFilter->cbColorClick(); });
    measure("Catalog Explorer page", [] { frmMain->mCatExplorer->trigger(); });
    measure("String Grid Browser page", [] { frmMain->mGridBrowser->trigger(); });
}

// The groups panel, shown; null (said on stderr) when the window has none.
GroupsPanel *shownGroupsPanel()
{
    auto *panel = frmMain->findChild<GroupsPanel *>(QStringLiteral("GroupsPanel"));
    if (!panel) {
        std::fprintf(stderr, "no groups panel\n");
        return nullptr;
    }
    frmMain->mGroups->setChecked(true);
    QCoreApplication::processEvents();
    return panel;
}

// All Files chosen in the groups panel's kinds, under the watch: every row shown again.
void measureAllFiles(GroupsPanel *panel, const char *name)
{
    measure(
        name,
        [panel] {
            frmMain->ListBoxGr->setCurrentRow(0);
            panel->groupClick();
        },
        [] { return dataRows() == g_rows; });
}

void runGroups(int first, int last)
{
    GroupsPanel *panel = shownGroupsPanel();
    if (!panel)
        return;
    for (int g = first; g <= last; ++g) {
        const QByteArray kind = CatalogGroupCaption(g).toUtf8();
        measure(("group " + kind).constData(), [panel, g] {
            frmMain->ListBoxGr->setCurrentRow(g);
            panel->groupClick();
        });
        if (frmMain->ListBox->count() > 0) {
            measure(
                "  the value search (no match)", [] { frmMain->Edit->setText(QStringLiteral("zqzq")); },
                [panel] { return panel->searchIndex() < 0; });
            frmMain->Edit->clear();
            measure(("  its first value (" + QByteArray::number(frmMain->ListBox->count()) + " values)").constData(),
                    [panel] {
                        frmMain->ListBox->setCurrentRow(0);
                        panel->valueClick();
                    });
            measure(
                "  all its values (Ctrl+A)",
                [panel] {
                    frmMain->ListBox->selectAll();
                    panel->valueClick();
                },
                [] { return dataRows() == g_rows; });
        }
        measureAllFiles(panel, "  All Files again");
    }
}

void runExport(const QString &folder)
{
    const QString file = ExportFileName(QDir(folder).filePath(QStringLiteral("export")), 2);
    ExportDialog().filterIndex = 2;
    frmExport->edPath->setText(file);
    frmMain->mSelAll->trigger();
    frmExport->rbtnExportSel->setChecked(true);
    ScriptedDialogs dialogs;
    measure(
        "Export of the selection, CSV", [] { frmExport->btnExportClick(); },
        [file] { return QFile(file).size() > g_rows; });
    QFile::remove(file);
}

// File > Export of the rows top..bottom (selected) in a format, given from the Export window as
// the CSV export above; ok checks what it left in file. With every row (the catalog's first row
// current, nothing else selected), its "all" choice instead.
void measureExport(const char *name, const QString &folder, int format, int top, int bottom,
                   const std::function<bool(const QString &)> &ok, bool everyRow = false)
{
    const QString file = ExportFileName(QDir(folder).filePath(QStringLiteral("export")), format);
    ExportDialog().filterIndex = format;
    frmExport->edPath->setText(file);
    selectRows(top, everyRow ? top : bottom);
    QCoreApplication::processEvents();
    (everyRow ? frmExport->rbtnExportAll : frmExport->rbtnExportSel)->setChecked(true);
    ScriptedDialogs dialogs([](const QString &) {}); // a refusal or a list of paths left out: Ok
    measure(
        name, [] { frmExport->btnExportClick(); }, [ok, file] { return ok(file); });
    QFile::remove(file);
}

bool longFile(const QString &file)
{
    return QFile(file).size() > g_rows;
}

// The other formats of File > Export of a selection of every row: the web page and the playlists.
void runExports2(const QString &folder)
{
    measureExport("Export of the selection, HTML", folder, ExportHtml, 1, g_rows, longFile);
    measureExport("Export of the selection, M3U", folder, ExportM3u, 1, g_rows, longFile);
    measureExport("Export of the selection, PLS", folder, ExportPls, 1, g_rows, longFile);
    measureExport("Export of the selection, WPL", folder, ExportWpl, 1, g_rows, longFile);
}

// The text formats, the binary one and the workbook: refused over its row limit, and its largest.
void runExports3(const QString &folder)
{
    measureExport("Export of the selection, TXT", folder, ExportTxt, 1, g_rows, longFile);
    measureExport("Export of the selection, XML", folder, ExportXml, 1, g_rows, longFile);
    measureExport("Export of the selection, BIN (refused)", folder, ExportBin, 1, g_rows,
                  [](const QString &file) { return !QFile::exists(file); });
    const int binary = std::min(g_rows, BinaryGridFile::MaxRowsOrColumns - 1);
    measureExport(("Export of " + QByteArray::number(binary) + " rows, BIN").constData(), folder, ExportBin, 1, binary,
                  [](const QString &file) { return QFile(file).size() > 0; });
    measureExport("Export of the selection, XLSX (refused)", folder, ExportXls, 1, g_rows,
                  [](const QString &file) { return !QFile::exists(file); });
    const int most = std::min(g_rows, SpreadsheetMaxRows - 1);
    measureExport(("Export of " + QByteArray::number(most) + " rows, XLSX").constData(), folder, ExportXls, 1, most,
                  [](const QString &file) { return QFile(file).size() > 0; });
}

// Every format of File > Export of every row, one after the other as a user might give them (the
// binary grid file of a selection of the first 65,534 rows, the most it holds).
void runEveryExport(const QString &folder)
{
    const int binary = std::min(g_rows, BinaryGridFile::MaxRowsOrColumns - 1);
    const struct {
        const char *name;
        int format;
    } formats[] = {{"CSV", ExportCsv}, {"HTML", ExportHtml}, {"XML", ExportXml},
                   {"TXT", ExportTxt}, {"XLSX", ExportXls},  {"BIN", ExportBin},
                   {"M3U", ExportM3u}, {"PLS", ExportPls},   {"WPL", ExportWpl}};
    for (const auto &f : formats) {
        const int rows = f.format == ExportBin ? binary : g_rows;
        measureExport(("Export of " + QByteArray::number(rows) + " rows, " + f.name).constData(), folder, f.format, 1,
                      rows, [](const QString &file) { return QFile(file).size() > 0; }, rows == g_rows);
    }
}

// The picture exports (what the view shows) with every row selected, File > Print Options (its
// preview) and File > Print: cancelled at the print dialog, and of every row to a PDF file (with
// cancelAfterMs, its progress window's Cancel pressed after that time).
void runPrint(const QString &folder, bool printAll, int cancelAfterMs = 0)
{
    frmMain->mSelAll->trigger();
    waitForStatistics();
    measure("the window repainted, all selected", [] { frmMain->repaint(); });
    const QString jpeg = QDir(folder).filePath(QStringLiteral("view.jpg"));
    const QString bmp = QDir(folder).filePath(QStringLiteral("view.bmp"));
    {
        ScriptedDialogs dialogs([](const QString &) {});
        dialogs.expectFiles({jpeg}, GridPictureFilter().split(QStringLiteral(";;")).value(0));
        dialogs.expectFiles({bmp}, GridPictureFilter().split(QStringLiteral(";;")).value(1));
        measure(
            "Export to JPEG (the view)", [] { frmMain->mExpJpeg->trigger(); },
            [jpeg] { return QFile(jpeg).size() > 0; });
        measure(
            "Export to BMP (the view)", [] { frmMain->mExpBitmap->trigger(); },
            [bmp] { return QFile(bmp).size() > 0; });
    }
    measure(
        "Export to clipboard (the view)", [] { frmMain->mExpToClipboard->trigger(); },
        [] { return !QApplication::clipboard()->image().isNull(); });
    QApplication::clipboard()->clear();
    measure("Print Options, its preview", [] {
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        frmMain->mPrintProp->trigger();
    });
    SetPrintDialogRunner([](QPrinter &, QWidget *) { return false; });
    measure("Print, cancelled at the dialog", [] { frmMain->mPrint->trigger(); });
    if (printAll) {
        const QString pdf = QDir(folder).filePath(QStringLiteral("print.pdf"));
        SetPrintDialogRunner([pdf](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        if (cancelAfterMs > 0) {
            measure(("Print of every row, Cancel after " + QByteArray::number(cancelAfterMs / 1000) + " s").constData(),
                    [cancelAfterMs] {
                        QTimer::singleShot(cancelAfterMs, [] {
                            if (frmProgress && frmProgress->isVisible())
                                frmProgress->btnCancel->click();
                        });
                        frmMain->mPrint->trigger();
                    },
                    [pdf] { return !QFile::exists(pdf); });
        } else {
            measure(
                "Print of every row (to a PDF file)", [] { frmMain->mPrint->trigger(); },
                [pdf] { return QFile(pdf).size() > 0; });
        }
        QFile::remove(pdf);
    }
    SetPrintDialogRunner({});
}

// File > Create New Catalog of the folder scanned over the catalog, until its scan has ended.
void measureNewCatalog(const char *name, const QString &scanned, const std::function<bool()> &ok)
{
    ScriptedDialogs dialogs([](const QString &) {});
    frmNewCatalog->AddFolderToList(scanned);
    measure(
        name,
        [] {
            frmNewCatalog->btnScanClick();
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
                if (!frmNewCatalog->scanning())
                    loop.quit();
            });
            poll.start(5);
            loop.exec();
        },
        ok);
}

void runNew(const QString &folder)
{
    const QString empty = QDir(folder).filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    measureNewCatalog("Create New Catalog (empty folder)", empty, [] { return dataRows() <= 1; });
}

void runSort()
{
    QHeaderView *header = frmMain->sg->horizontalHeader();
    const int section = frmMain->sg->gridModel()->modelColumn(ColTitle);
    measure("sort by Title (header click)", [header, section] { Q_EMIT header->sectionClicked(section); });
    measure("  and back (second click)", [header, section] { Q_EMIT header->sectionClicked(section); });
}

void runRemove()
{
    selectRows(1, g_rows - 1);
    QCoreApplication::processEvents();
    measure(
        "Remove Items (all rows but the last)", [] { frmMain->mRowsDel->trigger(); }, [] { return dataRows() == 1; });
}

void runOpen(const QString &folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("catalog.qv"));
    measure(
        "File > Open of the catalog over it", [file] { TheCatalog()->load(file); },
        [] { return dataRows() == g_rows; });
}

// The catalog's rows given three artists, a third of the rows each, and the groups panel shown;
// null (said on stderr) when the window has none.
GroupsPanel *threeBigValues()
{
    auto *panel = frmMain->findChild<GroupsPanel *>(QStringLiteral("GroupsPanel"));
    if (!panel) {
        std::fprintf(stderr, "no groups panel\n");
        return nullptr;
    }
    {
        const CellsChangeLock lock;
        const QString artists[] = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")};
        for (int r = 1; r <= g_rows; ++r)
            catalog().setCell(ColArtist, r, artists[r % 3]);
    }
    TheCatalog()->backupGrid();
    frmMain->mGroups->setChecked(true);
    QCoreApplication::processEvents();
    return panel;
}

// Group bigvalues: the groups panel's Artists of three big values, each value in turn and All Files
// after it.
void runBigValues()
{
    GroupsPanel *panel = threeBigValues();
    if (!panel)
        return;
    for (int v = 0; v < 3; ++v) {
        measure("group Artists (3 values)", [panel] {
            frmMain->ListBoxGr->setCurrentRow(1);
            panel->groupClick();
        });
        measure(("  value " + QByteArray::number(v + 1) + " (a third of the rows)").constData(), [panel, v] {
            frmMain->ListBox->setCurrentRow(v);
            panel->valueClick();
        });
        measureAllFiles(panel, "  All Files again");
    }
}

// Group bigcancel: the first of the three big values clicked, its progress window's Cancel pressed
// as soon as it is offered (while the rows are matched), twice: the time from the Cancel to the end
// of the click, and whether every row is still shown. Then the value shown, and All Files.
void runBigCancel()
{
    GroupsPanel *panel = threeBigValues();
    if (!panel)
        return;
    measure("group Artists (3 values)", [panel] {
        frmMain->ListBoxGr->setCurrentRow(1);
        panel->groupClick();
    });
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer sinceCancel;
        qint64 cancelToEnd = -1;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!sinceCancel.isValid() && frmProgress && frmProgress->isVisible()
                && frmProgress->btnCancel->isEnabled()) {
                sinceCancel.start();
                frmProgress->btnCancel->click();
            }
        });
        watch.start();
        measure("  value 1, Cancel once offered", [&] {
            frmMain->ListBox->setCurrentRow(0);
            panel->valueClick();
            if (sinceCancel.isValid())
                cancelToEnd = sinceCancel.elapsed();
        });
        watch.stop();
        if (cancelToEnd >= 0)
            std::printf("  (from the Cancel to the end %lld ms; %s)\n", static_cast<long long>(cancelToEnd),
                        dataRows() == g_rows ? "every row still shown" : "ROWS CHANGED");
        else
            std::printf("  (no Cancel offered: the rows were matched before the progress window showed)\n");
        std::fflush(stdout);
    }
    measure("  value 1", [panel] {
        frmMain->ListBox->setCurrentRow(0);
        panel->valueClick();
    });
    measureAllFiles(panel, "  All Files again");
}

// Group openafter: File > Open of the catalog saved over itself after the commands that leave the
// most behind them to free aside (a sort, a group value and All Files again, Remove Items of 1,000
// rows, Copy of 1,000 rows), two rounds: the open's allocations meet what the freeing thread gives
// back meanwhile.
void runOpenAfter(const QString &folder)
{
    GroupsPanel *panel = shownGroupsPanel();
    if (!panel)
        return;
    const QString file = QDir(folder).filePath(QStringLiteral("catalog.qv"));
    QHeaderView *header = frmMain->sg->horizontalHeader();
    const int section = frmMain->sg->gridModel()->modelColumn(ColTitle);
    for (int round = 1; round <= 2; ++round) {
        std::printf("round %d\n", round);
        measure("sort by Title (header click)", [header, section] { Q_EMIT header->sectionClicked(section); });
        measure("group Artists, its first value", [panel] {
            frmMain->ListBoxGr->setCurrentRow(1);
            panel->groupClick();
            frmMain->ListBox->setCurrentRow(0);
            panel->valueClick();
        });
        measureAllFiles(panel, "All Files again");
        selectRows(1, 1000);
        QCoreApplication::processEvents();
        measure(
            "Remove Items (1,000 rows)", [] { frmMain->mRowsDel->trigger(); },
            [] { return dataRows() == g_rows - 1000; });
        selectRows(1, 1000);
        QCoreApplication::processEvents();
        measure("Copy (1,000 rows)", [] { frmMain->mCopy->trigger(); });
        measure(
            "File > Open of the catalog over it", [file] { TheCatalog()->load(file); },
            [] { return dataRows() == g_rows; });
    }
}

// Groups tageditor, nametools and player: the tools given a selection of every row. tageditor:
// Service > ID3-Tags Editor opened (its file list filled: the generated rows' files do not exist) and
// closed; nametools: Tag To Filename opened (its list filled), Preview, Rename (over missing files: the
// generated folders must not exist, nothing is renamed), closed, and the same for Filename To Tag with
// Preview and Write; player: Convert to MP3 (the converter's folder made, without its program, so the
// hand-off goes as far as the list of files), Winamp's Queue file with /bin/true as its program and the
// built-in player's Queue file and Play file (QUAVREL_AUDIO_SINK=null).

// Every row selected, its statistics shown (they are summed between events), before a command.
void selectAllShown()
{
    selectRows(1, g_rows);
    waitForStatistics();
    QCoreApplication::processEvents();
}

// The line of one measured step, from a watch stopped already.
void printFigures(const char *name, const LoopPauseWatch &watch, long peakBeforeKb)
{
    std::printf("%-34s %9.0f %12.1f %12.1f %9.0f\n", name, watch.elapsedMs(), watch.longestInsideMs(),
                watch.longestOutsideMs(), (ProcStatusKb("VmHWM:") - peakBeforeKb) / 1024.0);
    std::fflush(stdout);
}

// A command that opens the modal window `window`: measured until the window is shown (no progress
// window left over it) and painted; then inside() gives its own measured commands in the window, and
// close() closes it, measured until the command that opened it has returned and the windows painted.
void measureWindow(const char *openName, const std::function<void()> &open, QWidget *window,
                   const std::function<void()> &inside, const char *closeName)
{
    IdleAsAUser();
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    long closeBefore = 0;
    bool shown = false;
    LoopPauseWatch opening, closing;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window->isVisible() || QApplication::activeModalWidget() != window)
            return;
        poll.stop();
        shown = true;
        window->repaint();
        opening.stop();
        printFigures(openName, opening, before);
        inside();
        ResetPeakMemory();
        closeBefore = ProcStatusKb("VmHWM:");
        closing.start();
        window->close();
    });
    RunWatched(opening, [&] {
        poll.start();
        open();
    });
    if (!shown) {
        std::fprintf(stderr, "%s: the window was not shown\n", openName);
        return;
    }
    closing.stop();
    printFigures(closeName, closing, closeBefore);
}

void runTagEditor()
{
    selectAllShown();
    // What every later step that repaints the main window costs with every row selected.
    measure("the main window repainted", [] { frmMain->repaint(); });
    ScriptedDialogs dialogs([](const QString &) {});
    measureWindow(
        "Tag Editor opened (all rows)", [] { frmMain->mID3Edit->trigger(); }, frmTagEdit, [] {}, "  and closed again");
}

// Rename and Write run over files that do not exist: the generated catalog's folders must not.
bool catalogFoldersAbsent()
{
    const QString folder = catalog().cell(ColFilePath, 1);
    if (folder.isEmpty() || QFileInfo::exists(folder) || QFileInfo::exists(QStringLiteral("/home/user/Music"))) {
        std::fprintf(stderr, "the catalog's folders exist: nothing renamed or written\n");
        return false;
    }
    return true;
}

// Tag to File Name's Preview of another template, Cancel pressed once its progress window's bar has
// come to bar % (the names are being checked, or written): the time from the Cancel to the end of
// the Preview, and whether the grids are as they were (their digest).
void measurePreviewCancel(int bar)
{
    const quint64 before = PreviewDigest(frmTagFName->names(), frmTagFName->tags());
    const QString tpl = frmTagFName->Edit->currentText();
    frmTagFName->Edit->setEditText(QStringLiteral("%TITLE - %ARTIST"));
    QElapsedTimer sinceCancel;
    qint64 cancelToEnd = -1;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!sinceCancel.isValid() && frmProgress && frmProgress->isVisible() && frmProgress->barPosition() >= bar
            && frmProgress->btnCancel->isEnabled()) {
            sinceCancel.start();
            frmProgress->btnCancel->click();
        }
    });
    watch.start();
    measure(("  Preview, Cancel at " + QByteArray::number(bar) + " %").constData(), [&] {
        frmTagFName->btnPrev->click();
        if (sinceCancel.isValid())
            cancelToEnd = sinceCancel.elapsed();
    });
    watch.stop();
    const bool same = PreviewDigest(frmTagFName->names(), frmTagFName->tags()) == before;
    if (cancelToEnd >= 0)
        std::printf("  (from the Cancel to the end %lld ms; the grids %s)\n", static_cast<long long>(cancelToEnd),
                    same ? "as before" : "CHANGED");
    else
        std::printf("  (no Cancel: no progress window; the grids %s)\n", same ? "as before" : "changed");
    std::fflush(stdout);
    frmTagFName->Edit->setEditText(tpl);
}

void runNameTools()
{
    if (!catalogFoldersAbsent())
        return;
    selectAllShown();
    ScriptedDialogs dialogs([](const QString &) {});
    measureWindow(
        "Tag to File Name opened (all rows)", [] { frmMain->mTagFName->trigger(); }, frmTagFName,
        [] {
            std::printf("  (%d rows listed)\n", frmTagFName->names().rowCount() - 1);
            measure("  Preview", [] { frmTagFName->btnPrev->click(); });
            std::printf("  (what it wrote: digest %016llx; the process's peak resident memory %.0f MiB)\n",
                        static_cast<unsigned long long>(PreviewDigest(frmTagFName->names(), frmTagFName->tags())),
                        ProcStatusKb("VmHWM:") / 1024.0);
            if (!frmTagFName->btnRename->isEnabled())
                std::printf("  (Rename disabled: no file to rename)\n");
            measure("  Rename (the files missing)", [] { frmTagFName->mRenameClick(); });
            measurePreviewCancel(20);
            measurePreviewCancel(85);
        },
        "  and closed again");
    measureWindow(
        "File Name to Tag opened (all rows)", [] { frmMain->mFNameTag->trigger(); }, frmFNameTag,
        [] {
            measure("  Preview", [] { frmFNameTag->mPreViewClick(); });
            measure("  Write (the files missing)", [] { frmFNameTag->mApplyClick(); });
        },
        "  and closed again");
}

void runPlayer(const QString &folder)
{
    selectAllShown();
    ScriptedDialogs dialogs([](const QString &) {});
    // The converter's folder is there (without its program): the hand-off goes as far as the list.
    QDir(folder).mkpath(QStringLiteral("programs/Wavelume"));
    SettingsIni->WriteString(QStringLiteral("General"), QStringLiteral("ProgramFilesFolder"),
                             QDir(folder).filePath(QStringLiteral("programs")));
    measure("Convert to MP3 (all rows)", [] { frmMain->mConvMP3->trigger(); });
    frmOptions->edWinAmp->setText(QStringLiteral("/bin/true"));
    measure("Winamp Queue file (/bin/true)", [] { frmMain->mWAQueueFile->trigger(); });
    measure("Player Queue file (all rows)", [] { frmMain->mIntQueueFile->trigger(); });
    // (Play file then tries the missing files one after the other from a timer.)
    measure("Player Play file (all rows)", [] { frmMain->mIntPlayFile->trigger(); });
}

// Tag to File Name opened with every row selected, its Preview, and closed.
void measureTagToFileNamePreview()
{
    selectAllShown();
    ScriptedDialogs dialogs([](const QString &) {});
    measureWindow(
        "Tag to File Name opened (all rows)", [] { frmMain->mTagFName->trigger(); }, frmTagFName,
        [] { measure("  Preview", [] { frmTagFName->btnPrev->click(); }); }, "  and closed again");
}

// Group files: a user's work on audio files that exist (put in FOLDER/files by the caller): File >
// Create New Catalog of that folder over the catalog, the tag editor opened with every row (its
// grids filled from the files), Save Tags of every row given a new album, closed, and Tag to File
// Name's Preview of every row.
void runFiles(const QString &folder)
{
    const QString files = QDir(folder).filePath(QStringLiteral("files"));
    const qsizetype count = QDir(files).entryList(QDir::Files).size();
    if (count == 0) {
        std::fprintf(stderr, "no audio files in %s\n", qPrintable(files));
        return;
    }
    measureNewCatalog(("Create New Catalog (" + QByteArray::number(count) + " files)").constData(), files,
                      [count] { return dataRows() == count; });
    g_rows = dataRows();
    selectAllShown();
    ScriptedDialogs dialogs([](const QString &) {});
    measureWindow(
        "Tag Editor opened (all rows)", [] { frmMain->mID3Edit->trigger(); }, frmTagEdit,
        [] {
            frmTagEdit->mSelAllClick();
            // (an album of its own each run: every file is written again)
            frmTagEdit->edAlbum2->setText(QStringLiteral("Album %1").arg(QCoreApplication::applicationPid()));
            measure(
                "  Save Tags (all rows)", [] { frmTagEdit->btnRefresh->click(); },
                [] { return !frmTagEdit->isModified(false); });
        },
        "  and closed again");
    measureTagToFileNamePreview();
}

// Save As of the catalog changed (the file name from a scripted file dialog), then Save of it
// changed again.
void runSave2(const QString &folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("saved2.qv"));
    const auto written = [file] { return CatalogSaved && QFile(file).size() > g_rows; };
    {
        CatalogSaved = false;
        ScriptedDialogs dialogs;
        dialogs.expectFiles({file});
        measure(
            "File > Save As (changed catalog)", [] { frmMain->mSaveAs->trigger(); }, written);
    }
    CatalogSaved = false;
    measure(
        "File > Save (changed catalog)", [] { frmMain->mSave->trigger(); }, written);
    QFile::remove(file);
}

// Copy of every row and File > Open of the catalog over itself when the process's address space
// is bounded too tightly for either (run under `ulimit -v`): each is to say that there is not
// enough memory, and leave the clipboard and the catalog as they were; a Copy of 1,000 rows after
// them works, and the process lives.
void runOutOfMemory(const QString &folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("catalog.qv"));
    const QString first = catalog().cell(ColTitle, 1), last = catalog().cell(ColTitle, g_rows);
    const auto unchanged = [first, last] {
        return dataRows() == g_rows && catalog().cell(ColTitle, 1) == first && catalog().cell(ColTitle, g_rows) == last
               && TheCatalog()->sgtmp().rowCount() == g_rows + 1 && CatalogSaved;
    };
    // Every message answered Ok and written down.
    ScriptedDialogs dialogs([](const QString &) {});
    const auto told = [&dialogs](const char *command) {
        const QList<Dialogs::MessageRequest> messages = dialogs.messages();
        std::printf("  %s: %s\n", command,
                    messages.isEmpty() ? "no message" : qPrintable(messages.last().text.left(100)));
        std::fflush(stdout);
    };
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    frmMain->mSelAll->trigger();
    waitForStatistics();
    std::printf("  the catalog made: address space %.0f MiB (VmSize), resident %.0f MiB\n",
                ProcStatusKb("VmSize:") / 1024.0, ProcStatusKb("VmRSS:") / 1024.0);
    measure(
        "Copy (all rows), bounded", [] { frmMain->mCopy->trigger(); },
        [unchanged] { return QApplication::clipboard()->text() == QStringLiteral("kept") && unchanged(); });
    told("Copy");
    measure(
        "File > Open over it, bounded", [file] { TheCatalog()->openRecent(file); }, unchanged);
    told("File > Open");
    std::printf("  after File > Open: %d rows, the first and last titles %s, the copy's rows %d, %s\n", dataRows(),
                catalog().cell(ColTitle, 1) == first && catalog().cell(ColTitle, g_rows) == last ? "kept" : "changed",
                TheCatalog()->sgtmp().rowCount() - 1, CatalogSaved ? "saved" : "not saved");
    selectRows(1, 1000);
    QCoreApplication::processEvents();
    measure(
        "Copy (1,000 rows) after them", [] { frmMain->mCopy->trigger(); },
        // (a cell of the generated catalog may hold a line break: the text is not counted by lines)
        [] {
            const QString text = QApplication::clipboard()->text();
            return !text.isEmpty() && text != QStringLiteral("kept");
        });
}

// The commands that a want of memory met while the stack unwound, or let through the event loop,
// ended: each given once in a child started under `ulimit -v`, every message answered Ok and
// written down. Prints what became of it: told (the message), or completed (what it made), and
// whether what it works on is as before; a crash is the child's end by a signal.
void runWalk(const QString &command, const QString &folder)
{
    ScriptedDialogs dialogs([](const QString &) {});
    const auto outcome = [&dialogs](const QString &made) {
        const QList<Dialogs::MessageRequest> messages = dialogs.messages();
        if (messages.isEmpty())
            std::printf("  RESULT completed: %s\n", qPrintable(made));
        else
            std::printf("  RESULT told: \"%s\"\n", qPrintable(messages.last().text.left(120)));
        std::fflush(stdout);
    };
    std::printf("  the catalog made: %d rows, address space %.0f MiB (VmSize), resident %.0f MiB\n", dataRows(),
                ProcStatusKb("VmSize:") / 1024.0, ProcStatusKb("VmRSS:") / 1024.0);
    std::fflush(stdout);
    const int rows = dataRows();
    if (command == QLatin1String("csv")) {
        const QString first = catalog().cell(ColTitle, 1);
        const QString file = QDir(folder).filePath(QStringLiteral("catalog.csv"));
        measure("CSV import of 1,000,000 rows", [file] { ImportCatalogFile(file, false); });
        outcome(QStringLiteral("%1 rows").arg(dataRows()));
        std::printf("  the catalog %s\n",
                    dataRows() == rows && catalog().cell(ColTitle, 1) == first ? "as before" : "replaced");
    } else if (command == QLatin1String("dup")) {
        for (QCheckBox *box : frmDupFinder->criteriaBoxes())
            box->setChecked(box == frmDupFinder->cbTitle);
        frmDupFinder->show();
        QCoreApplication::processEvents();
        const StringGrid &list = *frmDupFinder->sg->grid();
        const int before = list.rowCount();
        measure("Duplicates Finder, Find (Title)", [] { frmDupFinder->btnSearchClick(); });
        outcome(
            QStringLiteral("%1 rows listed, %2").arg(list.rowCount() - 1).arg(frmDupFinder->StatusPanels[0]->text()));
        std::printf("  the list %s\n", list.rowCount() == before ? "as before" : "renewed");
        frmDupFinder->hide();
    } else if (command == QLatin1String("group")) {
        GroupsPanel *panel = shownGroupsPanel();
        if (!panel)
            return;
        measure("groups panel, Artists", [panel] {
            frmMain->ListBoxGr->setCurrentRow(1);
            panel->groupClick();
        });
        outcome(QStringLiteral("%1 values").arg(frmMain->ListBox->count()));
        std::printf("  the kind chosen: %d\n", panel->groupIndex());
    } else if (command == QLatin1String("find")) {
        TfrmFind::OpenFind();
        frmFind->ComboBox->setEditText(QStringLiteral("a"));
        QCoreApplication::processEvents();
        measure("Find (\"a\")", [] { frmFind->btnFindClick(); });
        outcome(QStringLiteral("%1 rows found").arg(FindRun::ResultCount(*frmFind->sg->grid())));
        frmFind->hide();
    } else if (command == QLatin1String("tagname")) {
        selectAllShown();
        measureWindow(
            "Tag to File Name opened (all rows)", [] { frmMain->mTagFName->trigger(); }, frmTagFName,
            [&outcome] { outcome(QStringLiteral("%1 rows listed").arg(frmTagFName->names().rowCount() - 1)); },
            "  and closed again");
        if (!dialogs.messages().isEmpty() && !frmTagFName->isVisible())
            outcome(QString());
    }
    // The program goes on: the next events are let through and a small command works.
    QCoreApplication::processEvents();
    selectRows(1, 1000);
    QCoreApplication::processEvents();
    std::printf("  after it: %d rows, 1,000 of them selected\n", dataRows());
    std::fflush(stdout);
}

// File > Update Catalog of the whole catalog, whose files do not exist (nor its folder): the
// question before the first row would be removed answered with answer (No keeps every row, Yes
// removes them all); the window closed when the run has ended.
void runRefresh(int answer)
{
    ScriptedDialogs dialogs([](const QString &) {});
    dialogs.expectMessage(QString(), answer);
    dialogs.expectMessage(QString(), Dialogs::Ok);
    const bool yes = answer == Dialogs::Yes;
    measure(
        yes ? "Update Catalog (Yes: rows removed)" : "Update Catalog (No: rows kept)",
        [] {
            QTimer::singleShot(0, frmRefresh, [] {
                frmRefresh->btnStartClick();
                frmRefresh->reject();
            });
            frmMain->mRefreshDisk->trigger();
        },
        [yes] { return yes ? dataRows() <= 1 : dataRows() == g_rows; });
}

void runTags()
{
    selectAllShown();
    measure(
        "Refresh Changed Tags (all rows)", [] { frmMain->mTagsRefresh->trigger(); },
        [] { return dataRows() == g_rows; });
}

// Edit > Copy / Move Files of every row: the window opened and closed, then a copy into a folder of
// the work folder (the files do not exist: nothing is copied, the problems are told).
void runCopyMove(const QString &folder)
{
    selectAllShown();
    measure("Copy / Move window (all rows)", [] {
        QTimer::singleShot(0, frmCopyMove, [] { frmCopyMove->reject(); });
        frmMain->mCopyMove->trigger();
    });
    const QString dest = QDir(folder).filePath(QStringLiteral("copies"));
    QDir().mkpath(dest);
    ScriptedDialogs dialogs([](const QString &) {});
    dialogs.expectMessage(QString(), Dialogs::Ok);
    measure(
        "  its Copy (files missing)",
        [dest] {
            QTimer::singleShot(0, frmCopyMove, [dest] {
                frmCopyMove->edDest->setText(dest);
                frmCopyMove->btnCopyClick();
                frmCopyMove->reject();
            });
            frmMain->mCopyMove->trigger();
        },
        [dest] { return QDir(dest).isEmpty() && dataRows() == g_rows; });
}

// Edit > Delete File of every row, the question answered No, then Yes: the files do not exist (the
// bench refuses to answer Yes when their folder does), so nothing is moved to the trash and their
// rows leave the catalog. Then Edit > File Properties of the current row.
void runDelete()
{
    selectAllShown();
    {
        ScriptedDialogs dialogs([](const QString &) {});
        dialogs.expectMessage(QString(), Dialogs::No);
        measure(
            "Delete File (all rows), No", [] { frmMain->mFileDel->trigger(); }, [] { return dataRows() == g_rows; });
    }
    {
        ScriptedDialogs dialogs([](const QString &) {});
        dialogs.expectMessage(QString(), Dialogs::Ok);
        measure("File Properties (current row)", [] { frmMain->mElProp->trigger(); });
    }
    if (QFileInfo::exists(catalog().cell(ColFilePath, 1)) || QFileInfo::exists(catalog().cell(ColFileDate, 0))) {
        std::fprintf(stderr, "the catalog's files exist: Delete File is not answered Yes\n");
        return;
    }
    ScriptedDialogs dialogs([](const QString &) {});
    dialogs.expectMessage(QString(), Dialogs::Yes);
    measure(
        "Delete File (all rows), Yes", [] { frmMain->mFileDel->trigger(); }, [] { return dataRows() <= 1; });
}

// Gives the commands of one group.
void runGroup(const QString &group, const QString &folder)
{
    if (group == QLatin1String("select"))
        runSelect();
    else if (group == QLatin1String("find"))
        runFind();
    else if (group == QLatin1String("views"))
        runViews();
    else if (group == QLatin1String("groups1"))
        runGroups(1, 4);
    else if (group == QLatin1String("groups2"))
        runGroups(5, 9);
    else if (group == QLatin1String("folders"))
        runGroups(9, 9);
    else if (group == QLatin1String("artists"))
        runGroups(1, 1);
    else if (group == QLatin1String("export"))
        runExport(folder);
    else if (group == QLatin1String("exports2"))
        runExports2(folder);
    else if (group == QLatin1String("exports3"))
        runExports3(folder);
    else if (group == QLatin1String("everyexport"))
        runEveryExport(folder);
    else if (group == QLatin1String("pictures"))
        runPrint(folder, false);
    else if (group == QLatin1String("print"))
        runPrint(folder, true);
    else if (group == QLatin1String("printcancel"))
        runPrint(folder, true, 20000);
    else if (group == QLatin1String("new"))
        runNew(folder);
    else if (group == QLatin1String("sort"))
        runSort();
    else if (group == QLatin1String("remove"))
        runRemove();
    else if (group == QLatin1String("open"))
        runOpen(folder);
    else if (group == QLatin1String("openafter"))
        runOpenAfter(folder);
    else if (group == QLatin1String("bigvalues"))
        runBigValues();
    else if (group == QLatin1String("bigcancel"))
        runBigCancel();
    else if (group == QLatin1String("tageditor"))
        runTagEditor();
    else if (group == QLatin1String("nametools"))
        runNameTools();
    else if (group == QLatin1String("player"))
        runPlayer(folder);
    else if (group == QLatin1String("save2"))
        runSave2(folder);
    else if (group == QLatin1String("files"))
        runFiles(folder);
    else if (group == QLatin1String("preview"))
        measureTagToFileNamePreview();
    else if (group == QLatin1String("refresh"))
        runRefresh(Dialogs::No);
    else if (group == QLatin1String("refreshrm"))
        runRefresh(Dialogs::Yes);
    else if (group == QLatin1String("tags"))
        runTags();
    else if (group == QLatin1String("copymove"))
        runCopyMove(folder);
    else if (group == QLatin1String("delete"))
        runDelete();
    else if (group == QLatin1String("outofmemory"))
        runOutOfMemory(folder);
    else if (group.startsWith(QLatin1String("walk-")))
        runWalk(group.mid(5), folder);
}

int runChild(const QString &group, const QString &folder, int rows)
{
    QTemporaryDir home;
    UseBenchHome(home);
    if (!StartBenchProgram() || !frmFind || !frmFilter || !frmExport || !frmNewCatalog) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    g_rows = rows;
    // A catalog file opened as the program opens its last one at start-up, or the generated rows.
    if (const QString opened = qEnvironmentVariable("QUAVREL_BENCH_CATALOG"); !opened.isEmpty()) {
        if (!TheCatalog()->load(opened) || dataRows() != rows) {
            std::fprintf(stderr, "%s was not opened with %d rows\n", qPrintable(opened), rows);
            return 1;
        }
    } else {
        LoadSavedBenchCatalog(rows);
    }
    TheCatalog()->showRatingImages(); // as an opened catalog shows them
    if (group == QLatin1String("save")) {
        const bool saved = TheCatalog()->writeTo(QDir(folder).filePath(QStringLiteral("catalog.qv")));
        std::_Exit(saved ? 0 : 1);
    }
    if (group == QLatin1String("savecsv")) {
        const bool saved = bool(CsvFile::SaveToCSV(catalog(), QDir(folder).filePath(QStringLiteral("catalog.csv"))));
        std::_Exit(saved ? 0 : 1);
    }
    // Groups given together (a comma between them) run one after the other in this process.
    for (const QString &one : group.split(u','))
        runGroup(one, folder);
    IdleAsAUser(); // what the last command left running aside meets a user's pause too
    std::_Exit(0); // the program's end is not measured
}

bool runGroupChild(const QString &group, const QString &folder, int rows)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), group, folder, QString::number(rows)});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the child of %s ended wrongly\n", qPrintable(group));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    QTemporaryDir dir(WorkFolderPattern(argc, argv, "commands"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    const QStringList all = {"select", "find",   "views", "groups1",   "groups2",   "export", "new",
                             "sort",   "remove", "open",  "tageditor", "nametools", "player"};
    const QStringList groups = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(u',') : all;
    const int rows = argc > 3 ? std::atoi(argv[3]) : 4999999;
    std::printf("The main window's commands over a catalog of %d rows; one fresh process a group\n", rows);
    std::printf("%-34s %9s %12s %12s %9s\n", "command", "time ms", "pause inside", "pause outside", "peak MiB");
    std::fflush(stdout);
    for (const QString &group : groups) {
        if ((group == QLatin1String("open") || group == QLatin1String("openafter")
             || group == QLatin1String("outofmemory"))
            && !QFile::exists(dir.filePath(QStringLiteral("catalog.qv")))
            && !runGroupChild(QStringLiteral("save"), dir.path(), rows))
            return 1;
        if (!runGroupChild(group, dir.path(), rows))
            return 1;
    }
    return 0;
}
