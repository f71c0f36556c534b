#include "shell/import_export_menus.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/grid_picture_export.h"
#include "shell/import_catalog_file.h"
#include "platform/rating_images.h"
#include "shell/main_window.h"
#include "views/export_window.h"
#include "views/import_playlist_window.h"

#include <QAction>
#include <QPixmap>

void ImportDataFileCommand(int filterIndex)
{
    if (RunImportDialog(filterIndex))
        ImportCatalogFile(ImportDialog().fileName, true);
}

void ImportPlaylistCommand(int filterIndex)
{
    ImportDialog().filterIndex = filterIndex;
    if (frmImportPlaylist)
        frmImportPlaylist->exec();
}

void ExportCommand(int format)
{
    ExportDialog().filterIndex = format;
    if (frmExport)
        frmExport->exec();
}

void WireImportExportMenus(TfrmMain *w)
{
    InstallImportHooks();
    InstallPlaylistImportHooks();
    const struct {
        QAction *item;
        int index;
        void (*command)(int);
    } items[] = {
        {w->mImpBin, 1, ImportDataFileCommand},   {w->mImpCSV, 2, ImportDataFileCommand},
        {w->mImpM3U, 3, ImportPlaylistCommand},   {w->mImpPLS, 4, ImportPlaylistCommand},
        {w->mImpXLS, 5, ImportDataFileCommand},   {w->mImpSQL, 6, ImportDataFileCommand},
        {w->mImpWPL, 7, ImportPlaylistCommand},   {w->mExpBin, ExportBin, ExportCommand},
        {w->mExpCSV, ExportCsv, ExportCommand},   {w->mExpHTML, ExportHtml, ExportCommand},
        {w->mExpM3U, ExportM3u, ExportCommand},   {w->mExpPLS, ExportPls, ExportCommand},
        {w->mExpASCII, ExportTxt, ExportCommand}, {w->mExpXLS, ExportXls, ExportCommand},
        {w->mExpXML, ExportXml, ExportCommand},   {w->mExpWPL, ExportWpl, ExportCommand},
    };
    for (const auto &i : items) {
        if (!i.item)
            continue;
        i.item->setData(i.index);
        QObject::connect(i.item, &QAction::triggered, w, [command = i.command, index = i.index] { command(index); });
    }
    WirePictureExports(w);
}

void WirePictureExports(TfrmMain *w)
{
    // The star pictures of the rating column, the same ones the web page export writes.
    if (w->sg) {
        QVector<QPixmap> stars;
        for (const QImage &image : RatingStarImages())
            stars << QPixmap::fromImage(image);
        w->sg->gridModel()->setImageList(stars);
    }
    QObject::connect(w->mExpJpeg, &QAction::triggered, w, [w] { ExportGridPictureCommand(w->sg, 1); });
    QObject::connect(w->mExpBitmap, &QAction::triggered, w, [w] { ExportGridPictureCommand(w->sg, 2); });
    QObject::connect(w->mExpToClipboard, &QAction::triggered, w, [w] { GridPictureToClipboard(w->sg); });
}
