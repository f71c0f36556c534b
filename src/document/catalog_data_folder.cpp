/*
 * Builds the path and runs mkpath on each call, harmless when the folder exists.
 */
#include "document/catalog_data_folder.h"

#include "platform/user_data_folder.h"

#include <QDir>

QString DataFolder()
{
    const QString folder = UserDataFolderPath() + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}
