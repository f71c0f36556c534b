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

AssociationToolRunner &toolRunner()
{
    static AssociationToolRunner runner;
    return runner;
}

void runTool(const QString &name, const QStringList &arguments)
{
    if (toolRunner()) {
        toolRunner()(name, arguments);
        return;
    }
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (p.waitForStarted(5000))
        p.waitForFinished(20000);
}

QString homeDir(const char *variable, const char *fallback)
{
    const QString v = qEnvironmentVariable(variable);
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return QDir::cleanPath(v);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return bool(fileops::saveWholeFile(path, bytes));
}

const QString MarkerLine = QStringLiteral("X-Quavrel-Association=true");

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
    t += QStringLiteral("NoDisplay=true\n");
    t += MarkerLine + QLatin1Char('\n');
    return t.toUtf8();
}

// mimeapps.list: the default application of the catalog type in [Default Applications].
// setOurs true makes the program's entry the default; false takes the entry out of the value.
// Returns false when the file could not be written; unchanged files are not rewritten.
bool updateMimeApps(const QString &path, bool setOurs)
{
    QStringList lines;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            return false;
        lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        in.close();
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    } else if (!setOurs) {
        return true;
    }
    const QString group = QStringLiteral("[Default Applications]");
    const QString keyPrefix = QLatin1String(CatalogMimeType) + QLatin1Char('=');
    const QString ours = QLatin1String(CatalogDesktopEntryName);
    int groupLine = -1;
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
        const QString line = keyPrefix + ours + QLatin1Char(';');
        if (keyLine >= 0) {
            lines[keyLine] = line;
        } else if (groupLine >= 0) {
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
        if (entries.isEmpty() || entries.first().trimmed() != ours)
            return true;   // another program is the default: not ours to change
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

bool mimeAppsDefaultIsOurs(const QString &path)
{
    return mimeAppsDefault(path) == QLatin1String(CatalogDesktopEntryName);
}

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
            reg.WriteString(QString(), value);
            reg.CloseKey();
        }
    } catch (const RegistryError &) {
        return false;
    }
    return true;
}

void removeClassKeys()
{
    try {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Classes\\.qv")))
            return;
        const QString owner = reg.ReadString(QString());
        reg.CloseKey();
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

QByteArray mimeTypeMarker()
{
    return QByteArray("type=\"") + CatalogMimeType + '"';
}

} // namespace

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

QString ProgramExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}

QString CatalogOpenCommand(const QString &executable)
{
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
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

void RegisterCatalogAssociation(const QString &executable)
{
    if (!writeClassKeys(executable))
        return;
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    if (!writeWhole(f.mimePackage, mimePackageText()))
        return;
    if (!writeWhole(f.desktopEntry, desktopEntryText(executable)))
        return;
    if (!updateMimeApps(f.mimeAppsList, true))
        return;
    runTool(QStringLiteral("update-mime-database"), {f.mimeDatabase});
    runTool(QStringLiteral("update-desktop-database"), {f.applications});
}

void RemoveCatalogAssociation()
{
    removeClassKeys();
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    updateMimeApps(f.mimeAppsList, false);
    if (fileHoldsMarker(f.desktopEntry, MarkerLine.toUtf8()) && QFile::remove(f.desktopEntry))
        runTool(QStringLiteral("update-desktop-database"), {f.applications});
    if (fileHoldsMarker(f.mimePackage, mimeTypeMarker()) && QFile::remove(f.mimePackage))
        runTool(QStringLiteral("update-mime-database"), {f.mimeDatabase});
}

CatalogAssociationOwner CatalogAssociationOwnerNow()
{
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    const QString cls = extensionClass();
    const QString app = mimeAppsDefault(f.mimeAppsList);
    if ((!cls.isEmpty() && cls != QLatin1String(CatalogClassName))
        || (!app.isEmpty() && app != QLatin1String(CatalogDesktopEntryName)))
        return CatalogAssociationOwner::Other;
    if (cls == QLatin1String(CatalogClassName) && app == QLatin1String(CatalogDesktopEntryName)
        && fileHoldsMarker(f.desktopEntry, MarkerLine.toUtf8()) && fileHoldsMarker(f.mimePackage, mimeTypeMarker()))
        return CatalogAssociationOwner::Program;
    return CatalogAssociationOwner::None;
}

void RepairCatalogAssociation(bool ticked, const QString &executable)
{
    const CatalogAssociationOwner owner = CatalogAssociationOwnerNow();
    if (owner == CatalogAssociationOwner::Other)
        return;
    if (ticked) {
        if (owner == CatalogAssociationOwner::None)
            RegisterCatalogAssociation(executable);
        return;
    }
    // Removing takes away only the program's own pieces, so a partial registration goes as well.
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    if (extensionClass() == QLatin1String(CatalogClassName) || mimeAppsDefaultIsOurs(f.mimeAppsList)
        || fileHoldsMarker(f.desktopEntry, MarkerLine.toUtf8()) || fileHoldsMarker(f.mimePackage, mimeTypeMarker()))
        RemoveCatalogAssociation();
}

QString CatalogAssociationClass()
{
    QString value = extensionClass();
    if (value == QLatin1String(CatalogClassName) && !mimeAppsDefaultIsOurs(CatalogAssociationPaths().mimeAppsList))
        value.clear();
    return value;
}

void SetAssociationToolRunner(AssociationToolRunner runner)
{
    toolRunner() = std::move(runner);
}
