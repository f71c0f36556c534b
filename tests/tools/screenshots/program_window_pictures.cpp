// Every program window and the main window's menus, in English and in a language whose texts are
// about 40 % longer; the Options window's pages; the notification; the program and grid styles.

#include "picture_folder.h"

#include "catalog/progress_window.h"
#include "language/language_blocks.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/window_frame.h"
#include "settings/options_window.h"
#include "shell/about_window.h"
#include "shell/alert_window.h"
#include "shell/main_window.h"
#include "shell/program_language_file.h"
#include "views/export_window.h"
#include "support/language_table_check.h"
#include "support/sample_catalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

void takeMainWindow(PictureFolder &folder, const QString &language)
{
    frmMain->setWindowState(Qt::WindowNoState);
    // Sized as the program places its windows: by the frame, put right once it is known.
    SetOuterGeometry(frmMain,
                     QRect(OuterGeometry(frmMain).topLeft(), QSize(1180, 760).grownBy(WindowFrameMargins(frmMain))));
    frmMain->pToolBarShowTextClick();
    folder.take(frmMain, QStringLiteral("main-") + language);
    const QList<QMenu *> menus = {frmMain->mFile,
                                  frmMain->mEdit,
                                  frmMain->mView,
                                  frmMain->mService,
                                  frmMain->mHelp,
                                  frmMain->mWinAmp,
                                  frmMain->mIntPlayer,
                                  frmMain->sgPopupMenu,
                                  frmMain->AdvPMPlayer,
                                  frmMain->AdvPopupMenuTray,
                                  frmMain->AdvPopupMenuPlaylist,
                                  frmMain->AdvPopupMenuToolbar,
                                  frmMain->AdvPopupMenuExplorer};
    for (QMenu *menu : menus) {
        menu->popup(frmMain->mapToGlobal(QPoint(40, 40)));
        folder.take(menu, QStringLiteral("menu-%1-%2").arg(menu->objectName(), language));
        menu->hide();
    }
    frmMain->AdvOfficePager->setCurrentIndex(1);
    folder.take(frmMain, QStringLiteral("explorer-") + language);
    frmMain->AdvOfficePager->setCurrentIndex(0);
}

void takeToolWindows(PictureFolder &folder, const QString &language)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName();
        // The main window has its own pictures, the splash is gone, the picture viewer shows a
        // picture of a tag (see the tag editor's pictures).
        if (!name.startsWith(QLatin1String("frm")) || w == frmMain || name == QLatin1String("frmSplashScr")
            || name == QLatin1String("frmTagImg"))
            continue;
        if (w == frmProgress)
            frmProgress->ShowOwnWork(QStringLiteral("Scanning Tags..."), QStringLiteral("/music/ABBA/Waterloo.mp3"));
        // Add Items asks for files as it opens, and closes again when none are chosen.
        ScriptedDialogs chosen;
        if (name == QLatin1String("frmAddItems"))
            chosen.expectFiles({QStringLiteral("/music/ABBA/Waterloo.mp3"), QStringLiteral("/music/ABBA/SOS.mp3")});
        folder.take(w, name + QLatin1Char('-') + language);
        if (w == frmProgress)
            frmProgress->CloseProgress();
        w->hide();
    }
}

void takeOptionsPages(PictureFolder &folder, const QString &language)
{
    TfrmOptions &o = *frmOptions;
    for (int page = TfrmOptions::PageGeneral; page <= TfrmOptions::PageServices; ++page) {
        o.showPage(page);
        if (page != TfrmOptions::PageServices) {
            folder.take(&o, QStringLiteral("options-page%1-%2").arg(page).arg(language));
            continue;
        }
        for (int tab = 0; tab < o.OfficePager->count(); ++tab) {
            o.OfficePager->setCurrentIndex(tab);
            folder.take(&o, QStringLiteral("options-page%1-tab%2-%3").arg(page).arg(tab).arg(language));
        }
    }
    o.hide();
}

// The main window and the Options window's colours in several program and grid styles, then a grid
// with a tiled picture behind its cells and horizontal lines.
void takeStyles(PictureFolder &folder, const QTemporaryDir &dir)
{
    TfrmOptions &o = *frmOptions;
    testsupport::fillSampleCatalog(*frmMain->sg->grid());
    const struct {
        int program, grid;
        const char *name;
    } looks[] = {{4, 4, "graphite"}, {0, 0, "azure"}, {6, 6, "classic"}, {9, 9, "iceblue"}};
    for (const auto &l : looks) {
        o.cbMenuStyle->setCurrentIndex(l.program);
        o.cbGridStyle->setCurrentIndex(l.grid);
        folder.take(frmMain, QStringLiteral("style-main-") + QString::fromLatin1(l.name));
        o.showPage(TfrmOptions::PageColors);
        folder.take(&o, QStringLiteral("style-options-") + QString::fromLatin1(l.name));
        o.hide();
    }
    QImage tile(24, 24, QImage::Format_RGB32);
    tile.fill(QColor(0xF4, 0xE8, 0xD0));
    {
        QPainter p(&tile);
        p.setPen(QColor(0xD8, 0xC0, 0x98));
        p.drawLine(0, 0, 23, 23);
        p.drawLine(0, 23, 23, 0);
    }
    const QString picture = dir.filePath(QStringLiteral("tile.png"));
    tile.save(picture);
    o.chGridPicBackground->setChecked(true);
    o.edBitmap->setText(picture);
    o.chHorzLine->setChecked(true);
    frmMain->sg->setCurrentGridCell(0, 2);
    folder.take(frmMain->sg, QStringLiteral("style-grid-picture"));
}

} // namespace

void TakeProgramWindowPictures(PictureFolder &folder)
{
    QTemporaryDir dir;
    const QString longer = dir.filePath(QStringLiteral("Longer.lng"));
    testsupport::writeLanguageFile(longer, testsupport::longerEnglishTexts(ProgramLanguageFileEntries(), 0.4));
    frmMain->lblPlaylistClick(); // the playlist editor open beside the catalog
    for (const auto &[language, file] :
         {std::pair {QStringLiteral("english"), QStringLiteral("0")}, std::pair {QStringLiteral("long"), longer}}) {
        ApplyLanguage(file);
        takeMainWindow(folder, language);
        takeToolWindows(folder, language);
        takeOptionsPages(folder, language);
        frmAbout->AdvAlertWindow->showAlert(QStringLiteral("ABBA - Waterloo & <Mamma Mia>"));
        folder.take(frmAbout->AdvAlertWindow, QStringLiteral("notification-") + language);
        frmAbout->AdvAlertWindow->hide();
    }
    ApplyLanguage(QStringLiteral("0"));
    // Under a window manager: the whole screen with a framed window placed on it.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        ShowSettled(frmExport);
        folder.keep(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("screen-export"));
        frmExport->hide();
    }
    frmMain->lblPlaylistClick();
}

void TakeStylePictures(PictureFolder &folder)
{
    QTemporaryDir dir;
    takeStyles(folder, dir);
}
