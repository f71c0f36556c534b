#pragma once

#include <QString>

// Default executables of the three external players. Linux has no program-files folder; the
// defaults name players installed in /usr/bin that answer the MPRIS remote control: Audacious in
// place of Winamp, GNOME Videos (Totem) in place of Windows Media Player, Qmmp in place of AIMP.
inline QString DefaultWinampPath()
{
    return QStringLiteral("/usr/bin/audacious");
}
inline QString DefaultWmpPath()
{
    return QStringLiteral("/usr/bin/totem");
}
inline QString DefaultAimpPath()
{
    return QStringLiteral("/usr/bin/qmmp");
}
