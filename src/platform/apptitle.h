#pragma once

// The program's name: window titles and the caption of every message box.
inline constexpr const char *AppTitle = "Quavrel";
