// Times the repaint of a catalog grid (5,000 generated rows, 25 columns, 1400 x 900 pixels) that
// holds one long text in a shown cell of the Title column, beside the same grid with short texts
// only, in one run (nine interleaved rounds, median): texts of 100, 1 M, 3 M and 25 M characters,
// a 1 M text in every shown row of the column, and the same with highlighting on. Then a list of
// the program's texts (as the groups' values and the explorer show them, elided in the middle)
// with one item of 25 M characters beside one of short items. Last, the 1 M and 3 M texts drawn the
// way Qt draws a whole line (a plain item delegate given the whole first line), for comparison,
// and the peak memory growth of each repaint of a 25 M text.
//
//   bench_longtexts

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"

#include "platform/cell_text_delegate.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 5000;
constexpr int kTitle = 1;

// The way a whole first line reaches Qt: the display text of every cell is its first line, whole.
class WholeLineModel : public QAbstractTableModel {
public:
    explicit WholeLineModel(const StringGrid &grid) : m_grid(grid) {}
    int rowCount(const QModelIndex & = {}) const override { return m_grid.rowCount() - 1; }
    int columnCount(const QModelIndex & = {}) const override { return 23; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const QStringView text = m_grid.cellView(index.column(), index.row() + 1);
        qsizetype end = 0;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        return text.first(end).toString();
    }

private:
    const StringGrid &m_grid;
};

QString longTitle(qsizetype size)
{
    const QString word = QStringLiteral("Symphony No. 9 in D minor, Op. 125 ");
    QString text;
    text.reserve(size + word.size());
    while (text.size() < size)
        text += word;
    text.truncate(size);
    return text;
}

std::unique_ptr<StringGridView> catalogView(const std::vector<std::pair<int, QString>> &titles)
{
    auto view = std::make_unique<StringGridView>();
    BuildBenchCatalog(*view->grid(), kRows);
    for (const auto &[row, text] : titles)
        view->grid()->setCell(kTitle, row, text);
    view->grid()->setColWidth(kTitle, 260);
    view->resize(1400, 900);
    view->grab();
    return view;
}

void paint(QWidget &w)
{
    w.grab();
}

double peakGrowthMiB(QWidget &w)
{
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    paint(w);
    return (ProcStatusKb("VmHWM:") - before) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<std::pair<int, QString>> everyRow;
    for (int r = 1; r <= 40; ++r)
        everyRow.emplace_back(r, longTitle(1'000'000));
    struct Case {
        const char *name;
        std::unique_ptr<StringGridView> view;
    };
    std::vector<Case> cases;
    cases.push_back({"short texts only (baseline)", catalogView({})});
    cases.push_back({"one title of 100 characters", catalogView({{5, longTitle(100)}})});
    cases.push_back({"one title of 1 M characters", catalogView({{5, longTitle(1'000'000)}})});
    cases.push_back({"one title of 3 M characters", catalogView({{5, longTitle(3'000'000)}})});
    cases.push_back({"one title of 25 M characters", catalogView({{5, longTitle(25'000'000)}})});
    cases.push_back({"40 shown titles of 1 M characters", catalogView(everyRow)});
    const size_t gridCases = cases.size();
    cases.push_back({"short texts, highlighting on", catalogView({})});
    cases.push_back({"one title of 25 M, highlighting on", catalogView({{5, longTitle(25'000'000)}})});
    for (size_t i = gridCases; i < cases.size(); ++i)
        cases[i].view->gridModel()->setHighlight(QStringLiteral("zqx"), Qt::CaseInsensitive);

    std::vector<std::function<void()>> work;
    for (Case &c : cases)
        work.push_back([&c] { paint(*c.view); });

    // Lists of the program's texts.
    auto makeList = [](const QString &longItem) {
        auto list = std::make_unique<QListWidget>();
        list->setItemDelegate(new CellTextDelegate(list.get()));
        list->setTextElideMode(Qt::ElideMiddle);
        list->setUniformItemSizes(true);
        for (int i = 0; i < 200; ++i)
            list->addItem(QStringLiteral("Artist number %1").arg(i));
        if (!longItem.isEmpty())
            list->item(3)->setText(longItem);
        list->resize(300, 900);
        list->grab();
        return list;
    };
    auto shortList = makeList(QString());
    auto longList = makeList(longTitle(25'000'000));
    work.push_back([&] { paint(*shortList); });
    work.push_back([&] { paint(*longList); });

    const std::vector<double> ms = InterleavedMediansMs(9, work);
    std::printf("grid repaint, %d rows x 25 columns, 1400 x 900 (median of 9 interleaved rounds)\n", kRows);
    for (size_t i = 0; i < cases.size(); ++i) {
        const double base = i < gridCases ? ms[0] : ms[gridCases];
        std::printf("  %-40s %8.2f ms  (%.2fx)\n", cases[i].name, ms[i], ms[i] / base);
    }
    const size_t l = cases.size();
    std::printf("list repaint, 200 items, 300 x 900, elided in the middle\n");
    std::printf("  %-40s %8.2f ms\n", "short items only (baseline)", ms[l]);
    std::printf("  %-40s %8.2f ms  (%.2fx)\n", "one item of 25 M characters", ms[l + 1], ms[l + 1] / ms[l]);

    // Qt given the whole first line.
    std::printf("the whole first line laid out by Qt (a plain delegate), one repaint each\n");
    for (size_t i : {size_t(2), size_t(3)}) {
        QTableView whole;
        WholeLineModel model(*cases[i].view->grid());
        whole.setModel(&model);
        whole.setItemDelegate(new QStyledItemDelegate(&whole));
        whole.setColumnWidth(kTitle, 260);
        whole.resize(1400, 900);
        const double t = MedianMsOfRuns(3, [&] {
            whole.grab();
            return true;
        });
        std::printf("  %-40s %8.2f ms  (%.2fx the baseline above)\n", cases[i].name, t, t / ms[0]);
    }

    std::printf("peak memory growth of one repaint\n");
    std::printf("  %-40s %8.1f MiB\n", "short texts only", peakGrowthMiB(*cases[0].view));
    std::printf("  %-40s %8.1f MiB\n", "one title of 25 M characters", peakGrowthMiB(*cases[4].view));
    std::printf("  %-40s %8.1f MiB\n", "list with an item of 25 M characters", peakGrowthMiB(*longList));
    return 0;
}
