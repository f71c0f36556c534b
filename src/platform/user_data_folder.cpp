#include "platform/user_data_folder.h"

#include "platform/apptitle.h"

#include <QDir>
#include <QStandardPaths>

QString UserDataFolderPath()
{
    // The XDG location is taken directly so the folder does not depend on the organisation name.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(QDir(base).filePath(QString::fromLatin1(AppTitle)));
}
