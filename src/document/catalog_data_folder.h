#pragma once

#include <QString>

// The user's application-data folder of the program ($XDG_DATA_HOME/Quavrel/), ending in "/".
// It is created (every missing level) the first time it is asked for in a run, and again when it
// has vanished since.
QString DataFolder();
