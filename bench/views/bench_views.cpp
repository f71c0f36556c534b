// Times the catalog views on a generated catalog of 100,000 rows, each beside RestoreFullGrid (the
// full copy put back into the grid) in the same run, median of five runs:
//   - choosing the Artists and the Folders group (the values gathered and sorted);
//   - clicking values that select about half the rows (the rows matched, the view built);
//   - building the explorer root and a folder of 10,000 files (the list items made);
//   - the explorer page showing a folder of 10,000 files and one of 14,019 folders, in both styles;
//   - colouring every row by its format, and removing the colours;
// the last two interleaved with RestoreFullGrid, nine rounds.
//
//   bench_views [folder]
//
// With a folder, it leaves pictures of the views there instead (a catalog of 2,000 rows in the main
// window): the groups panel with a view (groups.png), the explorer page as a list (explorer_list.png)
// and as icons (explorer_icons.png), the column chooser (columns.png) and the colour highlighting
// window with the coloured catalog behind it (colors.png, colored_grid.png).

#include "album_catalog.h"
#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/text_list_box.h"
#include "settings/options_window.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "shell/main_window.h"
#include "views/color_highlighting_window.h"
#include "views/columns_window.h"
#include "views/explorer_list.h"
#include "views/explorer_model.h"
#include "views/explorer_page.h"
#include "views/format_colors.h"
#include "views/group_values.h"
#include "views/groups_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 100000;

void report(const char *what, double ms, double baseline)
{
    std::printf("  %-44s %9.1f ms  (%.2fx RestoreFullGrid)\n", what, ms, ms / baseline);
}

// The groups panel's and the explorer's figures on one catalog in the default locale: the Artists and
// Folders values gathered and sorted, the view of the rows of half the values, and the explorer's
// items (root, the artists' folders, the folder of 10,000 files), interleaved with RestoreFullGrid.
void groupFiguresOf(StringGrid &sg, StringGrid &sgtmp, CatalogDocument &doc, const char *line)
{
    GroupContext ctx;
    ctx.scanRoot = sg.cell(ColFileDate, 0);
    QStringList artists = GatherGroupValues(sgtmp, CatalogGroup::Artists, ctx);
    QStringList folders = GatherGroupValues(sgtmp, CatalogGroup::Folders, ctx);
    // Values selecting about half the rows: the first half of each list.
    const QStringList halfArtists = artists.mid(0, artists.size() / 2);
    QStringList halfFolders;
    for (const QString &f : folders.mid(0, folders.size() / 2))
        if (!f.contains(QLatin1Char('/')))
            halfFolders << f;
    int artistRows = 0, folderRows = 0;
    // RestoreFullGrid runs twice a round and its second run counts. The first rounds change nothing
    // in the grid (the catalog as freshly loaded); the views' rounds have a baseline of their own,
    // taken after a view has spread the grid's rows over the heap, which makes every pass over them
    // (RestoreFullGrid too) several times slower.
    const auto restoreRun = CheckedRun("RestoreFullGrid", [&] {
        doc.restoreFullGrid();
        return sg.rowCount() == kRows + 1;
    });
    // The explorer's folder lists are sorted in the locale's order as the groups' values are.
    ExplorerModel model(sg);
    const QString music = QStringLiteral("/home/user/Music/"), all = music + QStringLiteral("All/");
    int musicItems = 0;
    std::vector<double> ms = InterleavedMediansMs(
        7, {restoreRun, restoreRun,
            CheckedRun("explorer root",
                       [&] {
                           model.showRoot();
                           return !model.items().isEmpty();
                       }),
            CheckedRun("explorer artists' folders",
                       [&] {
                           model.showFolder(music);
                           musicItems = int(model.items().size());
                           return musicItems > 0;
                       }),
            CheckedRun("explorer folder of 10,000 files",
                       [&] {
                           model.showFolder(all);
                           return model.items().size() == kRows / 10;
                       }),
            CheckedRun("Artists gathered",
                       [&] {
                           artists = GatherGroupValues(sgtmp, CatalogGroup::Artists, ctx);
                           return !artists.isEmpty();
                       }),
            CheckedRun("Folders gathered", [&] {
                folders = GatherGroupValues(sgtmp, CatalogGroup::Folders, ctx);
                return !folders.isEmpty();
            })});
    std::vector<double> views = InterleavedMediansMs(
        7, {restoreRun, restoreRun,
            CheckedRun("Artists view",
                       [&] {
                           BuildGroupView(sg, sgtmp, MatchGroupRows(sgtmp, CatalogGroup::Artists, halfArtists, ctx));
                           artistRows = sg.rowCount() - 1;
                           return artistRows > 0;
                       }),
            CheckedRun("Folders view", [&] {
                BuildGroupView(sg, sgtmp, MatchGroupRows(sgtmp, CatalogGroup::Folders, halfFolders, ctx));
                folderRows = sg.rowCount() - 1;
                return folderRows > 0;
            })});
    ms.erase(ms.begin());
    views.erase(views.begin());
    doc.restoreFullGrid();
    std::printf("%s, interleaved, 7 rounds\n  %-44s %9.1f ms\n", line, "RestoreFullGrid (baseline)", ms[0]);
    std::printf("    (%lld artists, %lld folders)\n", qlonglong(artists.size()), qlonglong(folders.size()));
    report("Artists group: values gathered", ms[4], ms[0]);
    report("Folders group: values gathered", ms[5], ms[0]);
    report("explorer root built (items, no list)", ms[1], ms[0]);
    report("explorer /home/user/Music/ built", ms[2], ms[0]);
    std::printf("    (%d folders)\n", musicItems);
    report("explorer folder of 10,000 files built", ms[3], ms[0]);
    std::printf("  %-44s %9.1f ms  (%.2fx RestoreFullGrid)\n", "RestoreFullGrid after a view (baseline 2)", views[0],
                views[0] / ms[0]);
    const auto reportView = [&](const char *what, double t) {
        std::printf("  %-44s %9.1f ms  (%.2fx baseline 2, %.2fx RestoreFullGrid)\n", what, t, t / views[0], t / ms[0]);
    };
    reportView("Artists: half the values clicked, view built", views[1]);
    std::printf("    (%d of %d rows shown)\n", artistRows, kRows);
    reportView("Folders: half the folders clicked, view built", views[2]);
    std::printf("    (%d of %d rows shown)\n", folderRows, kRows);
}

// The groups figures on the album-shaped catalog (the main lines) and on the old one with a folder
// per row (the worst case), each in a real locale (en_US, sorted through collation keys) and in the
// C locale (code units compared).
void groupFigures()
{
    const QLocale system;
    const struct {
        const char *name;
        std::function<void(StringGrid &, int)> build;
    } catalogs[] = {{"album catalog", BuildAlbumCatalog}, {"one folder per row (worst case)", BuildBenchCatalog}};
    for (const auto &catalog : catalogs) {
        for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
            // A freshly built catalog for each line (see groupFiguresOf).
            StringGrid sg, sgtmp;
            catalog.build(sg, kRows);
            // Every tenth row moves into one folder of 10,000 files, as in the explorer figures.
            for (int r = 1; r <= kRows; r += 10)
                sg.setCell(ColFilePath, r, QStringLiteral("/home/user/Music/All/"));
            CatalogDocument doc(sg, sgtmp);
            doc.backupGrid();
            QLocale::setDefault(locale);
            const QByteArray line =
                QStringLiteral("%1, locale %2").arg(QLatin1String(catalog.name), locale.name()).toUtf8();
            groupFiguresOf(sg, sgtmp, doc, line.constData());
        }
    }
    QLocale::setDefault(system);
}

// The main window as the program makes it, shown (frmOptions and frmMain set), and its end.
TfrmMain *showMainWindow()
{
    frmOptions = new TfrmOptions;
    auto *window = new TfrmMain;
    frmMain = window;
    window->resize(1200, 760);
    window->show();
    return window;
}

void closeMainWindow(TfrmMain *window)
{
    window->hide();
    frmMain = nullptr;
    delete window;
    delete frmOptions;
    frmOptions = nullptr;
}

// The explorer page itself, its list 930 pixels wide, as the user sees it: a folder shown (items
// gathered, the list filled, laid out and painted once) in the list style and in the icon style, for
// the folder of 10,000 files and for the folder of 14,019 folders of the catalog with a folder per
// row, interleaved with RestoreFullGrid of the same catalog.
void explorerPageFigures()
{
    TfrmMain *window = showMainWindow();
    StringGrid &sg = *window->sg->grid();
    BuildBenchCatalog(sg, kRows);
    for (int r = 1; r <= kRows; r += 10)
        sg.setCell(ColFilePath, r, QStringLiteral("/home/user/Music/All/"));
    window->catalog->backupGrid();
    window->AdvOfficePager->setCurrentIndex(1);
    QApplication::processEvents();
    QListWidget *list = window->lvExplorer;
    window->resize(window->width() + 930 - list->width(), 760);
    QApplication::processEvents();
    ExplorerPage *page = ExplorerPage::of(window);
    const auto restoreRun = CheckedRun("RestoreFullGrid", [&] {
        window->catalog->restoreFullGrid();
        return sg.rowCount() == kRows + 1;
    });
    int items[4] = {};
    const auto shown = [&](const char *what, const QString &folder, bool icons, int &count) {
        return CheckedRun(what, [=, &count] {
            page->setIconStyle(icons);
            page->ExplorerShowFolder(folder);
            list->doItemsLayout();
            list->viewport()->repaint();
            count = list->count();
            return count > 0;
        });
    };
    const QString all = QStringLiteral("/home/user/Music/All/"), music = QStringLiteral("/home/user/Music/");
    const auto filesList = shown("files, list style", all, false, items[0]);
    const auto filesIcons = shown("files, icon style", all, true, items[1]);
    const auto foldersList = shown("folders, list style", music, false, items[2]);
    const auto foldersIcons = shown("folders, icon style", music, true, items[3]);
    const std::vector<double> ms = InterleavedMediansMs(9, {restoreRun, restoreRun, filesList, filesList, filesIcons,
                                                            filesIcons, foldersList, foldersList, foldersIcons,
                                                            foldersIcons});
    const double baseline = ms[1];
    std::printf("explorer page %d px wide, folder shown (listed, laid out, painted), 9 rounds\n"
                "  %-44s %9.1f ms\n",
                list->width(), "RestoreFullGrid (baseline)", baseline);
    report("folder of 10,000 files, list style", ms[3], baseline);
    report("folder of 10,000 files, icon style", ms[5], baseline);
    report("folder of 14,019 folders, list style", ms[7], baseline);
    std::printf("    (%d items)\n", items[2]);
    report("folder of 14,019 folders, icon style", ms[9], baseline);
    closeMainWindow(window);
}

void pictures(const QDir &out)
{
    TfrmMain *window = showMainWindow();
    frmColumns = new TfrmColumns(window);
    frmFilter = new TfrmFilter(window);
    window->mGroups->setChecked(true);
    StringGrid &sg = *window->sg->grid();
    BuildBenchCatalog(sg, 2000);
    for (int r = 1; r <= 2000; r += 50)
        sg.setCell(ColFilePath, r, QStringLiteral("/home/user/Music/All/"));
    for (int c = 6; c <= 15; ++c)
        sg.hideColumn(c);
    frmColumns->syncTicksFromGrid();
    window->catalog->backupGrid();
    window->catalog->updateItemCount();
    QApplication::processEvents();

    auto *groups = window->findChild<GroupsPanel *>(QStringLiteral("GroupsPanel"));
    window->ListBoxGr->setCurrentRow(int(CatalogGroup::Genres));
    groups->groupClick();
    window->ListBox->setRowSelected(2, true);
    window->ListBox->setCurrentRow(2, QItemSelectionModel::Select);
    groups->valueClick();
    window->Edit->setText(QStringLiteral("o"));
    QApplication::processEvents();
    window->grab().save(out.filePath(QStringLiteral("groups.png")));

    window->ListBoxGr->setCurrentRow(0);
    groups->groupClick();
    window->AdvOfficePager->setCurrentIndex(1);
    ExplorerPage *explorer = ExplorerPage::of(window);
    explorer->ExplorerShowFolder(QStringLiteral("/home/user/Music/"));
    QApplication::processEvents();
    window->grab().save(out.filePath(QStringLiteral("explorer_list.png")));
    explorer->ExplorerShowFolder(QStringLiteral("/home/user/Music/All/"));
    explorer->setIconStyle(true);
    QApplication::processEvents();
    window->grab().save(out.filePath(QStringLiteral("explorer_icons.png")));
    window->AdvOfficePager->setCurrentIndex(0);

    frmColumns->show();
    QApplication::processEvents();
    frmColumns->grab().save(out.filePath(QStringLiteral("columns.png")));
    frmColumns->hide();

    frmFilter->show();
    frmFilter->cbColor->setChecked(true);
    frmFilter->cbColorClick();
    QApplication::processEvents();
    frmFilter->grab().save(out.filePath(QStringLiteral("colors.png")));
    frmFilter->hide();
    QApplication::processEvents();
    window->grab().save(out.filePath(QStringLiteral("colored_grid.png")));
    std::printf("pictures in %s\n", qPrintable(out.path()));

    frmColumns = nullptr;
    frmFilter = nullptr;
    closeMainWindow(window);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toLocal8Bit());
    QApplication app(argc, argv);
    if (argc > 1) {
        pictures(QDir(QString::fromLocal8Bit(argv[1])));
        return 0;
    }

    groupFigures();
    explorerPageFigures();

    // The explorer and the colouring, each round beside the baseline (interleaved, so that all see
    // the same machine state), on a freshly built catalog: rows spread over the heap by views make
    // every pass over them (RestoreFullGrid too) several times slower. Each piece runs right after a
    // run of its own that is not counted, as the other figures are taken warm. Colouring is timed on
    // a grid without colours and again on one coloured already; removing the colours is timed too.
    StringGrid sg, sgtmp;
    BuildBenchCatalog(sg, kRows);
    // Every tenth row moves into one folder of 10,000 files.
    for (int r = 1; r <= kRows; r += 10)
        sg.setCell(ColFilePath, r, QStringLiteral("/home/user/Music/All/"));
    CatalogDocument doc(sg, sgtmp);
    doc.backupGrid();
    QListWidget list;
    ExplorerIcons icons;
    ExplorerModel model(sg);
    const FormatColors colors = DefaultFormatColors();
    const auto restoreRun = CheckedRun("RestoreFullGrid", [&] {
        doc.restoreFullGrid();
        return sg.rowCount() == kRows + 1;
    });
    const auto rootRun = CheckedRun("explorer root", [&] {
        model.showRoot();
        FillExplorerList(list, model.items(), icons);
        return list.count() > 0;
    });
    const auto folderRun = CheckedRun("explorer folder", [&] {
        model.showFolder(QStringLiteral("/home/user/Music/All/"));
        FillExplorerList(list, model.items(), icons);
        return list.count() == kRows / 10;
    });
    const auto colourRun = CheckedRun("colouring", [&] {
        ColorCatalogRows(sg, true, colors);
        return sg.rowColor(kRows).isValid();
    });
    const auto uncolourRun = CheckedRun("colours removed", [&] {
        ColorCatalogRows(sg, false, colors);
        return !sg.rowColor(kRows).isValid();
    });
    const std::vector<double> ms = InterleavedMediansMs(9,
                                                        {restoreRun, restoreRun, rootRun, rootRun, folderRun, folderRun,
                                                         colourRun, colourRun, uncolourRun, colourRun, uncolourRun});
    const double baseline = ms[1];
    std::printf("explorer and colours, one folder per row, catalog of %d rows, interleaved, 9 rounds\n"
                "  %-44s %9.1f ms\n",
                kRows, "RestoreFullGrid (baseline)", baseline);
    report("explorer root built and listed", ms[3], baseline);
    report("explorer folder of 10,000 files listed", ms[5], baseline);
    report("every row coloured by format", ms[9], baseline);
    report("  coloured again (colours set already)", ms[7], baseline);
    report("colours removed", ms[8], baseline);
    return 0;
}
