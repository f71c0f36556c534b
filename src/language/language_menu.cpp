/*
 * Turns the language files on disk into a radio menu. Listing strips the extension from the file
 * names and sorts them, a layout step that touches no widgets gives each name a slot, object name
 * and flag, and the builder writes that layout into menu items which it finds by object name or
 * creates. The menu itself holds the lasting state, since its items and their group are its
 * children; the names also go to the global LanguageNames. A choice comes back through the
 * callback wired to an item.
 */
#include "language/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "language/program_folder.h"

// Filled by BuildLanguageMenu, which appends and does not clear it first.
QStringList LanguageNames;

namespace {

const QLatin1String LanguageExtension(".lng");

// Looks at the menu's own actions, not at those of submenus, and compares the object name exactly.
QAction *findItem(QMenu *menu, const QString &objectName)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

// An item that already exists keeps its caption; the caption argument serves a new one. The item
// comes back hidden, and showing it is left to the caller.
QAction *ensureRadioItem(QMenu *menu, QActionGroup *group, const QString &objectName, const QString &caption)
{
    QAction *item = findItem(menu, objectName);
    if (!item) {
        item = new QAction(caption, menu);
        item->setObjectName(objectName);
        menu->addAction(item);
    }
    item->setCheckable(true);
    item->setVisible(false);
    group->addAction(item);
    return item;
}

// Gives the item the object name from the layout, so a slot item stops being findable as "mLang"
// plus its number. The language name goes into data(), which FindLanguageMenuItem compares.
void showLanguage(QAction *item, const LanguageMenuEntry &entry, const std::function<void(QAction *)> &onChoose)
{
    item->setText(entry.name);
    item->setToolTip(entry.name);
    item->setStatusTip(entry.name);
    item->setData(entry.name);
    item->setObjectName(entry.objectName);
    item->setCheckable(true);
    item->setVisible(true);
    item->setChecked(entry.checked);
    item->setIcon(LanguageFlagIcon(entry.flagIndex));
    // An empty std::function would throw when called, so it is not connected. The item is also the
    // context object, which ends the connection with the item. Since setChecked does not emit
    // triggered, filling the menu never calls onChoose.
    if (onChoose)
        QObject::connect(item, &QAction::triggered, item, [item, onChoose] { onChoose(item); });
}

} // namespace

QStringList SortLanguageNames(QStringList names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        // Names the collator holds equal, such as "German" and "german", fall back to exact
        // comparison, so their order does not depend on the order in which the folder listed them.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

QStringList ListLanguageFiles(const QString &folder)
{
    return ListLanguageFiles(QStringList {folder});
}

QStringList ListLanguageFiles(const QStringList &folders)
{
    QStringList names;
    for (const QString &folder : folders) {
        // QDir takes an empty path as the current directory, so without this test an unset folder
        // would list whatever lies there.
        if (folder.isEmpty())
            continue;
        QDir dir(folder);
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            const QString fileName = entry.fileName();
            // The length test drops a file named just ".lng", which would leave an empty language
            // name.
            if (fileName.size() <= LanguageExtension.size() || !entry.isFile()
                || !fileName.endsWith(LanguageExtension, Qt::CaseInsensitive))
                continue;
            const QString name = fileName.chopped(LanguageExtension.size());
            // The comparison is exact: "German.lng" and "German.LNG" give one name, while
            // "german.lng" beside "German.lng" gives two.
            if (!names.contains(name))
                names.append(name);
        }
    }
    return SortLanguageNames(names);
}

int IndexOfLanguage(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int LanguageFlagIndex(const QString &name)
{
    // The numbers are positions in the flags array of LanguageFlagIcon, so the two tables must
    // change together.
    static const QHash<QString, int> flags = {
        {QStringLiteral("English"), 0}, {QStringLiteral("German"), 1},      {QStringLiteral("Spanish"), 2},
        {QStringLiteral("Russian"), 3}, {QStringLiteral("Ukrainian"), 4},   {QStringLiteral("Arabic"), 5},
        {QStringLiteral("Italian"), 6}, {QStringLiteral("Belarussian"), 7}, {QStringLiteral("Romanian"), 8},
        {QStringLiteral("French"), 9},  {QStringLiteral("Lithuanian"), 10}, {QStringLiteral("Polish"), 11},
        {QStringLiteral("Dutch"), 12},  {QStringLiteral("Hungarian"), 13},  {QStringLiteral("Bulgarian"), 14},
    };
    return flags.value(name, -1);
}

// Needs a running GUI application, as QPixmap does. An index outside 0 to 14 gives a null icon,
// which is how a language without a flag ends up with no picture.
QIcon LanguageFlagIcon(int index)
{
    // Simplified flags drawn as stripes; the English one as a cross on blue.
    struct Flag {
        bool vertical;
        // Drawn top to bottom, or left to right when vertical, in equal shares; a colour listed
        // twice in a row makes a band of double share.
        QList<QRgb> stripes;
    };
    static const Flag flags[15] = {
        {false, {0xFF012169}},                                     // English (cross drawn below)
        {false, {0xFF000000, 0xFFDD0000, 0xFFFFCE00}},             // German
        {false, {0xFFAA151B, 0xFFF1BF00, 0xFFF1BF00, 0xFFAA151B}}, // Spanish
        {false, {0xFFFFFFFF, 0xFF0039A6, 0xFFD52B1E}},             // Russian
        {false, {0xFF0057B7, 0xFFFFD700}},                         // Ukrainian
        {false, {0xFF006C35, 0xFFFFFFFF, 0xFF006C35}},             // Arabic
        {true, {0xFF009246, 0xFFFFFFFF, 0xFFCE2B37}},              // Italian
        {false, {0xFFC8313E, 0xFFC8313E, 0xFF4AA657}},             // Belarussian
        {true, {0xFF002B7F, 0xFFFCD116, 0xFFCE1126}},              // Romanian
        {true, {0xFF002395, 0xFFFFFFFF, 0xFFED2939}},              // French
        {false, {0xFFFDB913, 0xFF006A44, 0xFFC1272D}},             // Lithuanian
        {false, {0xFFFFFFFF, 0xFFDC143C}},                         // Polish
        {false, {0xFFAE1C28, 0xFFFFFFFF, 0xFF21468B}},             // Dutch
        {false, {0xFFCD2A3E, 0xFFFFFFFF, 0xFF436F4D}},             // Hungarian
        {false, {0xFFFFFFFF, 0xFF00966E, 0xFFD62612}},             // Bulgarian
    };
    if (index < 0 || index >= 15)
        return QIcon();
    const int size = 16;
    const int top = 3, height = 10; // a 16 by 10 flag centred in the 16 by 16 picture
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const Flag &flag = flags[index];
    const int count = int(flag.stripes.size());
    for (int i = 0; i < count; ++i) {
        const QColor colour = QColor::fromRgba(flag.stripes[i]);
        if (flag.vertical) {
            // Multiplying before dividing makes each stripe start where the last one ended, so
            // rounding leaves no gap: three stripes over 16 pixels have edges 0, 5, 10 and 16, so
            // widths 5, 5 and 6.
            const int x0 = size * i / count, x1 = size * (i + 1) / count;
            painter.fillRect(x0, top, x1 - x0, height, colour);
        } else {
            // The same rounding over 10 rows: three stripes get 3, 3 and 4 rows, four stripes get
            // 2, 3, 2 and 3.
            const int y0 = height * i / count, y1 = height * (i + 1) / count;
            painter.fillRect(0, top + y0, size, y1 - y0, colour);
        }
    }
    if (index == 0) {
        // The white arms are 4 pixels thick and must come first; the red ones, 2 thick, are
        // painted over their middle and leave a white edge of one pixel on both sides.
        painter.fillRect(6, top, 4, height, Qt::white);
        painter.fillRect(0, top + 3, size, 4, Qt::white);
        painter.fillRect(7, top, 2, height, QColor(0xC8, 0x10, 0x2E));
        painter.fillRect(0, top + 4, size, 2, QColor(0xC8, 0x10, 0x2E));
    }
    painter.setPen(QColor(0, 0, 0, 90));
    // A one-pixel pen draws one pixel beyond the given width and height, hence the minus one: the
    // outline covers columns 0 to 15 and rows 3 to 12, exactly the flag.
    painter.drawRect(0, top, size - 1, height - 1);
    painter.end();
    return QIcon(pixmap);
}

QList<LanguageMenuEntry> LanguageMenuLayout(const QStringList &names, const QString &current)
{
    QList<LanguageMenuEntry> entries;
    int counter = 0;
    for (const QString &name : names) {
        LanguageMenuEntry entry;
        // The counter also advances for "English", so the place it had in the list stays unused:
        // Dutch, English, German get slots 2, 1 and 4, and slot 3 remains hidden.
        entry.slot = name == QLatin1String("English") ? 1 : 2 + counter;
        ++counter;
        entry.name = name;
        entry.checked = name == current;
        // Slot 16 is reached at list position 14; a name at position 15 gets slot 17, is named
        // "mLang17" and keeps the flag index -1.
        if (entry.slot <= LanguageMenuSlots) {
            entry.objectName = QStringLiteral("mLang") + name;
            entry.flagIndex = LanguageFlagIndex(name);
        } else {
            entry.objectName = QStringLiteral("mLang") + QString::number(entry.slot);
        }
        entries.append(entry);
    }
    return entries;
}

QAction *FindLanguageMenuItem(QMenu *menu, const QString &name)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->isVisible() && action->data().toString() == name)
            return action;
    return nullptr;
}

void BuildLanguageMenu(QMenu *menu, const QString &current, const std::function<void(QAction *)> &onChoose)
{
    if (!menu)
        return;
    // The group is looked up as a direct child of the menu, so a group made earlier is reused and
    // exclusivity spans old and new items.
    auto *group = menu->findChild<QActionGroup *>(QStringLiteral("LanguageGroup"), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(menu);
        group->setObjectName(QStringLiteral("LanguageGroup"));
        group->setExclusive(true);
    }
    QAction *englishDef = ensureRadioItem(menu, group, QStringLiteral("mEnglishDef"), QStringLiteral("English"));
    // The pointers are collected before showLanguage renames anything, because a lookup by number
    // could otherwise meet an item already named after its language.
    QAction *slotItems[LanguageMenuSlots];
    for (int i = 0; i < LanguageMenuSlots; ++i)
        slotItems[i] = ensureRadioItem(menu, group, QStringLiteral("mLang") + QString::number(i + 1), QString());

    const QList<LanguageMenuEntry> entries = LanguageMenuLayout(ListLanguageFiles(LanguageFolders()), current);
    for (const LanguageMenuEntry &entry : entries) {
        QAction *item;
        if (entry.slot <= LanguageMenuSlots) {
            // Slots count from 1, the array from 0.
            item = slotItems[entry.slot - 1];
        } else {
            // Beyond the slots: appended, in the same exclusive group, so that one item is checked.
            item = new QAction(menu);
            menu->addAction(item);
            group->addAction(item);
        }
        showLanguage(item, entry, onChoose);
        LanguageNames.append(entry.name);
    }
    // With a language listed, mEnglishDef stays hidden as ensureRadioItem left it.
    if (LanguageNames.isEmpty()) {
        englishDef->setVisible(true);
        englishDef->setChecked(true);
        englishDef->setIcon(LanguageFlagIcon(0));
    }
}
