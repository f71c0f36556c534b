#pragma once

// What minimising the main window does.
enum class MinimiseAction {
    Normal, // an ordinary minimise: the window stays on the task bar
    ToTray, // the window hides and the tray icon shows
};

// The Options window's "minimise to tray" box asks for the tray; without a system tray the window
// is minimised normally, so that it can always be brought back.
inline MinimiseAction MinimiseActionFor(bool minimiseToTrayOption, bool trayAvailable)
{
    return minimiseToTrayOption && trayAvailable ? MinimiseAction::ToTray : MinimiseAction::Normal;
}
