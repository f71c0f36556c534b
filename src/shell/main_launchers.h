#pragma once

// The main window's commands that only prepare another window and open it: with the catalog's
// selection, with a mode, or after a progress job has loaded the selected files.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class TfrmMain;

// What the launchers take from subsystems that come later; each command that needs a missing one
// stays disabled.
struct LauncherHooks {
    // Every audio file under the explorer page's selected items, as plain paths.
    std::function<QStringList()> explorerSelection;
    // Hands files to the converter product in the format with this index (0 MP3 ... 10 AAC).
    std::function<void(const QStringList &files, int format)> sendToConverter;
};
LauncherHooks &launcherHooks();

// What the Copy / Move window's source box shows.
struct CopyMoveSource {
    bool explorerPage = false;
    // Grid page: the selection's top and bottom rows, and the top row's File Path and File Name.
    int top = -1, bottom = -1;
    QString filePath, fileName;
    // Explorer page: the number of selected items, the first one's caption and the address box text.
    int selectedItems = 0;
    QString itemCaption, address;
};
// One selected row: its full path; one explorer item: the address followed by the item (at the
// explorer's root, the item's own folder path ending in "/"); anything else: "<Multiple files>".
QString CopyMoveSourceText(const CopyMoveSource &source);

// The address of the home-page command and the Tell-a-friend mail.
QString HomePageAddress();
QString TellFriendAddress();

// Runs the job that fills window with the catalog selection (unless the catalog is empty), then shows
// the window modally.
void OpenWithCatalogSelection(QDialog *window, qint16 job, bool flag);

// Connects the launchers to the main menu, the grid's and the explorer's popup menus and the toolbars.
void WireMainLaunchers(TfrmMain *w);
