#pragma once

#include <QString>

// Reads of the settings store made while the program starts, before the Options window has
// loaded everything: a missing store, a missing value and an unreadable value give the default.
int StartupSettingInt(const QString &section, const QString &name, int def);
bool StartupSettingBool(const QString &section, const QString &name, bool def);
QString StartupSettingString(const QString &section, const QString &name, const QString &def);
