#include "shell/search_footer_commands.h"

#include "document/catalog_busy_scope.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/program_folder.h"
#include "platform/dialogs.h"
#include "platform/grid_search_footer.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/platform_shell.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

#include <memory>
#include <QPushButton>
#include <QUrl>

namespace {

const char HelpFileName[] = "Quavrel.html";

void placeButton(QWidget *button, int left, int width)
{
    QRect r = button->geometry();
    r.moveLeft(left);
    r.setWidth(width);
    button->setGeometry(r);
}

} // namespace

void ShowSearchFooter(StringGridView *grid, bool show)
{
    if (!grid)
        return;
    GridSearchFooter *footer = grid->searchFooter();
    footer->setVisible(show);
    if (footer->edSearch->width() != 170) {
        placeButton(footer->edSearch, footer->edSearch->x(), 170);
        placeButton(footer->btnFindNext, 200, 95);
        placeButton(footer->btnFindPrev, 300, 95);
        placeButton(footer->btnHighlight, 400, 95);
    }
    // A focus change the window refuses (hidden or disabled) is of no concern.
    if (show)
        footer->edSearch->setFocus();
    else
        grid->setFocus();
    const QRect hl = footer->btnHighlight->geometry();
    placeButton(footer->cbMatchCase, hl.left() + hl.width() + 8, footer->cbMatchCase->width());
}

void WireSearchFooterItem(QAction *item, StringGridView *grid)
{
    if (!item || !grid)
        return;
    item->setCheckable(true);
    QObject::connect(item, &QAction::triggered, grid, [item, grid] { ShowSearchFooter(grid, item->isChecked()); });
    QObject::connect(grid->searchFooter(), &GridSearchFooter::shownChanged, item,
                     [item](bool shown) { item->setChecked(shown); });
}

void WireSearchFooterMenu(TfrmMain *w)
{
    GridSearchFooter *footer = w->sg->searchFooter();
    // A long search of the catalog lets the events through: open, save, drops and jobs wait.
    footer->setSearchGuard([] { return std::static_pointer_cast<void>(std::make_shared<CatalogBusyScope>()); });
    QObject::connect(w->mSearchFooter, &QAction::triggered, w,
                     [w] { ShowSearchFooter(w->sg, w->mSearchFooter->isChecked()); });
    // The options follow their items' marks, whether the user or the settings loader sets them.
    const auto autoSearch = [w, footer](bool on) {
        footer->setAutoSearch(on);
        w->mSFSearchActiveCol->setEnabled(on);
    };
    QObject::connect(w->mSFAutosearch, &QAction::toggled, w, autoSearch);
    QObject::connect(w->mSFSearchActiveCol, &QAction::toggled, w,
                     [footer](bool on) { footer->setSearchActiveColumnOnly(on); });
    QObject::connect(w->mSFShowMatchCase, &QAction::toggled, w, [footer](bool on) { footer->setShowMatchCase(on); });
    autoSearch(w->mSFAutosearch->isChecked());
    footer->setSearchActiveColumnOnly(w->mSFSearchActiveCol->isChecked());
    footer->setShowMatchCase(w->mSFShowMatchCase->isChecked());

    // The footer's own close button hides it; the menu's mark follows at once and each time the menu opens.
    QObject::connect(footer, &GridSearchFooter::shownChanged, w, [w](bool shown) {
        if (w->sg->isVisibleTo(w) || !shown)
            w->mSearchFooter->setChecked(shown);
    });
    // The playlist's popup has a footer item of its own.
    for (QAction *a : w->AdvPopupMenuPlaylist->actions())
        if (a->objectName() == QLatin1String("pSearchFooter"))
            WireSearchFooterItem(a, w->sgPlaylist);
    QObject::connect(w->mView, &QMenu::aboutToShow, w, [w] {
        if (GridSearchFooter *f = w->sg->existingSearchFooter())
            w->mSearchFooter->setChecked(f->isShown());
    });

    QObject::connect(w->mHelpProgram, &QAction::triggered, w, [w] { ShowProgramHelp(w); });

    // Every footer of the program speaks the current language.
    RegisterLanguageBlock(LanguageSlot::MainToolbarsPlayer, w, QStringLiteral("Search footers"),
                          [] { GridSearchFooter::setProgramTexts(SearchFooterLanguageTexts()); });
}

GridSearchFooterTexts SearchFooterLanguageTexts()
{
    const QString s = QStringLiteral("SearchFooter");
    GridSearchFooterTexts t;
    t.findNext = Lang(s, 1, t.findNext);
    t.findPrevious = Lang(s, 2, t.findPrevious);
    t.highlight = Lang(s, 3, t.highlight);
    t.matchCase = Lang(s, 4, t.matchCase);
    t.hintFindNext = Lang(s, 5, t.hintFindNext);
    t.hintFindPrevious = Lang(s, 6, t.hintFindPrevious);
    t.hintHighlight = Lang(s, 7, t.hintHighlight);
    t.hintClose = Lang(s, 8, t.hintClose);
    return t;
}

QString HelpFilePath()
{
    return LocateProgramData(QString::fromLatin1(HelpFileName), false);
}

void ShowProgramHelp(QWidget *parent)
{
    const QString path = HelpFilePath();
    if (path.isEmpty()) {
        Dialogs::messageBox(LangFormat(LanguageText("OpenPage", 9,
                                                    "The help file %s was not found beside the program or in its "
                                                    "shared folder."),
                                       {HelpFileName}),
                            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, parent);
        return;
    }
    OpenUrlOrReport(QUrl::fromLocalFile(path),
                    LangFormat(LanguageText("OpenPage", 10, "The help file %s could not be opened"), {path}), parent);
}
