#include "shell/drop_names.h"

#include "catalog/folder_scan.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace {

// The path of a file URL naming a file of this machine: its host is empty, "localhost" or this
// machine's name. Empty for a file of another machine (whose path here would name another, local
// file), for a relative path and for a path holding NUL, which names no file.
QString localDropPath(const QUrl &url, const QString &machine)
{
    if (!url.isLocalFile())
        return QString();
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0
        && host.compare(machine, Qt::CaseInsensitive) != 0)
        return QString();
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(u'\0')))
        return QString();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Whether the path of a file URL is its bytes exactly: the percent-encoded bytes of the URL decode
// to text that encodes back to them.
bool pathKept(const QUrl &url, const QString &path)
{
    QByteArray raw = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    while (raw.size() > 1 && raw.endsWith('/'))
        raw.chop(1);
    return NameKeptExactly(raw.constData(), path);
}

} // namespace

QStringList DroppedFileNames(const QMimeData *data, QStringList *leftOut)
{
    QStringList names;
    if (!data || !data->hasUrls())
        return names;
    const QString machine = QSysInfo::machineHostName();
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        const QString path = localDropPath(url, machine);
        if (path.isEmpty())
            continue;
        if (pathKept(url, path))
            names << path;
        else if (leftOut)
            *leftOut << path;
    }
    return names;
}

bool AcceptDropAsCopy(QDropEvent *event)
{
    // (Qt keeps the proposed action when asked for one the source does not offer.)
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}
