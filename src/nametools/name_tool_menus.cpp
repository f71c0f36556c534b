#include "nametools/name_tool_menus.h"

#include "language/language_ini.h"
#include "nametools/replace_list_window.h"
#include "platform/grid_search_footer.h"
#include "platform/string_grid_view.h"
#include "platform/menu_builder.h"
#include "platform/named_widgets.h"
#include "shell/search_footer_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QString text(const char *section, int key, const char *english)
{
    return Lang(QString::fromLatin1(section), key, QString::fromLatin1(english));
}

} // namespace

QMenuBar *AddNameToolMenuBar(QWidget *window, const char *section, QAction *&addFiles, QAction *&addFolder,
                             QAction *&close)
{
    QMenuBar *bar = AddMenuBar(window);
    QMenu *file = AddSubMenu(bar, "mFile", text(section, 2, "File"));
    addFiles = AddMenuItem(file, "mAddFiles", text(section, 10, "Add Files"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addFolder = AddMenuItem(file, "mAddFolder", text(section, 11, "Add Folder"), QKeySequence(Qt::CTRL | Qt::Key_D));
    file->addSeparator();
    close = AddMenuItem(file, "mClose", text(section, 12, "Close"), QKeySequence(Qt::ALT | Qt::Key_X));
    return bar;
}

QMenu *AddNameCaseMenu(QMenu *menu, const char *section, const char *firstWordText, NameCaseItems items,
                       QWidget *window, const std::function<void(NameCase)> &caseCommand)
{
    QMenu *caseMenu = AddSubMenu(menu, "mSymbCase", text(section, 28, "Characters Case"));
    items.lower = AddMenuItem(caseMenu, "mCaseLower", text(section, 30, "lower case"));
    items.upper = AddMenuItem(caseMenu, "mCaseUpper", text(section, 31, "UPPER CASE"));
    items.everyWord = AddMenuItem(caseMenu, "mCaseEveryWordBig", text(section, 32, "Capitalize Every Word"));
    items.firstWord = AddMenuItem(caseMenu, "mCaseFirstWordBig", text(section, 33, firstWordText));
    const std::pair<QAction *, NameCase> cases[] = {{items.lower, NameCase::Lower},
                                                    {items.upper, NameCase::Upper},
                                                    {items.everyWord, NameCase::EveryWord},
                                                    {items.firstWord, NameCase::FirstWord}};
    for (const auto &[item, mode] : cases)
        QObject::connect(item, &QAction::triggered, window, [caseCommand, mode = mode] { caseCommand(mode); });
    return caseMenu;
}

QAction *AddSearchFooterItem(QMenu *service, QWidget *window, const ToolGridInUse &grid)
{
    QAction *item = AddCheckItem(service, "mFind", QStringLiteral("Search Footer"), false);
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QObject::connect(item, &QAction::triggered, window, [grid](bool on) { ShowSearchFooter(grid(), on); });
    QObject::connect(service, &QMenu::aboutToShow, window, [grid, item] {
        const GridSearchFooter *footer = grid()->existingSearchFooter();
        item->setChecked(footer && !footer->isHidden());
    });
    return item;
}

void ConnectEditCellItem(QAction *editCell, QWidget *window, const ToolGridInUse &grid)
{
    QObject::connect(editCell, &QAction::triggered, window, [grid] {
        StringGridView *v = grid();
        v->setFocus();
        v->edit(v->currentIndex());
    });
}

void ConnectReplaceListItem(QAction *repList, QWidget *window)
{
    QObject::connect(repList, &QAction::triggered, window, [] {
        if (frmSymbReplace)
            frmSymbReplace->exec();
    });
}
