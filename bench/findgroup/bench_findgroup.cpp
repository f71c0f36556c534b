// Times, on a generated 100,000-row catalog (median of five runs each):
//  - Find over five columns (File Name, Artist, Title, Album, Comment) in
//  substring and in
//    whole-word mode, results written into a result grid, beside a plain loop
//    that upper-cases the same cells and tests contains;
//  - the duplicate search by File Name and File Size (grouping, filling and
//  colouring the list),
//    beside sorting the same 100,000 File Name values with the collator.
//
//   bench_findgroup [folder]
//
// With a folder, it also leaves there what the two windows look like over a small catalog: Find with
// results (find.png), the duplicate finder with coloured groups and ticked rows (duplicates.png),
// and the Export window (export.png).

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "views/duplicate_finder_window.h"
#include "views/duplicate_list.h"
#include "views/export_window.h"
#include "views/find_search.h"
#include "views/find_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 5;
const int kColumns[] = {ColFileName, ColArtist, ColTitle, ColAlbum, ColComment};

// The two windows over the first rows of the catalog, with a few copies, saved as pictures.
void savePictures(const StringGrid &big, const QString &folder)
{
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    const int rows = 60;
    sg.setRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        QStringList cells = big.rowCells(1 + (r - 1) % 40, BenchCatalogColumns);
        if (r > 40)
            cells[ColFilePath] = QStringLiteral("/home/user/Copies/");
        sg.setRowCells(r, cells);
    }
    BindCatalogDocument(&sg, &sgtmp);
    TheCatalog()->backupGrid();
    {
        TfrmFind find;
        find.resize(760, 520);
        find.ComboBox->addItems({QStringLiteral("ocean"), QStringLiteral("golden")});
        find.ComboBox->setEditText(QStringLiteral("river"));
        find.cbWholeWords->setChecked(true);
        find.show();
        find.btnFindClick();
        QApplication::processEvents();
        find.grab().save(QDir(folder).filePath(QStringLiteral("find.png")));
    }
    {
        TfrmDupFinder dup;
        dup.resize(900, 540);
        dup.show();
        dup.btnSearchClick();
        for (int r : {2, 4, 5})
            dup.list().setTicked(r, true);
        dup.UpdateStatusBar();
        dup.sg->setCurrentGridCell(1, 3);
        QApplication::processEvents();
        dup.grab().save(QDir(folder).filePath(QStringLiteral("duplicates.png")));
    }
    {
        TfrmExport exp;
        exp.edPath->setText(QStringLiteral("/home/user/Music/Lists/favourites.m3u"));
        exp.rbtnExportSel->setChecked(true);
        exp.show();
        QApplication::processEvents();
        exp.grab().save(QDir(folder).filePath(QStringLiteral("export.png")));
    }
    BindCatalogDocument(nullptr, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StringGrid catalog;
    BuildBenchCatalog(catalog, kRows);
    // Every 50th file a second time in another folder, so that the duplicate
    // search finds groups.
    const int extra = kRows / 50;
    catalog.setRowCount(kRows + 1 + extra);
    for (int i = 0; i < extra; ++i) {
        const int from = 1 + i * 50;
        QStringList cells = catalog.rowCells(from, BenchCatalogColumns);
        cells[ColFilePath] = QStringLiteral("/home/user/Copies/");
        catalog.setRowCells(kRows + 1 + i, cells);
    }
    std::printf("catalog of %d rows\n", catalog.rowCount() - 1);
    if (argc > 1)
        savePictures(catalog, QString::fromLocal8Bit(argv[1]));

    const QString text = QStringLiteral("silver");
    for (bool whole : {false, true}) {
        int found = 0, baseFound = 0;
        const double baseline = MedianMsOfRuns(kRuns, [&] {
            const QString upper = text.toUpper();
            int n = 0;
            std::vector<bool> listed(size_t(catalog.rowCount()), false);
            for (int c : kColumns)
                for (int r = 1; r < catalog.rowCount(); ++r)
                    if (!listed[size_t(r)] && catalog.cell(c, r).toUpper().contains(upper)) {
                        listed[size_t(r)] = true;
                        ++n;
                    }
            baseFound = n;
            return true;
        });
        const double find = MedianMsOfRuns(kRuns, [&] {
            StringGrid results;
            results.setColCount(FindResultCol::Shown);
            FindRun::ResetResults(results);
            FindRun run(catalog, results, text, false, whole);
            for (int c : kColumns)
                run.searchColumn(c, QStringLiteral("x"));
            found = run.resultCount();
            return true;
        });
        std::printf("Find \"%s\" %-10s  plain upper-case + contains loop %8.1f ms "
                    "(%d rows)   Find %8.1f ms (%d "
                    "rows)   ratio %.2f\n",
                    qPrintable(text), whole ? "whole word" : "substring", baseline, baseFound, find, found,
                    find / baseline);
    }

    int surplus = 0;
    const double sortBase = MedianMsOfRuns(kRuns, [&] {
        std::vector<QString> values;
        values.reserve(size_t(catalog.rowCount()));
        for (int r = 1; r < catalog.rowCount(); ++r)
            values.push_back(catalog.cell(ColFileName, r));
        QCollator collator {QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(values.begin(), values.end(),
                  [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        return !values.empty();
    });
    int listRows = 0;
    const double group = MedianMsOfRuns(kRuns, [&] {
        StringGrid results;
        DuplicateList list(results);
        list.setupColumns();
        surplus = list.search(catalog, {ColFileName, ColFileSize}, false);
        listRows = results.rowCount() - 1;
        return true;
    });
    std::printf("Duplicates by File Name + File Size: collator sort of the File "
                "Names %8.1f ms   search %8.1f ms "
                "(%d rows listed, %d surplus)   ratio %.2f\n",
                sortBase, group, listRows, surplus, group / sortBase);
    return 0;
}
