#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The association of catalog files (*.qv) with the program, for the current user only.
//
// Registering writes the four classes keys of the program's registry (".qv" naming the class
// "Quavrel", the class key, its Shell\Open\Command and DefaultIcon) and registers the association
// the freedesktop way below $XDG_DATA_HOME and $XDG_CONFIG_HOME: a shared-mime-info package that
// gives "*.qv" its own type, a desktop entry that opens such files with this executable, and the
// type's default application in mimeapps.list. Removing takes away what registering wrote, and
// only when it is the program's own (and a default naming the installed entry once no applications
// folder holds that entry any more). Neither reports a failure; a step that fails ends the routine.
//
// An installed program (cmake --install, the Debian package) has its desktop entry and catalog type
// in the desktop's data folders already. When those point at the running executable, registering
// writes no second desktop entry or type into the user's folders (and removes the program's own
// ones left there by a run from a build folder); the default application in mimeapps.list is then
// the installed entry.

inline constexpr const char *CatalogClassName = "Quavrel";
inline constexpr const char *CatalogMimeType = "application/x-quavrel-catalog";
inline constexpr const char *CatalogDesktopEntryName = "quavrel-catalog.desktop";
// The program's name on the desktop: the installed desktop entry, icon, catalog type package and
// AppStream description are named after it (the build reads it from here).
inline constexpr const char *AppDesktopId = "org.quavrel.Quavrel";

struct CatalogAssociationFiles {
    QString mimePackage;  // $XDG_DATA_HOME/mime/packages/quavrel-catalog.xml
    QString mimeDatabase; // $XDG_DATA_HOME/mime
    QString desktopEntry; // $XDG_DATA_HOME/applications/quavrel-catalog.desktop
    QString applications; // $XDG_DATA_HOME/applications
    QString mimeAppsList; // $XDG_CONFIG_HOME/mimeapps.list
};
CatalogAssociationFiles CatalogAssociationPaths();

// The installed desktop entry's file name, "<AppDesktopId>.desktop", when the desktop's data folders
// ($XDG_DATA_HOME, then $XDG_DATA_DIRS) hold that entry for the catalog type, its program resolves
// (through PATH when the entry names it without a folder) to executable, and the catalog type's
// package "mime/packages/<AppDesktopId>.xml" is installed as well; empty otherwise.
QString InstalledDesktopEntryFor(const QString &executable);

// The running program's executable.
QString ProgramExecutablePath();

void RegisterCatalogAssociation(const QString &executable = ProgramExecutablePath());
void RemoveCatalogAssociation(const QString &executable = ProgramExecutablePath());

// The class that catalog files are associated with, as the start-up check reads it: the default
// value of "\.qv" in the classes view of the registry (empty when missing), and empty as well when
// the desktop's default application for the catalog type is no longer the program's entry.
QString CatalogAssociationClass(const QString &executable = ProgramExecutablePath());

// Whose registration catalog files have, by what the program's own places hold: the program's
// (all of it: class keys, default application, desktop entry and type), another program's (the
// extension names another class, or the type's default application is another entry that an
// applications folder of the desktop holds), or none (nothing, only part of the program's own, or
// a default naming an entry that exists nowhere, such as that of a removed package).
enum class CatalogAssociationOwner { None, Program, Other };
CatalogAssociationOwner CatalogAssociationOwnerNow(const QString &executable = ProgramExecutablePath());

// The start-up repair of a registration that disagrees with the Options box: ticked without a
// registration, the program registers itself; cleared, what is left of its own registration is
// removed. Another program's registration is never touched.
void RepairCatalogAssociation(bool ticked, const QString &executable = ProgramExecutablePath());

// The command and icon texts of the registry keys.
QString CatalogOpenCommand(const QString &executable);
QString CatalogDefaultIcon(const QString &executable);
// The Exec line's value of the desktop entry: the quoted executable and %f.
QString DesktopExecValue(const QString &executable);

// Runs the desktop's cache tools after a change (update-mime-database, update-desktop-database),
// each only when installed. Tests replace the runner with a recorder; an empty function restores
// the real one.
using AssociationToolRunner = std::function<void(const QString &program, const QStringList &arguments)>;
void SetAssociationToolRunner(AssociationToolRunner runner);
