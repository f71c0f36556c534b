// The Duplicates Finder's Find over a generated catalog of a million rows and of the catalog's row
// limit (4,999,999), with only Title ticked, as a user meets it: each run in a fresh child process
// that makes the program's windows as at start-up, puts the catalog in place, shows the finder and
// clicks Find from the event loop. It reports the time until the window has painted, the longest
// pause of the event loop (how late a 5 ms timer fires) inside the progress window and outside
// it, and the peak memory growth; the found count goes to stderr. The work "cancel" clicks the
// progress window's Cancel half a second (or QUAVREL_BENCH_CANCEL_MS) after Find and tells how long
// Find took to return after it.
//
// The works "remove..." measure Remove from Catalog instead: Find with Artist and Title ticked,
// every other listed file ticked (from the first), then Remove from Catalog from the event loop.
// "remove", "removename" and "removegroup" over the generated catalog of the other benches (every
// column filled), the last two with File Name ticked instead and in the group of the catalog's first
// three genres (the groups panel); "removetitle" over the catalog above (no Artist: as many rows
// listed as Find lists), "removefew" there with every hundredth listed file ticked and
// "removecancel" with Cancel clicked as for "cancel".
// On stderr: digests of the list before and after and of the catalog and its full copy after (every
// cell, the row map too, colours and images), so that two builds' removals can be told equal.
//
//   bench_dupfinder [rows[:work]]          (default: 1,000,000 and 4,999,999 rows, find and cancel;
//                                           the other works only when named, at any size)
//   bench_dupfinder --run WORK ROWS        (one child: prints ms, inside, outside, peak KiB)
//
// Titles are one to five words of 25 (as the generated catalogs of the other benches have them):
// 630,157 of a million rows are surplus copies. With QUAVREL_BENCH_IDLE_MS set, the click comes after a
// user's pause of that long (IdleAsAUser).

#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "catalog/progress_window.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/cells_change_lock.h"
#include "formats/catalog_columns.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/main_window.h"
#include "views/duplicate_finder_window.h"
#include "views/group_values.h"
#include "views/groups_panel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Rows generated rows: Title, File Name, File Path and File Size, the other cells empty.
void fillCatalog(StringGrid &g, int rows)
{
    static const char16_t *const vocab[] = {
        u"Love", u"night",  u"river",   u"golden", u"heart", u"street",  u"dream",   u"fire", u"blue",
        u"city", u"lights", u"morning", u"shadow", u"rain",  u"summer",  u"highway", u"echo", u"silver",
        u"wild", u"ocean",  u"Mädchen", u"café",   u"noche", u"corazón", u"sky"};
    quint64 seed = 20240607;
    const auto next = [&seed](quint32 bound) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return quint32((seed >> 33) % bound);
    };
    CellsChangeLock lock;
    g.setColCount(CatalogColumnCount);
    SetRowCountInPieces(g, rows + 1, [] { return true; });
    const int columns[] = {ColTitle, ColFileName, ColFilePath, ColFileSize};
    QString title, name, path, size;
    for (int r = 1; r <= rows; ++r) {
        title.clear();
        for (quint32 w = 0, n = 1 + next(5); w < n; ++w) {
            if (w > 0)
                title += u' ';
            title += QStringView(vocab[next(25)]);
        }
        name = QString::number(r) + QStringLiteral(".mp3");
        path = QStringLiteral("/home/user/Music/") + QString::number(r / 1000) + u'/';
        size = QString::number(2 + next(9)) + u'.' + QString::number(10 + next(90)) + QStringLiteral(" MB");
        const QStringView texts[] = {title, name, path, size};
        g.loadRowCells(r, columns, texts, 4);
    }
}

// A digest of everything the result list holds: its cells (the working cells too), row colours and
// icons, so that two builds' lists can be told equal.
QString listDigest(const StringGrid &list)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int r = 0; r < list.rowCount(); ++r) {
        for (int c = 0; c <= 14; ++c) {
            const QStringView cell = list.cellView(c, r);
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(cell.data()), cell.size() * 2));
            hash.addData("\t");
        }
        hash.addData(list.rowColor(r).name().toLatin1() + QByteArray::number(list.cellImage(1, r)) + "\n");
    }
    return QStringLiteral("%1 rows, %2").arg(list.rowCount()).arg(QString::fromLatin1(hash.result().toHex().left(12)));
}

// The same for a catalog grid: every cell of the catalog's columns and the row map, the row colours
// and the cell images.
QString catalogDigest(const StringGrid &grid)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < FullCopyColumnCount; ++c) {
            const QStringView cell = grid.cellView(c, r);
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(cell.data()), cell.size() * 2));
            hash.addData(QByteArray::number(grid.cellImage(c, r)) + "\t");
        }
        hash.addData(grid.rowColor(r).name().toLatin1() + "\n");
    }
    return QStringLiteral("%1 rows, %2").arg(grid.rowCount()).arg(QString::fromLatin1(hash.result().toHex().left(12)));
}

// Shows the group of the catalog's first three genres, as a click on them in the groups panel does.
bool showGenresGroup()
{
    auto *groups = frmMain->findChild<GroupsPanel *>(QStringLiteral("GroupsPanel"));
    auto *kinds = frmMain->findChild<QAbstractItemView *>(QStringLiteral("ListBoxGr"));
    auto *values = frmMain->findChild<QAbstractItemView *>(QStringLiteral("ListBox"));
    if (!groups || !kinds || !values)
        return false;
    frmMain->mGroups->setChecked(true);
    kinds->setCurrentIndex(kinds->model()->index(int(CatalogGroup::Genres), 0));
    groups->groupClick();
    for (int row = 1; row <= 3; ++row)
        values->selectionModel()->select(values->model()->index(row, 0), QItemSelectionModel::Select);
    groups->valueClick();
    QCoreApplication::processEvents();
    return FilterActive;
}

int runChild(const QString &work, int rows)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir home;
    UseBenchHome(home);
    if (!StartBenchProgram() || !TheCatalog() || !frmDupFinder) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    const bool removing = work.startsWith(QLatin1String("remove"));
    // "library": the generated catalog of the other benches (every column filled, as a saved
    // catalog), slower to make.
    const bool library = work == QLatin1String("library") || work == QLatin1String("remove")
                         || work == QLatin1String("removename") || work == QLatin1String("removegroup");
    if (!removing) {
        if (library)
            LoadSavedBenchCatalog(rows);
        else
            fillCatalog(TheCatalog()->sg(), rows);
    } else {
        // The catalog as an open leaves it: its columns shown as the window shows them (a generated
        // catalog would set its column count over the columns the window hides, and a group view's
        // row map would then be cut away with them whenever the columns are put back as saved), and
        // its full copy made.
        TheCatalog()->sg().unhideAllColumns();
        if (library) {
            LoadSavedBenchCatalog(rows);
        } else {
            fillCatalog(TheCatalog()->sg(), rows);
            TheCatalog()->backupGrid();
        }
        TheCatalog()->beginCatalogSave();
        TheCatalog()->endCatalogSave();
    }
    if (work == QLatin1String("removegroup") && !showGenresGroup()) {
        std::fprintf(stderr, "no group shown\n");
        return 1;
    }
    // "insensitive": Title without regard to case; "two": Title and File Size; the removals: Artist
    // and Title, or File Name.
    for (QCheckBox *box : frmDupFinder->criteriaBoxes())
        box->setChecked(
            removing
                ? (work == QLatin1String("removename") ? box == frmDupFinder->cbFileName
                                                       : box == frmDupFinder->cbArtist || box == frmDupFinder->cbTitle)
                : box == frmDupFinder->cbTitle || (box == frmDupFinder->cbFileSize && work == QLatin1String("two")));
    frmDupFinder->cbCaseSensitive->setChecked(work != QLatin1String("insensitive"));
    frmDupFinder->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QString listBefore, catalogBefore;
    int ticked = 0;
    if (removing) {
        frmDupFinder->btnSearchClick();
        DuplicateList &list = frmDupFinder->list();
        const int every = work == QLatin1String("removefew") ? 100 : 2;
        list.grid().beginUpdate();
        for (int r = 1; r <= list.dataRowCount(); r += every, ++ticked)
            list.setTicked(r, true);
        list.grid().endUpdate();
        listBefore = listDigest(*frmDupFinder->sg->grid());
        catalogBefore = catalogDigest(TheCatalog()->sg());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    IdleAsAUser();
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    LoopPauseWatch watch;
    QElapsedTimer sinceCancel;
    if (work.endsWith(QLatin1String("cancel")))
        QTimer::singleShot(qEnvironmentVariableIntValue("QUAVREL_BENCH_CANCEL_MS") > 0
                               ? qEnvironmentVariableIntValue("QUAVREL_BENCH_CANCEL_MS")
                               : 500,
                           [&] {
                               if (frmProgress && frmProgress->isVisible() && frmProgress->btnCancel->isEnabled()) {
                                   sinceCancel.start();
                                   frmProgress->btnCancel->click();
                               }
                           });
    qint64 answered = -1;
    RunWatched(watch, [&] {
        if (removing)
            frmDupFinder->pRemovefromCatalogClick();
        else
            frmDupFinder->btnSearchClick();
        if (sinceCancel.isValid())
            answered = sinceCancel.elapsed();
    });
    if (removing)
        std::fprintf(stderr,
                     "%s of %d rows: \"%s\", %d ticked, catalog %s, list %s; after: catalog %s, full copy %s, list",
                     qPrintable(work), rows, qPrintable(frmDupFinder->StatusPanels[0]->text()), ticked,
                     qPrintable(catalogBefore), qPrintable(listBefore), qPrintable(catalogDigest(TheCatalog()->sg())),
                     qPrintable(catalogDigest(TheCatalog()->sgtmp())));
    else
        std::fprintf(stderr, "%s of %d rows: \"%s\", list", qPrintable(work), rows,
                     qPrintable(frmDupFinder->StatusPanels[0]->text()));
    std::fprintf(stderr, " %s", qPrintable(listDigest(*frmDupFinder->sg->grid())));
    if (work.endsWith(QLatin1String("cancel")))
        std::fprintf(stderr, answered < 0 ? ", no Cancel offered" : ", returned %lld ms after Cancel",
                     static_cast<long long>(answered));
    std::fprintf(stderr, "\n");
    EndChildWithFigures(watch, before);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    QCoreApplication app(argc, argv);
    const QList<QByteArray> filter = (argc > 1 ? QByteArray(argv[1]) : QByteArray()).split(':');
    std::printf("Duplicates Finder, Find with only Title ticked (case sensitive), or Remove from Catalog; one fresh "
                "process each\n");
    std::printf("%10s %-12s %10s %14s %14s %10s\n", "rows", "work", "time ms", "pause inside", "pause outside",
                "peak MiB");
    const QList<int> sizes = filter.first().isEmpty() ? QList<int> {1000000, 4999999}
                                                      : QList<int> {filter.first().toInt()};
    for (const int rows : sizes) {
        for (const char *work : {"find", "cancel", "insensitive", "two", "library", "remove", "removename",
                                 "removegroup", "removetitle", "removefew", "removecancel"}) {
            if (filter.size() > 1 ? filter.at(1) != work
                                  : std::strcmp(work, "find") != 0 && std::strcmp(work, "cancel") != 0)
                continue;
            const PauseFigures f = MeasureChildPauses(
                {QStringLiteral("--run"), QString::fromLatin1(work), QString::number(rows)}, 1);
            std::printf("%10d %-12s %10.0f %14.1f %14.1f %10.1f\n", rows, work, f.ms, f.inside, f.outside, f.peakMiB);
            std::fflush(stdout);
        }
    }
    return 0;
}
