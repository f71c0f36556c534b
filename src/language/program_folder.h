#pragma once

#include <QString>
#include <QStringList>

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

// The user's own language files: "Languages" in the user's data folder, beside the other user
// data ($XDG_DATA_HOME/Quavrel/Languages, by default ~/.local/share/Quavrel/Languages). Without a
// trailing "/"; the folder need not exist.
QString UserLanguagesFolder();

// The folders whose language files the program offers, in the order they are searched: the
// user's folder first, then the program's (LanguagesFolder()). A language with a file in both is
// the user's.
QStringList LanguageFolders();

// The file of the language name: in the first of LanguageFolders() that has it, name + ".lng" or
// the regular file whose name is name followed by ".lng" in other letter case. When no folder has
// such a file, the name + ".lng" path in LanguagesFolder() is returned all the same. A "/" in name
// stands as "_", so the path never leads out of the folders.
QString LanguageFilePath(const QString &name);
