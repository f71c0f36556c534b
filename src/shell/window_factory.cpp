#include "shell/window_factory.h"
#include "shell/program_jobs.h"

#include "catalog/add_items_window.h"
#include "catalog/new_catalog_window.h"
#include "catalog/progress_window.h"
#include "catalog/refresh_window.h"
#include "nametools/add_characters_window.h"
#include "nametools/copy_move_window.h"
#include "nametools/copy_move_wiring.h"
#include "nametools/delete_characters_window.h"
#include "nametools/filename_to_tag_window.h"
#include "nametools/replace_list_window.h"
#include "nametools/tag_to_filename_window.h"
#include "nametools/trim_spaces_window.h"
#include "platform/window_fit.h"
#include "platform/window_frame.h"
#include "player/jump_to_time_window.h"
#include "player/lyrics_window.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/window_positions.h"
#include "shell/about_window.h"
#include "shell/auto_update_window.h"
#include "document/catalog_state.h"
#include "shell/check_list_popup.h"
#include "shell/edits_popup.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "tageditor/picture_viewer_window.h"
#include "tageditor/tag_editor_window.h"
#include "tageditor/track_numbering_window.h"
#include "views/color_highlighting_window.h"
#include "views/columns_window.h"
#include "views/duplicate_finder_window.h"
#include "views/export_window.h"
#include "views/find_window.h"
#include "views/import_playlist_window.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace {

struct Created {
    QPointer<QWidget> window;
    std::function<void()> clearPointer;
};

std::vector<Created> &created()
{
    static std::vector<Created> list;
    return list;
}

QStringList &createdClasses()
{
    static QStringList list;
    return list;
}

// Creates one window into its global pointer. Tool windows belong to the main window, so they stay
// in front of it and share its task bar entry.
template<typename T>
void create(T *&global, QWidget *owner)
{
    global = new T(owner);
    {
        // The designed geometry (column widths of the catalog grid among it) is no change of the
        // catalog.
        const CatalogViewChange designed;
        GiveDesignedSize(global);
        FitWindowToLayoutWhenShown(global);
    }
    // Under a window manager every window keeps its frame's place and size between showings.
    TrackWindowFrame(global);
    created().push_back({global, [&global] { global = nullptr; }});
    createdClasses().append(QString::fromLatin1(global->metaObject()->className()));
}

} // namespace

void CreateProgramWindows()
{
    RegisterProgramJobs();
    createdClasses().clear();
    create(frmMain, nullptr);
    create(frmSplashScr, nullptr);
    QWidget *owner = frmMain;
    create(frmTagEdit, owner);
    create(frmNewCatalog, owner);
    create(frmColumns, owner);
    create(frmFind, owner);
    create(frmAbout, owner);
    create(frmTagImg, owner);
    create(frmTagTrackNum, owner);
    create(frmProgress, owner);
    create(frmTagFName, owner);
    create(frmFNameTag, owner);
    create(frmSymbReplace, owner);
    create(frmSymbAdd, owner);
    create(frmSymbDel, owner);
    create(frmDelSpaces, owner);
    create(frmImportPlaylist, owner);
    create(frmExport, owner);
    create(frmDupFinder, owner);
    create(frmAddItems, owner);
    create(frmCopyMove, owner);
    WireCopyMoveAndConverter();
    create(frmRefresh, owner);
    create(frmFilter, owner);
    create(frmJumpToTime, owner);
    create(frmAutoUpdate, owner);
    WireUpdateCheck();
    create(frmOptions, owner);
    // The Options window is made: every setting goes into the windows made so far, the language and
    // the appearance are applied, and the splash window closes.
    if (SettingsIni)
        LoadAllSettings();
    create(frmLyrics, owner);
    // The shared edit and check-list menus on the fields and groups of every window.
    AttachEditsPopupsToWindows();
    AttachCheckListPopupsToWindows();
}

void DestroyProgramWindows()
{
    auto &list = created();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        delete it->window.data();
        it->clearPointer();
    }
    list.clear();
}

QStringList CreatedWindowClasses()
{
    return createdClasses();
}
