/*
 * Copies column widths between the program's grids and the settings, driven by one table that
 * pairs a settings section with a window and a grid name. Loading and saving both walk this table
 * and skip grids that are not found. Loading also records whether the catalog grid still lacks
 * stored widths, for the code that later fits them to the texts.
 */
#include "settings/column_widths.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/setting_binding.h"
#include "settings/settings_ini.h"

namespace {

// The named control may be a view, whose grid is then taken, or a grid itself; for anything else
// the result is null.
StringGrid *findGrid(const ColumnWidthGrid &g)
{
    QObject *o = FindControl(QString::fromLatin1(g.window), QString::fromLatin1(g.grid));
    if (auto *v = qobject_cast<StringGridView *>(o))
        return v->grid();
    return qobject_cast<StringGrid *>(o);
}

bool g_catalogWidthsToFit = false;

QString colName(int position)
{
    return QStringLiteral("Col") + QString::number(position);
}

} // namespace

const QList<ColumnWidthGrid> &ColumnWidthGrids()
{
    static const QList<ColumnWidthGrid> grids = {
        {"CatalogColSizes", "frmMain", "sg"},           {"TagEditColSizes", "frmTagEdit", "sg"},
        {"TagEditColSizesV1", "frmTagEdit", "sgid3v1"}, {"FindColSizes", "frmFind", "sg"},
        {"DupFinderColSizes", "frmDupFinder", "sg"},    {"FNameTagColSizes1", "frmFNameTag", "sg1"},
        {"FNameTagColSizes2", "frmFNameTag", "sg2"},    {"TagFNameColSizes1", "frmTagFName", "sg"},
        {"TagFNameColSizes2", "frmTagFName", "sgTmp"},
    };
    return grids;
}

void SaveColSizes(const StringGrid &grid, const QString &section)
{
    for (int c = 0; c < grid.colCount(); ++c)
        SettingsIni->WriteNumber(section, colName(c), grid.colWidth(c));
}

void LoadColSizes(StringGrid &grid, const QString &section)
{
    // Only columns the grid has at this moment are read, so its column count must be set before
    // loading.
    for (int c = 0; c < grid.colCount(); ++c) {
        const auto stored = SettingsIni->ReadNumber(section, colName(c));
        // A missing or negative number leaves the present width alone.
        if (stored && *stored >= 0 && *stored != grid.colWidth(c))
            grid.setColWidth(c, *stored);
    }
}

bool CatalogWidthsToFit()
{
    return g_catalogWidthsToFit;
}

void SetCatalogWidthsToFit(bool on)
{
    g_catalogWidthsToFit = on;
}

void LoadAllColumnWidths()
{
    for (const ColumnWidthGrid &g : ColumnWidthGrids()) {
        StringGrid *grid = findGrid(g);
        const QString section = QString::fromLatin1(g.section);
        const bool stored = SettingsIni->KeyExists(section);
        // Set before the checks below, because the case it reports, a grid without stored widths,
        // is one they skip. A missing grid clears it.
        if (section == QLatin1String("CatalogColSizes"))
            g_catalogWidthsToFit = grid && !stored;
        if (!grid || !stored)
            continue;
        if (section == QLatin1String("CatalogColSizes") && grid->rowCount() != 2)
            continue;
        LoadColSizes(*grid, section);
    }
}

void SaveAllColumnWidths()
{
    for (const ColumnWidthGrid &g : ColumnWidthGrids()) {
        // The section of a grid that does not exist now is left as it was stored.
        if (StringGrid *grid = findGrid(g))
            SaveColSizes(*grid, QString::fromLatin1(g.section));
    }
}
