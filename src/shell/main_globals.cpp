#include "shell/main_globals.h"

#include "settings/settings_ini.h"

QStringList ExplorerHistory;
int ExplorerHistoryPos = 0;

void InitMainGlobals()
{
    if (!SettingsIni)
        CreateSettingsIni();
    ExplorerHistory.clear();
    ExplorerHistoryPos = 0;
}

void FreeMainGlobals()
{
    ExplorerHistory.clear();
    ExplorerHistoryPos = 0;
}
