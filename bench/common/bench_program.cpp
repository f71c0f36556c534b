/*
 * Brings up the program's windows inside a bench and gives them a generated catalog. UseBenchHome
 * has to run before StartBenchProgram, which creates the settings, and a BenchApplication must
 * exist before the windows do. LoadSavedBenchCatalog comes last, as it fills the catalog the
 * program already holds.
 */
#include "bench_program.h"

#include "bench_catalog_grid.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

// The call to offscreen sits in the base class argument so that the platform is chosen before Qt
// starts up. It hands back the same argc by reference, because QApplication keeps that reference.
BenchApplication::BenchApplication(int &argc, char **argv) : BenchApplicationBase(offscreen(argc), argv)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

int &BenchApplication::offscreen(int &argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

void UseBenchHome(const QTemporaryDir &home)
{
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
}

bool StartBenchProgram()
{
    SetAssociationToolRunner([](const QString &, const QStringList &) {});
    TfrmSplashScr::fadeStepMs = 0;
    CreateSettingsIni();
    // Stored before the globals and windows are made, so the values are already in place for them.
    SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
    SettingsIni->WriteBool(QStringLiteral("General"), QStringLiteral("CheckUpdates"), false);
    InitMainGlobals();
    CreateProgramWindows();
    if (!frmMain)
        return false;
    if (frmSplashScr && frmSplashScr->isVisible())
        frmSplashScr->close();
    frmMain->resize(1000, 700);
    frmMain->show();
    // Several passes, since handling one event can post others.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return true;
}

void LoadSavedBenchCatalog(int rows)
{
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return;
    {
        // The inner block releases the lock before the backup and the event processing below.
        CellsChangeLock lock;
        BuildBenchCatalog(doc->sg(), rows);
    }
    doc->backupGrid();
    CatalogSaved = true;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
