/*
 * Makes the program the opener of .qv catalogs, undoes that, and finds out who holds the type now.
 * The state lies in two places: class keys in the registry, and the user's desktop files, namely a
 * type package, a desktop entry and the default in mimeapps.list. RepairCatalogAssociation
 * compares that state with the wanted setting and calls RegisterCatalogAssociation or
 * RemoveCatalogAssociation. When an installed desktop entry already opens this executable, it is
 * made the default and the user's own copies are removed. Marker texts inside those copies tell
 * them from files of other origin.
 */
#include "settings/file_association.h"

#include "platform/fileops.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Being local to the function, the runner is constructed on first use, whatever the order in which
// static objects are initialised. SetAssociationToolRunner assigns through the returned reference.
AssociationToolRunner &toolRunner()
{
    static AssociationToolRunner runner;
    return runner;
}

void runTool(const QString &name, const QStringList &arguments)
{
    // A runner that has been set replaces the process completely; the tool is not even looked up.
    if (toolRunner()) {
        toolRunner()(name, arguments);
        return;
    }
    const QString program = QStandardPaths::findExecutable(name);
    // The tools are optional: on a system without them the files stay written and just the
    // database refresh is left out.
    if (program.isEmpty())
        return;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    // Blocks the caller for up to 5 seconds for the start and 20 more for the end. A tool still
    // running then is killed when the QProcess is destroyed.
    if (p.waitForStarted(5000))
        p.waitForFinished(20000);
}

// A relative path in the variable counts as unset: with XDG_DATA_HOME=data the result is still
// .local/share below the home folder.
QString homeDir(const char *variable, const char *fallback)
{
    const QString v = qEnvironmentVariable(variable);
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return QDir::cleanPath(v);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // Folders such as mime/packages may not exist yet in a new user's home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return bool(fileops::saveWholeFile(path, bytes));
}

// Written into the desktop entry and searched for before that file is deleted. With a changed
// text, entries written earlier would no longer be recognised as the program's own.
const QString MarkerLine = QStringLiteral("X-Quavrel-Association=true");

// The type attribute must stay spelled as mimeTypeMarker builds it, since that text is how this
// package is found again for removal.
QByteArray mimePackageText()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"")
           + CatalogMimeType
           + QByteArrayLiteral("\">\n"
                               "    <comment>Quavrel catalog</comment>\n"
                               "    <glob pattern=\"*.qv\"/>\n"
                               "  </mime-type>\n"
                               "</mime-info>\n");
}

QByteArray desktopEntryText(const QString &executable)
{
    QString t;
    t += QStringLiteral("[Desktop Entry]\n");
    t += QStringLiteral("Type=Application\n");
    t += QStringLiteral("Name=Quavrel\n");
    t += QStringLiteral("Comment=Audio file catalog\n");
    t += QStringLiteral("Exec=") + DesktopExecValue(executable) + QLatin1Char('\n');
    t += QStringLiteral("MimeType=") + QLatin1String(CatalogMimeType) + QStringLiteral(";\n");
    t += QStringLiteral("Terminal=false\n");
    // Keeps the entry out of application menus while it can still open files.
    t += QStringLiteral("NoDisplay=true\n");
    t += MarkerLine + QLatin1Char('\n');
    return t.toUtf8();
}

// mimeapps.list: the default application of the catalog type in [Default Applications].
// A non-empty entry becomes the default; an empty one takes the first entry out of the value when
// it is one of ours. Returns false when the file could not be written; unchanged files are not
// rewritten.
bool updateMimeApps(const QString &path, const QString &entry, const QStringList &ours)
{
    const bool setOurs = !entry.isEmpty();
    QStringList lines;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            return false;
        lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        in.close();
        // Text that ends in a newline splits into one empty string too many: "a\nb\n" gives a, b
        // and "". It is dropped because writing adds the final newline back.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    } else if (!setOurs) {
        // Without a file there is no default to take out, which counts as success.
        return true;
    }
    const QString group = QStringLiteral("[Default Applications]");
    const QString keyPrefix = QLatin1String(CatalogMimeType) + QLatin1Char('=');
    int groupLine = -1;
    // One past the group's last line; it stays at the end of the file when no other group follows.
    // The key search stops there, so the same key in a later group is not touched.
    int groupEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        if (l.startsWith(QLatin1Char('['))) {
            if (groupLine >= 0) {
                groupEnd = i;
                break;
            }
            if (l == group)
                groupLine = i;
        }
    }
    int keyLine = -1;
    if (groupLine >= 0) {
        for (int i = groupLine + 1; i < groupEnd; ++i) {
            if (lines[i].trimmed().startsWith(keyPrefix)) {
                keyLine = i;
                break;
            }
        }
    }
    const QStringList before = lines;
    if (setOurs) {
        const QString line = keyPrefix + entry + QLatin1Char(';');
        if (keyLine >= 0) {
            lines[keyLine] = line;
        } else if (groupLine >= 0) {
            // Steps back over blank lines, so the new line joins the group's entries and the gap
            // before the next header remains. With the header at 0, an entry at 1, a blank at 2
            // and the next header at 3, it is inserted at 2.
            int at = groupEnd;
            while (at > groupLine + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, line);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << group << line;
        }
    } else {
        if (keyLine < 0)
            return true;
        const QString value = lines[keyLine].trimmed().mid(keyPrefix.size());
        QStringList entries = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (entries.isEmpty() || !ours.contains(entries.first().trimmed()))
            return true; // another program is the default: not ours to change
        // The next entry moves up to be the default: "a.desktop;b.desktop;" with a.desktop ours
        // becomes "b.desktop;". If nothing is left, the whole line goes.
        entries.removeFirst();
        if (entries.isEmpty())
            lines.removeAt(keyLine);
        else
            lines[keyLine] = keyPrefix + entries.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    if (lines == before)
        return true;
    return writeWhole(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// The catalog type's default application in mimeapps.list (its first entry); empty when none.
QString mimeAppsDefault(const QString &path)
{
    QFile in(path);
    // A missing or unreadable list is reported as having no default.
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    bool inGroup = false;
    const QString keyPrefix = QLatin1String(CatalogMimeType) + QLatin1Char('=');
    for (const QString &raw : lines) {
        const QString l = raw.trimmed();
        if (l.startsWith(QLatin1Char('[')))
            inGroup = l == QLatin1String("[Default Applications]");
        else if (inGroup && l.startsWith(keyPrefix)) {
            const QStringList entries = l.mid(keyPrefix.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            return entries.isEmpty() ? QString() : entries.first().trimmed();
        }
    }
    return QString();
}

// The desktop entries that count as the program's own: the one it writes itself, and the
// installed one when that opens this executable.
QStringList ownEntries(const QString &installedEntry)
{
    QStringList ours {QLatin1String(CatalogDesktopEntryName)};
    if (!installedEntry.isEmpty())
        ours << installedEntry;
    return ours;
}

// With no default set, the empty string is looked up; ownEntries does not add an empty installed
// entry, so the answer is false.
bool mimeAppsDefaultIsOurs(const QString &path, const QString &installedEntry)
{
    return ownEntries(installedEntry).contains(mimeAppsDefault(path));
}

// A file that is missing or cannot be read counts as not holding the marker, so the removal code
// leaves it alone.
bool fileHoldsMarker(const QString &path, const QByteArray &marker)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll().contains(marker);
}

// The four classes keys; false at the first value that cannot be written.
bool writeClassKeys(const QString &executable)
{
    const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("\\Software\\Classes\\.qv"), QLatin1String(CatalogClassName)},
        {QStringLiteral("\\Software\\Classes\\Quavrel"), QLatin1String(CatalogClassName)},
        {QStringLiteral("\\Software\\Classes\\Quavrel\\Shell\\Open\\Command"), CatalogOpenCommand(executable)},
        {QStringLiteral("\\Software\\Classes\\Quavrel\\DefaultIcon"), CatalogDefaultIcon(executable)},
    };
    try {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        for (const auto &[key, value] : keys) {
            if (!reg.OpenKey(key, true))
                return false;
            // The empty name addresses the key's default value. Keys written before a failure stay
            // in place; the caller stops there.
            reg.WriteString(QString(), value);
            reg.CloseKey();
        }
    } catch (const RegistryError &) {
        return false;
    }
    return true;
}

// A registry error ends this step silently, so RemoveCatalogAssociation still goes on to the
// desktop files.
void removeClassKeys()
{
    try {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Classes\\.qv")))
            return;
        const QString owner = reg.ReadString(QString());
        reg.CloseKey();
        // When another program has taken over the extension, neither key is deleted.
        if (owner != QLatin1String(CatalogClassName))
            return;
        reg.DeleteKey(QStringLiteral("\\Software\\Classes\\.qv"));
        reg.DeleteKey(QStringLiteral("\\Software\\Classes\\Quavrel"));
    } catch (const RegistryError &) {
    }
}

// The default value of "\.qv" in the classes view of the registry; empty when missing.
QString extensionClass()
{
    try {
        TRegistry reg;
        reg.SetRootKey(HKEY_CLASSES_ROOT);
        if (reg.OpenKeyReadOnly(QStringLiteral("\\.qv")))
            return reg.ReadString(QString());
    } catch (const RegistryError &) {
    }
    return QString();
}

// Serves for the user's type package as well as for the installed one: a package counts when it
// declares the catalog type.
QByteArray mimeTypeMarker()
{
    return QByteArray("type=\"") + CatalogMimeType + '"';
}

// The program of a desktop entry's Exec value: its first word, unquoted by the entry rules.
QString execProgram(const QString &exec)
{
    QString program;
    int i = 0;
    while (i < exec.size() && exec[i] == QLatin1Char(' '))
        ++i;
    if (i < exec.size() && exec[i] == QLatin1Char('"')) {
        // Inside quotes, spaces belong to the program and a backslash makes the next character
        // literal: from "/opt/a b/q" %f comes /opt/a b/q.
        for (++i; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size())
                ++i;
            program += exec[i];
        }
    } else {
        for (; i < exec.size() && exec[i] != QLatin1Char(' '); ++i)
            program += exec[i];
    }
    return program;
}

// The value of key in the [Desktop Entry] group of a desktop entry's text.
QString desktopEntryValue(const QStringList &lines, const QString &key)
{
    bool inGroup = false;
    for (const QString &raw : lines) {
        const QString l = raw.trimmed();
        if (l.startsWith(QLatin1Char('[')))
            inGroup = l == QLatin1String("[Desktop Entry]");
        else if (inGroup && l.startsWith(key)) {
            // What follows the key must be an equals sign, spaces aside. For the key Exec, "Exec =
            // q %f" gives "q %f", while "Execute=x" is passed over.
            const QString rest = l.mid(key.size()).trimmed();
            if (rest.startsWith(QLatin1Char('=')))
                return rest.mid(1).trimmed();
        }
    }
    return QString();
}

// Whether the desktop entry of that file name (a desktop file ID) is found below folder: as
// folder/id, or in a sub-folder whose name and "-" begin the ID (the ID of applications/kde/a.desktop
// is kde-a.desktop).
bool desktopEntryIn(const QString &folder, const QString &id)
{
    if (QFileInfo(folder + QLatin1Char('/') + id).isFile())
        return true;
    // Each dash may be the border of a folder name: a-b-c.desktop is tried as b-c.desktop in
    // folder a, then as c.desktop in folder a-b. The rest gets shorter with each call, so the
    // recursion ends. A dash at position 0 stops the loop, as the folder name would be empty.
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0; dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
        const QString sub = folder + QLatin1Char('/') + id.left(dash);
        if (QFileInfo(sub).isDir() && desktopEntryIn(sub, id.mid(dash + 1)))
            return true;
    }
    return false;
}

// Whether a desktop entry of that ID is in an applications folder of the desktop ($XDG_DATA_HOME,
// then $XDG_DATA_DIRS). A default application naming none (its program was removed) is no claim.
bool desktopEntryExists(const QString &id)
{
    // The ID is appended to a folder path, where a slash or a leading dot would turn it into a
    // path of its own, such as ../x.desktop.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return false;
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &data : dataFolders)
        if (desktopEntryIn(data + QStringLiteral("/applications"), id))
            return true;
    return false;
}

// Whether two paths name the same existing file (symbolic links followed).
bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // The canonical path of a missing file is empty; without this check two missing files would
    // count as the same one.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

// Reads the environment anew on each call. With XDG_DATA_HOME=/d the type package is
// /d/mime/packages/quavrel-catalog.xml, and /d/mime is the folder handed to update-mime-database.
CatalogAssociationFiles CatalogAssociationPaths()
{
    const QString data = homeDir("XDG_DATA_HOME", ".local/share");
    const QString config = homeDir("XDG_CONFIG_HOME", ".config");
    CatalogAssociationFiles f;
    f.mimeDatabase = data + QStringLiteral("/mime");
    f.mimePackage = f.mimeDatabase + QStringLiteral("/packages/quavrel-catalog.xml");
    f.applications = data + QStringLiteral("/applications");
    f.desktopEntry = f.applications + QLatin1Char('/') + QLatin1String(CatalogDesktopEntryName);
    f.mimeAppsList = config + QStringLiteral("/mimeapps.list");
    return f;
}

// Gives the installed entry's file name if it can stand in for the user's own files: it must not
// be hidden, must list the catalog type and must start this very executable, and a type package
// must be installed too. If one of these fails, the result is empty and registration writes its
// own files.
QString InstalledDesktopEntryFor(const QString &executable)
{
    const QString id = QLatin1String(AppDesktopId);
    const QString entryName = id + QStringLiteral(".desktop");
    // The first entry of that name in the data folders is the one the desktop uses.
    const QString entry = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("applications/") + entryName);
    if (entry.isEmpty() || !QFileInfo(entry).isFile())
        return QString();
    QFile f(entry);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // Hidden=true marks an entry as deleted, so it is treated like a missing one.
    if (desktopEntryValue(lines, QStringLiteral("Hidden")) == QLatin1String("true")
        || !desktopEntryValue(lines, QStringLiteral("MimeType"))
                .split(QLatin1Char(';'), Qt::SkipEmptyParts)
                .contains(QLatin1String(CatalogMimeType)))
        return QString();
    QString program = execProgram(desktopEntryValue(lines, QStringLiteral("Exec")));
    // Exec may hold a bare program name, which is looked up in the search path before the files
    // are compared.
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty() || !sameFile(program, executable))
        return QString();
    const QString package = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   QStringLiteral("mime/packages/") + id + QStringLiteral(".xml"));
    // The entry alone does not tie *.qv to the catalog type; that takes the package.
    if (package.isEmpty() || !fileHoldsMarker(package, mimeTypeMarker()))
        return QString();
    return entryName;
}

QString ProgramExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}

QString CatalogOpenCommand(const QString &executable)
{
    // %1 stands for the file being opened; the quotes around it keep a path with spaces in one
    // argument.
    return executable + QStringLiteral(" \"%1\"");
}

QString CatalogDefaultIcon(const QString &executable)
{
    return executable + QStringLiteral(",0");
}

QString DesktopExecValue(const QString &executable)
{
    // Quoting rule of the Exec key: inside double quotes, '"', '`', '$' and '\' take a backslash;
    // then the string escape rule doubles every backslash, and "%" is written "%%".
    QString quoted;
    for (const QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Must follow the loop above, so that the backslashes added there are doubled too: a$b becomes
    // a\$b and then a\\$b, and a single backslash in the path ends up as four.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The %f is added after the percent signs were doubled, so it remains the placeholder for the
    // opened file, while 50% in the path is written 50%%.
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

namespace {

// The desktop entry and type package the program wrote into the user's folders, if any.
bool ownUserFilesPresent(const CatalogAssociationFiles &f)
{
    // One of the two is enough, so a registration that stopped halfway is noticed as well.
    return fileHoldsMarker(f.desktopEntry, MarkerLine.toUtf8()) || fileHoldsMarker(f.mimePackage, mimeTypeMarker());
}

void removeOwnUserFiles(const CatalogAssociationFiles &f)
{
    // The databases are refreshed only for a file that was really deleted.
    if (fileHoldsMarker(f.desktopEntry, MarkerLine.toUtf8()) && QFile::remove(f.desktopEntry))
        runTool(QStringLiteral("update-desktop-database"), {f.applications});
    if (fileHoldsMarker(f.mimePackage, mimeTypeMarker()) && QFile::remove(f.mimePackage))
        runTool(QStringLiteral("update-mime-database"), {f.mimeDatabase});
}

} // namespace

// Each step runs only if the one before it succeeded. The default application is set after the
// package and the entry exist, so it does not name an entry that was not written; the databases
// are refreshed last, when all files are in place.
void RegisterCatalogAssociation(const QString &executable)
{
    if (!writeClassKeys(executable))
        return;
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    const QString installed = InstalledDesktopEntryFor(executable);
    // The user's own files are removed only once the default names the installed entry; if that
    // write fails they stay, as the old default may still need them.
    if (!installed.isEmpty()) {
        // The installed entry and type serve: only the default application is the user's.
        if (updateMimeApps(f.mimeAppsList, installed, ownEntries(installed)))
            removeOwnUserFiles(f);
        return;
    }
    if (!writeWhole(f.mimePackage, mimePackageText()))
        return;
    if (!writeWhole(f.desktopEntry, desktopEntryText(executable)))
        return;
    if (!updateMimeApps(f.mimeAppsList, QLatin1String(CatalogDesktopEntryName), ownEntries(QString())))
        return;
    runTool(QStringLiteral("update-mime-database"), {f.mimeDatabase});
    runTool(QStringLiteral("update-desktop-database"), {f.applications});
}

void RemoveCatalogAssociation(const QString &executable)
{
    removeClassKeys();
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    QStringList ours = ownEntries(InstalledDesktopEntryFor(executable));
    // The installed program's entry left as the default after the program was removed goes too.
    const QString packaged = QLatin1String(AppDesktopId) + QStringLiteral(".desktop");
    // An installed entry that still exists but opens a different executable is left out of the
    // list, so a default naming it is kept.
    if (!ours.contains(packaged) && !desktopEntryExists(packaged))
        ours << packaged;
    // The default is taken out before the entry file it may name is deleted. The result is not
    // used: the files are removed even if the list could not be written.
    updateMimeApps(f.mimeAppsList, QString(), ours);
    removeOwnUserFiles(f);
}

// Another program's claim in either place is tested first and outweighs the program's own pieces.
// Program is returned only for a complete registration; a partial one gives None, which makes
// RepairCatalogAssociation register again.
CatalogAssociationOwner CatalogAssociationOwnerNow(const QString &executable)
{
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    const QString installed = InstalledDesktopEntryFor(executable);
    const QString cls = extensionClass();
    const QString app = mimeAppsDefault(f.mimeAppsList);
    if ((!cls.isEmpty() && cls != QLatin1String(CatalogClassName))
        || (!app.isEmpty() && !ownEntries(installed).contains(app) && desktopEntryExists(app)))
        return CatalogAssociationOwner::Other;
    if (cls != QLatin1String(CatalogClassName))
        return CatalogAssociationOwner::None;
    // Leftover user files next to an installed entry count as incomplete, so the next registration
    // clears them away.
    if (!installed.isEmpty())
        return app == installed && !ownUserFilesPresent(f) ? CatalogAssociationOwner::Program
                                                           : CatalogAssociationOwner::None;
    // Without an installed entry, the default, the desktop entry and the type package must all be
    // the program's own.
    if (app == QLatin1String(CatalogDesktopEntryName) && fileHoldsMarker(f.desktopEntry, MarkerLine.toUtf8())
        && fileHoldsMarker(f.mimePackage, mimeTypeMarker()))
        return CatalogAssociationOwner::Program;
    return CatalogAssociationOwner::None;
}

void RepairCatalogAssociation(bool ticked, const QString &executable)
{
    const CatalogAssociationOwner owner = CatalogAssociationOwnerNow(executable);
    // A type held by another program is left alone whether the setting is ticked or not.
    if (owner == CatalogAssociationOwner::Other)
        return;
    if (ticked) {
        // A complete registration is not written again.
        if (owner == CatalogAssociationOwner::None)
            RegisterCatalogAssociation(executable);
        return;
    }
    // Removing takes away only the program's own pieces, so a partial registration goes as well.
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    if (extensionClass() == QLatin1String(CatalogClassName)
        || mimeAppsDefaultIsOurs(f.mimeAppsList, InstalledDesktopEntryFor(executable)) || ownUserFilesPresent(f))
        RemoveCatalogAssociation(executable);
}

// Gives the class that holds the extension, another program's class included. The program's own
// class is reported as empty while the desktop default is not its own, since the registry key
// alone does not make it the opener there.
QString CatalogAssociationClass(const QString &executable)
{
    QString value = extensionClass();
    if (value == QLatin1String(CatalogClassName)
        && !mimeAppsDefaultIsOurs(CatalogAssociationPaths().mimeAppsList, InstalledDesktopEntryFor(executable)))
        value.clear();
    return value;
}

// An empty runner brings back the real processes, because runTool tests it on each call.
void SetAssociationToolRunner(AssociationToolRunner runner)
{
    toolRunner() = std::move(runner);
}
