#pragma once

class QAction;

// A language chosen from the main window's Language menu: the Options window's language list
// takes the item's language (compared without regard to case; none found: no entry), then the
// list's switch runs as if the user had chosen there.
void ChooseLanguageFromMenu(QAction *item);
