#pragma once

#include <QStringList>

// Creates every window of the program once, in the fixed order the windows rely on: the main
// window first, the splash window second (it loads the start-up catalog while only the main
// window exists), the Options window last but one (its creation loads the settings into the
// windows made before it and closes the splash window), the lyrics window last.
void CreateProgramWindows();

// Destroys the windows in the reverse order and clears their pointers (tests; the program keeps its
// windows until it ends).
void DestroyProgramWindows();

// The class names of the windows in the order CreateProgramWindows made them.
QStringList CreatedWindowClasses();
