#pragma once

// The grids' search footers as the program shows them, the main window's View menu items of the
// catalog grid's footer, and the Help command.

#include "platform/grid_search_footer.h"

#include <QString>

class StringGridView;
class TfrmMain;
class QAction;
class QWidget;

// Shows or hides a grid's search footer. The first show widens the bar to the program's layout
// (field 170 wide; next, previous and highlight 95 wide at 200, 300 and 400); the match-case box
// then stands 8 pixels right of the highlight button. The focus goes to the search field when the
// footer is shown, back to the grid when it is hidden. A null grid does nothing.
void ShowSearchFooter(StringGridView *grid, bool show);

// A check item that shows or hides grid's search footer; its mark follows the footer when the
// footer's own close button hides it.
void WireSearchFooterItem(QAction *item, StringGridView *grid);

// The View menu's footer items and Help on the main window: the footer check shows or hides the
// catalog grid's footer, the three option items set its options as their check marks change (also
// when the settings set them), and the footer check follows the footer each time the View menu opens.
void WireSearchFooterMenu(TfrmMain *w);

// The footers' captions and hints in the current language (section SearchFooter, keys 1 to 8).
GridSearchFooterTexts SearchFooterLanguageTexts();

// The help page shipped with the program ("Quavrel.html" beside it, else in the installed share
// folder); empty when it is missing.
QString HelpFilePath();

// Opens the help page with the desktop's browser; when it is missing, a message names it.
void ShowProgramHelp(QWidget *parent);
