#pragma once

#include <QString>
#include <QUrl>

// The program's web site: its host name is one setting (General/WebSiteHost)
// shared by every web address the program opens or fetches.

inline constexpr const char *DefaultWebSiteHost = "www.example.com";

// The stored host (General/WebSiteHost); a missing or empty value gives
// DefaultWebSiteHost.
QString WebSiteHost();

// True for a host name (with or without a port) that names this machine's
// loopback interface: "localhost", 127.0.0.0/8 or ::1.
bool IsLoopbackHost(const QString &hostAndPort);

// The address scheme://host + pathAndQuery, where pathAndQuery starts with "/".
// The scheme is https; plain http only when allowLoopbackHttp is set and host
// is a loopback host. An invalid address (a host text holding a path, user
// information or blanks) gives an empty QUrl.
QUrl WebSiteUrl(const QString &host, const QString &pathAndQuery, bool allowLoopbackHttp = false);
