#pragma once

#include <QString>

// The user's own data folder of the program: "Quavrel" in $XDG_DATA_HOME (~/.local/share when it
// is not set), without a trailing "/". Only the name: nothing is created.
QString UserDataFolderPath();
