/*
 * Wraps reads of the settings store so that start-up code gets the caller's default when the store
 * pointer is null or a read throws.
 */
#include "shell/startup_settings.h"

#include "settings/settings_ini.h"

#include <exception>

int StartupSettingInt(const QString &section, const QString &name, int def)
{
    // The store is tested on each call, so these reads may come before it exists.
    try {
        return SettingsIni ? SettingsIni->ReadInteger(section, name, def) : def;
    } catch (const std::exception &) {
        return def;
    }
}

bool StartupSettingBool(const QString &section, const QString &name, bool def)
{
    try {
        return SettingsIni ? SettingsIni->ReadBool(section, name, def) : def;
    } catch (const std::exception &) {
        return def;
    }
}

QString StartupSettingString(const QString &section, const QString &name, const QString &def)
{
    try {
        return SettingsIni ? SettingsIni->ReadString(section, name, def) : def;
    } catch (const std::exception &) {
        return def;
    }
}
