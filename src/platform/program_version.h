#pragma once

#include <QString>

// The program's version text (the build's project version), the one version
// string that the About window shows and the update check and the web links
// send.
QString ProgramVersion();

// The release date shown in the About window.
inline constexpr const char *ProgramReleaseDate = "2026-12-14";

// The support address shown in the About window.
inline constexpr const char *SupportMailAddress = "support@example.com";
