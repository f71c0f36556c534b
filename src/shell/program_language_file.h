#pragma once

#include "language/language_file_template.h"

// Every key the whole program looks up, with its English default: the tool windows' tables
// (ProgramLanguageEntries), the main window's tables and the texts its blocks look up beside them
// (groups list, search footers, catalog dialogs' titles, global texts, playlist header). This is
// what the shipped English language file holds.
QList<LangEntry> ProgramLanguageFileEntries();
