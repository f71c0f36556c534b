#include "shell/web_site.h"

#include "settings/settings_ini.h"

#include <QHostAddress>

QString WebSiteHost()
{
    const QString fallback = QString::fromLatin1(DefaultWebSiteHost);
    if (!SettingsIni)
        return fallback;
    const QString host =
        SettingsIni->ReadString(QStringLiteral("General"), QStringLiteral("WebSiteHost"), fallback).trimmed();
    return host.isEmpty() ? fallback : host;
}

bool IsLoopbackHost(const QString &hostAndPort)
{
    const QUrl url(QStringLiteral("http://") + hostAndPort);
    if (!url.isValid())
        return false;
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QUrl WebSiteUrl(const QString &host, const QString &pathAndQuery, bool allowLoopbackHttp)
{
    const QString scheme = allowLoopbackHttp && IsLoopbackHost(host) ? QStringLiteral("http") : QStringLiteral("https");
    // The host text is the authority alone: anything that would move the address
    // elsewhere or into a path makes it invalid.
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@'))
        || host.contains(QLatin1Char('?')) || host.contains(QLatin1Char('#')) || host.contains(QLatin1Char('\\'))
        || host.contains(QLatin1Char(' ')))
        return {};
    QUrl url(scheme + QStringLiteral("://") + host + pathAndQuery, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url;
}
