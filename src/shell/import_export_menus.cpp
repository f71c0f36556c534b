#include "shell/import_export_menus.h"

#include "shell/import_catalog_file.h"
#include "shell/main_window.h"
#include "views/export_window.h"
#include "views/import_playlist_window.h"

#include <QAction>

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
    const struct {
        QAction *item;
        int index;
        void (*command)(int);
    } items[] = {
        {w->mImpBin, 1, ImportDataFileCommand},  {w->mImpCSV, 2, ImportDataFileCommand},
        {w->mImpM3U, 3, ImportPlaylistCommand},  {w->mImpPLS, 4, ImportPlaylistCommand},
        {w->mImpXLS, 5, ImportDataFileCommand},  {w->mImpSQL, 6, ImportDataFileCommand},
        {w->mImpWPL, 7, ImportPlaylistCommand},  {w->mExpBin, ExportBin, ExportCommand},
        {w->mExpCSV, ExportCsv, ExportCommand},  {w->mExpHTML, ExportHtml, ExportCommand},
        {w->mExpM3U, ExportM3u, ExportCommand},  {w->mExpPLS, ExportPls, ExportCommand},
        {w->mExpASCII, ExportTxt, ExportCommand}, {w->mExpXLS, ExportXls, ExportCommand},
        {w->mExpXML, ExportXml, ExportCommand},  {w->mExpWPL, ExportWpl, ExportCommand},
    };
    for (const auto &i : items) {
        if (!i.item)
            continue;
        i.item->setData(i.index);
        QObject::connect(i.item, &QAction::triggered, w, [command = i.command, index = i.index] { command(index); });
    }
}

