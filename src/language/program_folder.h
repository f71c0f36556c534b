#pragma once

#include <QString>

// The folder of the running executable, without a trailing "/". Set while the program's modules
// start (read from /proc/self/exe); tests may assign it.
extern QString ProgramFolder;

// A file (or folder) shipped with the program: relative beside the executable when it exists,
// else under <prefix>/share/quavrel next to the executable's bin folder, then under quavrel/ in
// the XDG data folders. Empty when none exists.
QString LocateProgramData(const QString &relative, bool folder);

// The folder of the language files: "Languages" beside the executable when it exists, else the
// installed one (<prefix>/share/quavrel/Languages next to the executable's bin folder, then the
// XDG data folders). When none exists, ProgramFolder + "/Languages" (which then lists nothing).
// Without a trailing "/".
QString LanguagesFolder();

// Makes LanguagesFolder() return folder (tests); an empty text restores the search above.
void SetLanguagesFolderOverride(const QString &folder);

// The file of the language name in LanguagesFolder(): name + ".lng", or the regular file there
// whose name is name followed by ".lng" in other letter case. When no such file exists, the
// name + ".lng" path is returned all the same. A "/" in name stands as "_", so the path never
// leads out of the folder.
QString LanguageFilePath(const QString &name);
