#include "shell/catalog_data_folder.h"

#include "platform/apptitle.h"

#include <QDir>
#include <QStandardPaths>

QString DataFolder()
{
    // The XDG location is taken directly so the folder does not depend on the organisation name.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    QString folder = QDir(base).filePath(QString::fromLatin1(AppTitle));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}
