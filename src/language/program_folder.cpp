/*
 * Finds the program's data folders and picks the file for a language name. ProgramFolder is set
 * from the running executable at start-up, and LocateProgramData tries places relative to it
 * before the system's data folders. Language files are looked for in the user's folder first, then
 * in the override or the folder found that way.
 */
#include "language/program_folder.h"

#include "platform/user_data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {

QString executableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return QString();
    return QString::fromStdString(exe.parent_path().string());
}

QString g_languagesOverride;

const QLatin1String LanguageExtension(".lng");

// The regular file of name in folder (exact, else with ".lng" in other letter case), or empty.
QString languageFileIn(const QString &folder, const QString &name)
{
    const QString exact = folder + u'/' + name + LanguageExtension;
    if (QFileInfo(exact).isFile())
        return exact;
    // Reached when no file has the exact name; sorting makes the choice the same each time if
    // several spellings exist.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        // The length test rules out longer names: for "German", "German.LNG" has 6 + 4 characters
        // and fits, "German2.lng" does not.
        if (entry.size() == name.size() + LanguageExtension.size() && entry.startsWith(name)
            && entry.endsWith(LanguageExtension, Qt::CaseInsensitive))
            return folder + u'/' + entry;
    }
    return QString();
}

} // namespace

QString ProgramFolder = executableFolder();

QString LocateProgramData(const QString &relative, bool folder)
{
    const auto exists = [folder](const QString &path) {
        const QFileInfo info(path);
        return folder ? info.isDir() : info.isFile();
    };
    const QString beside = ProgramFolder + u'/' + relative;
    if (exists(beside))
        return beside;
    // With the program in /usr/bin this gives /usr/share/quavrel/ followed by the relative path.
    const QString shared = QDir::cleanPath(ProgramFolder + QLatin1String("/../share/quavrel/") + relative);
    if (exists(shared))
        return shared;
    const QString installed = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QLatin1String("quavrel/") + relative,
        folder ? QStandardPaths::LocateDirectory : QStandardPaths::LocateFile);
    if (!installed.isEmpty())
        return QDir::cleanPath(installed);
    return QString();
}

QString LanguagesFolder()
{
    if (!g_languagesOverride.isEmpty())
        return g_languagesOverride;
    const QString found = LocateProgramData(QStringLiteral("Languages"), true);
    return found.isEmpty() ? ProgramFolder + QLatin1String("/Languages") : found;
}

void SetLanguagesFolderOverride(const QString &folder)
{
    // One trailing slash is dropped, but "/" alone stays. An empty folder ends the override.
    g_languagesOverride = folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

QString UserLanguagesFolder()
{
    return UserDataFolderPath() + QLatin1String("/Languages");
}

QStringList LanguageFolders()
{
    return {UserLanguagesFolder(), LanguagesFolder()};
}

QString LanguageFilePath(const QString &languageName)
{
    // The name comes from the settings store too; it never leads out of the folders.
    QString name = languageName;
    name.replace(u'/', u'_');
    for (const QString &folder : LanguageFolders()) {
        const QString found = languageFileIn(folder, name);
        if (!found.isEmpty())
            return found;
    }
    // No folder has the file, so the path returned here names one that was not found; callers must
    // be ready for that.
    return LanguagesFolder() + u'/' + name + LanguageExtension;
}
