// Times the catalog views on a generated catalog of 100,000 rows, each beside RestoreFullGrid (the
// full copy put back into the grid) in the same run, median of five runs:
//   - choosing the Artists and the Folders group (the values gathered and sorted);
//   - clicking values that select about half the rows (the rows matched, the view built);
//   - building the explorer root and a folder of 10,000 files (the list items made);
//   - colouring every row by its format, and removing the colours;
// the last two interleaved with RestoreFullGrid, nine rounds.
//
//   bench_views [folder]
//
// With a folder, it leaves pictures of the views there instead (a catalog of 2,000 rows in the main
// window): the groups panel with a view (groups.png), the explorer page as a list (explorer_list.png)
// and as icons (explorer_icons.png), the column chooser (columns.png) and the colour highlighting
// window with the coloured catalog behind it (colors.png, colored_grid.png).

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/options_window.h"
#include "shell/catalog_columns.h"
#include "shell/catalog_document.h"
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
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRows = 100000;

void report(const char *what, double ms, double baseline)
{
    std::printf("  %-44s %9.1f ms  (%.2fx RestoreFullGrid)\n", what, ms, ms / baseline);
}

// The generated catalog, every tenth row moved into one folder of 10,000 files, and its full copy.
void buildCatalog(CatalogDocument &doc)
{
    BuildBenchCatalog(doc.sg(), kRows);
    for (int r = 1; r <= kRows; r += 10)
        doc.sg().setCell(ColFilePath, r, QStringLiteral("/home/user/Music/All/"));
    doc.backupGrid();
}

void pictures(const QDir &out)
{
    frmOptions = new TfrmOptions;
    auto *window = new TfrmMain;
    frmMain = window;
    frmColumns = new TfrmColumns(window);
    frmFilter = new TfrmFilter(window);
    window->resize(1200, 760);
    window->mGroups->setChecked(true);
    window->show();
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
    window->ListBox->item(2)->setSelected(true);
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

    window->hide();
    frmColumns = nullptr;
    frmFilter = nullptr;
    frmMain = nullptr;
    delete window;
    delete frmOptions;
    frmOptions = nullptr;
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

    StringGrid sg, sgtmp;
    CatalogDocument doc(sg, sgtmp);
    buildCatalog(doc);
    const QString root = sg.cell(ColFileDate, 0);

    const double restore = MedianMsOfRuns(5, [&] {
        doc.restoreFullGrid();
        return sg.rowCount() == kRows + 1;
    });
    std::printf("catalog of %d rows\n  %-44s %9.1f ms\n", kRows, "RestoreFullGrid (baseline)", restore);

    GroupContext ctx;
    ctx.scanRoot = root;
    QStringList artists, folders;
    report("Artists group: values gathered", MedianMsOfRuns(5, [&] {
               artists = GatherGroupValues(sgtmp, CatalogGroup::Artists, ctx);
               return !artists.isEmpty();
           }), restore);
    report("Folders group: values gathered", MedianMsOfRuns(5, [&] {
               folders = GatherGroupValues(sgtmp, CatalogGroup::Folders, ctx);
               return !folders.isEmpty();
           }), restore);

    // Values selecting about half the rows: the first half of each list.
    const QStringList halfArtists = artists.mid(0, artists.size() / 2);
    QStringList halfFolders;
    for (const QString &f : folders.mid(0, folders.size() / 2))
        if (!f.contains(QLatin1Char('/')))
            halfFolders << f;
    int shown = 0;
    report("Artists: half the values clicked, view built", MedianMsOfRuns(5, [&] {
               BuildGroupView(sg, sgtmp, MatchGroupRows(sgtmp, CatalogGroup::Artists, halfArtists, ctx));
               shown = sg.rowCount() - 1;
               return shown > 0;
           }), restore);
    std::printf("    (%d of %d rows shown)\n", shown, kRows);
    QVector<int> matched;
    report("  of which the rows matched", MedianMsOfRuns(5, [&] {
               matched = MatchGroupRows(sgtmp, CatalogGroup::Artists, halfArtists, ctx);
               return !matched.isEmpty();
           }), restore);
    report("  of which the view built", MedianMsOfRuns(5, [&] {
               BuildGroupView(sg, sgtmp, matched);
               return sg.rowCount() > 1;
           }), restore);
    report("Folders: half the folders clicked, view built", MedianMsOfRuns(5, [&] {
               BuildGroupView(sg, sgtmp, MatchGroupRows(sgtmp, CatalogGroup::Folders, halfFolders, ctx));
               shown = sg.rowCount() - 1;
               return shown > 0;
           }), restore);
    std::printf("    (%d of %d rows shown)\n", shown, kRows);
    doc.restoreFullGrid();

    // The explorer and the colouring, each round beside the baseline (interleaved, so that all see
    // the same machine state). Each piece runs right after a run of its own that is not counted, as
    // the other figures are taken warm (five runs in a row). Colouring is timed on a grid without
    // colours and again on one coloured already; removing the colours is timed as well.
    //
    // A catalog of its own, freshly built as the one the first baseline ran on: the views above leave
    // the rows of sg spread over the heap, which makes every pass over them (RestoreFullGrid too)
    // several times slower.
    StringGrid esg, esgtmp;
    CatalogDocument edoc(esg, esgtmp);
    buildCatalog(edoc);
    QListWidget list;
    ExplorerIcons icons;
    ExplorerModel model(esg);
    const FormatColors colors = DefaultFormatColors();
    const auto restoreRun = CheckedRun("RestoreFullGrid", [&] {
        edoc.restoreFullGrid();
        return esg.rowCount() == kRows + 1;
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
        ColorCatalogRows(esg, true, colors);
        return esg.rowColor(kRows).isValid();
    });
    const auto uncolourRun = CheckedRun("colours removed", [&] {
        ColorCatalogRows(esg, false, colors);
        return !esg.rowColor(kRows).isValid();
    });
    const std::vector<double> ms = InterleavedMediansMs(9,
                                                        {restoreRun, restoreRun, rootRun, rootRun, folderRun, folderRun,
                                                         colourRun, colourRun, uncolourRun, colourRun, uncolourRun});
    const double baseline = ms[1];
    std::printf("interleaved, 9 rounds\n  %-44s %9.1f ms\n", "RestoreFullGrid (baseline)", baseline);
    report("explorer root built and listed", ms[3], baseline);
    report("explorer folder of 10,000 files listed", ms[5], baseline);
    report("every row coloured by format", ms[9], baseline);
    report("  coloured again (colours set already)", ms[7], baseline);
    report("colours removed", ms[8], baseline);
    return 0;
}
