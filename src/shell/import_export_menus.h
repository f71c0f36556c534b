#pragma once

// The File menu's Import and Export submenus.
//
// Import: the binary, CSV, spreadsheet and SQL items run the Import dialog with their filter entry
// and import the chosen file; the playlist items set the entry and open the playlist import window.
// Export: each format item sets the Export dialog's filter index to its format and opens the Export
// window. The picture items save what the catalog view shows as a JPEG or BMP file, or put it on
// the clipboard.

class TfrmMain;

// The filter index of each format item of the Export submenu (also kept in the item's data()).
enum ExportFormatIndex : int {
    ExportBin = 1,
    ExportCsv = 2,
    ExportHtml = 3,
    ExportM3u = 4,
    ExportPls = 5,
    ExportTxt = 6,
    ExportXls = 7,
    ExportXml = 8,
    ExportWpl = 9,
};

// The menu handlers (the window pointers they open may be null: then only the index is set).
void ImportDataFileCommand(int filterIndex);
void ImportPlaylistCommand(int filterIndex);
void ExportCommand(int format);

void WireImportExportMenus(TfrmMain *window);
// The picture commands of the Export submenu (JPEG, BMP, clipboard) and the rating stars of the view.
void WirePictureExports(TfrmMain *window);
