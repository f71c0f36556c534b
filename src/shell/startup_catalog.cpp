/*
 * Decides which catalog to open at start-up from the arguments, the option and the last catalog's
 * name, looking at the file system but reading no catalog. Arguments come from the application
 * unless an override is set.
 */
#include "shell/startup_catalog.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace {
std::optional<QStringList> &argumentsOverride()
{
    static std::optional<QStringList> args;
    return args;
}
} // namespace

QStringList StartupArguments()
{
    if (argumentsOverride())
        return *argumentsOverride();
    // Element 0 is the program name.
    return QCoreApplication::arguments().mid(1);
}

void SetStartupArgumentsForTest(const QStringList *args)
{
    if (args)
        argumentsOverride() = *args;
    else
        argumentsOverride().reset();
}

StartupCatalogChoice ChooseStartupCatalog(const QStringList &args, int onStartup, const QString &recent)
{
    StartupCatalogChoice choice;
    // With no arguments this is an empty string, which fails the extension test.
    const QString first = args.value(0);
    if (first.toLower().endsWith(QLatin1String(".qv"))) {
        const QFileInfo info(first);
        if (info.isFile()) {
            choice.source = StartupCatalogChoice::CommandLine;
            choice.readPath = first;
            // The argument may be relative to the working directory, so the catalog's name is made
            // absolute.
            choice.catalogName = info.absoluteFilePath();
        }
        return choice;
    }
    if (onStartup == StartupOpenLastCatalog && !recent.isEmpty() && recent != QLatin1String(NoRecentCatalog)
        && QFileInfo(recent).isFile()) {
        choice.source = StartupCatalogChoice::LastCatalog;
        choice.readPath = recent;
        choice.catalogName = recent;
    }
    return choice;
}
