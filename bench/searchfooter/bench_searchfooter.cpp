// Times the search footer of a grid over a generated 100,000-row catalog (25 columns, the hidden
// ones not searched) in one run, median of five:
//   - Find next from the first cell for a text that only the last row holds (the whole grid is walked);
//   - auto search while five characters of that text are typed (five searches from the top);
// beside a plain loop of QString::contains over the same cells (grid.cell(col, row) of the shown
// columns, row after row, stopping at the first match), and a loop over the same texts copied into
// QStrings beforehand (contains alone, no cell access).
//
//   bench_searchfooter

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"

#include "platform/grid_search_footer.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
const QString kNeedle = QStringLiteral("zqxjw");

// The plain loop: the first cell from the top (shown columns) whose text holds text.
QPoint plainFind(const StringGrid &g, const QVector<int> &columns, const QString &text)
{
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c : columns)
            if (g.cell(c, r).contains(text, Qt::CaseInsensitive))
                return {c, r};
    return {-1, -1};
}

QPoint copiedFind(const std::vector<QString> &cells, int width, const QString &text)
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].contains(text, Qt::CaseInsensitive))
            return {int(i % width), int(i / width) + 1};
    return {-1, -1};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    StringGridView view;
    StringGrid &g = *view.grid();
    BuildBenchCatalog(g, kRows);
    g.setCell(6, kRows, QStringLiteral("comment %1 end").arg(kNeedle));
    view.resize(1000, 700);

    GridSearchFooter *footer = view.searchFooter();
    footer->show();
    const GridTextQuery query = [&] {
        footer->edSearch->setText(kNeedle);
        return footer->query();
    }();
    const QVector<int> columns = query.columns;
    std::vector<QString> copied;
    copied.reserve(size_t(kRows) * size_t(columns.size()));
    for (int r = 1; r <= kRows; ++r)
        for (int c : columns)
            copied.push_back(g.cell(c, r));
    std::printf("catalog of %d rows, %lld shown columns searched\n", kRows, static_cast<long long>(columns.size()));

    // Find next from the first cell.
    QPoint found;
    const double findNext = MedianMsOfRuns(5, [&] {
        view.setCurrentGridCell(0, 1);
        const bool ok = footer->findNext();
        found = ok ? QPoint(view.gridModel()->gridColumn(view.currentIndex().column()), view.currentGridRow())
                   : QPoint();
        return ok && found == QPoint(6, kRows);
    });
    const double plainNext = MedianMsOfRuns(5, [&] { return plainFind(g, columns, kNeedle) == QPoint(6, kRows); });
    const double copiedNext = MedianMsOfRuns(
        5, [&] { return copiedFind(copied, int(columns.size()), kNeedle).y() == kRows; });

    // Auto search while five characters are typed.
    footer->setAutoSearch(true);
    const double autoSearch = MedianMsOfRuns(5, [&] {
        footer->edSearch->clear();
        for (const QChar ch : kNeedle) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(footer->edSearch, &press);
        }
        return view.currentGridRow() == kRows;
    });
    const double plainAuto = MedianMsOfRuns(5, [&] {
        QPoint last;
        for (int n = 1; n <= kNeedle.size(); ++n)
            last = plainFind(g, columns, kNeedle.left(n));
        return last.y() == kRows;
    });
    const double copiedAuto = MedianMsOfRuns(5, [&] {
        QPoint last;
        for (int n = 1; n <= kNeedle.size(); ++n)
            last = copiedFind(copied, int(columns.size()), kNeedle.left(n));
        return last.y() == kRows;
    });

    std::printf("find next (whole grid):  footer %8.1f ms   plain loop %8.1f ms (ratio %.2f)   contains alone %8.1f ms "
                "(ratio %.2f)\n",
                findNext, plainNext, findNext / plainNext, copiedNext, findNext / copiedNext);
    std::printf("auto search, 5 keys:     footer %8.1f ms   plain loop %8.1f ms (ratio %.2f)   contains alone %8.1f ms "
                "(ratio %.2f)\n",
                autoSearch, plainAuto, autoSearch / plainAuto, copiedAuto, autoSearch / copiedAuto);
    return 0;
}
