#pragma once

#include <QString>
#include <QStringList>

class StringGrid;
struct CatalogFileShortfall;

// Which catalog the program opens while it starts: the catalog file named by the first
// command-line argument, else the last catalog when the start-up option asks for it.
struct StartupCatalogChoice {
    enum Source { None, CommandLine, LastCatalog };
    Source source = None;
    QString readPath;    // the file to read, as given
    QString catalogName; // the name the catalog takes (absolute path)
};

// The start-up option General/OnStartup: 1 reopens the last catalog, 2 starts with a new one.
inline constexpr int StartupOpenLastCatalog = 1;
inline constexpr int StartupNewCatalog = 2;
// General/Recent's value when no catalog was open at the last close.
inline constexpr const char *NoRecentCatalog = "?none";

// The command-line arguments after the program name. Tests set their own (null restores the real
// ones).
QStringList StartupArguments();
void SetStartupArgumentsForTest(const QStringList *args);

// args: the command-line arguments after the program name. A first argument ending in ".qv" (any
// letter case) names the catalog; it is chosen only when it names an existing regular file (a
// missing one leaves the catalog unnamed and opens nothing). Otherwise, with onStartup == 1, the
// last catalog recent is chosen when it is set and exists. Every later argument is ignored.
StartupCatalogChoice ChooseStartupCatalog(const QStringList &args, int onStartup, const QString &recent);

// Whether the New Catalog window opens once the main window is up: on the first run of the program
// and when the start-up option asks for a new catalog.
inline bool NewCatalogAtStartup(int onStartup, bool firstRun)
{
    return firstRun || onStartup == StartupNewCatalog;
}

// Reads the chosen catalog into grid, which holds the designed empty catalog. Nothing is shown on
// failure: the grid is left as it was and false is returned. On success the caller names the
// catalog and runs the version check. A file cut short is told in *shortfall, whether it was read
// (its whole items) or refused (none whole): the caller says so.
bool ReadStartupCatalog(const StartupCatalogChoice &choice, StringGrid &grid,
                        CatalogFileShortfall *shortfall = nullptr);
