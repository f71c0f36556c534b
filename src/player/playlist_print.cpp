#include "player/playlist_print.h"

#include "platform/string_grid.h"
#include "player/playlist_model.h"
#include "shell/catalog_print.h"

#include <QPrinter>

int PrintPlaylist(StringGrid &playlist, QWidget *parent)
{
    const bool pathShown = !playlist.isHiddenColumn(PlaylistColumn::Path);
    if (pathShown)
        playlist.hideColumn(PlaylistColumn::Path);
    int pages = 0;
    QPrinter printer(QPrinter::HighResolution);
    if (RunPrintDialog(printer, parent)) {
        PrintSettings settings;
        settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        pages = PrintCatalogGrid(playlist, settings, printer);
    }
    if (pathShown)
        playlist.unhideColumn(PlaylistColumn::Path);
    return pages;
}
