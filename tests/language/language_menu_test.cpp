/*
 * Checks the path from a folder of .lng files to the language menu. ListLanguageFiles turns file
 * names into sorted language names, LanguageMenuLayout gives each name a slot, an object name, a
 * flag and a check mark, and BuildLanguageMenu applies this to the actions of a QMenu. The first
 * tests call these steps singly with plain lists; the LanguageMenuBuild tests run the whole path
 * on a temporary folder. That folder must be set as the override before the menu is built, and
 * since the override and LanguageNames are global, the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include "language/language_menu.h"
#include "language/program_folder.h"
#include "support/test_support.h"

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed write ends this helper but
// not the test that called it.
void writeLanguages(const QTemporaryDir &dir, const QStringList &files)
{
    for (const QString &file : files)
        ASSERT_TRUE(testsupport::writeAll(dir.filePath(file), "[Strings]\n"));
}

TEST(LanguageFiles, ListsRegularLngFilesSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two files differ only in the case of their extension and must give one name. The names
    // starting with a dot, including the bare ".lng", are left out, as is "x.lng.bak", where .lng
    // is not the end.
    writeLanguages(dir, names({"german.lng", "Arabic.lng", "English.lng", "Bulgarian.LNG", "Bulgarian.lng", "notes.txt",
                               ".hidden.lng", "x.lng.bak", ".lng"}));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.lng")));
    EXPECT_EQ(ListLanguageFiles(dir.path()), names({"Arabic", "Bulgarian", "English", "german"}));
    EXPECT_TRUE(ListLanguageFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(ListLanguageFiles(QString()).isEmpty());
}

// Sorting and searching both ignore letter case, and an empty name is not found, as with an
// unknown one.
TEST(LanguageFiles, SortAndFind)
{
    EXPECT_EQ(SortLanguageNames(names({"polish", "English", "arabic", "Dutch"})),
              names({"arabic", "Dutch", "English", "polish"}));
    const QStringList list = names({"Arabic", "english", "German"});
    EXPECT_EQ(IndexOfLanguage(list, QStringLiteral("ENGLISH")), 1);
    EXPECT_EQ(IndexOfLanguage(list, QStringLiteral("French")), -1);
    EXPECT_EQ(IndexOfLanguage(list, QString()), -1);
}

TEST(LanguageFlags, ExactNamesOnly)
{
    EXPECT_EQ(LanguageFlagIndex(QStringLiteral("English")), 0);
    EXPECT_EQ(LanguageFlagIndex(QStringLiteral("Belarussian")), 7);
    EXPECT_EQ(LanguageFlagIndex(QStringLiteral("Bulgarian")), 14);
    EXPECT_EQ(LanguageFlagIndex(QStringLiteral("english")), -1);
    EXPECT_EQ(LanguageFlagIndex(QStringLiteral("Klingon")), -1);
    // The valid flag indexes run from 0 to 14. The -1 that LanguageFlagIndex gives for an unknown
    // name can go straight into LanguageFlagIcon and yields a null icon.
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(LanguageFlagIcon(i).isNull()) << i;
    EXPECT_TRUE(LanguageFlagIcon(-1).isNull());
}

TEST(LanguageMenuLayout, EnglishTakesSlotOneAndKeepsItsCounterPlace)
{
    // A language at position i of the list gets slot i + 2, as slot 1 is kept for English. English
    // still uses up its position: Arabic at 0 gets slot 2, English at 1 goes to slot 1, and German
    // at 2 gets slot 4.
    const auto entries = LanguageMenuLayout(names({"Arabic", "English", "German"}), QStringLiteral("German"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].slot, 2);
    EXPECT_EQ(entries[1].slot, 1);
    EXPECT_EQ(entries[2].slot, 4); // slot 3 stays hidden
    EXPECT_EQ(entries[0].objectName, QStringLiteral("mLangArabic"));
    EXPECT_EQ(entries[0].flagIndex, 5);
    EXPECT_FALSE(entries[1].checked);
    EXPECT_TRUE(entries[2].checked);
}

TEST(LanguageMenuLayout, LowerCaseEnglishIsAnOrdinaryLanguage)
{
    // The special slot, the flag and the check mark all go by the exact name, so "english" gets
    // slot 2, no flag, and no check mark for a saved "English".
    const auto entries = LanguageMenuLayout(names({"english"}), QStringLiteral("English"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].slot, 2);
    EXPECT_EQ(entries[0].flagIndex, -1);
    EXPECT_FALSE(entries[0].checked);
    // An empty saved name checks nothing.
    EXPECT_FALSE(LanguageMenuLayout(names({"English"}), QString())[0].checked);
}

TEST(LanguageMenuLayout, LanguagesBeyondTheSlotsGetNumberedItems)
{
    QStringList list;
    for (int i = 0; i < 16; ++i)
        list << QStringLiteral("Lang%1").arg(QChar(u'A' + i));
    list[0] = QStringLiteral("German");
    list[15] = QStringLiteral("Polish");
    // Without English in the list, position 14 takes slot 16, the last one, and position 15 falls
    // to 17. From there on the object name carries the number instead of the language.
    const auto entries = LanguageMenuLayout(list, QStringLiteral("Polish"));
    ASSERT_EQ(entries.size(), 16);
    EXPECT_EQ(entries[14].slot, 16);
    EXPECT_EQ(entries[14].objectName, QStringLiteral("mLang") + list[14]);
    EXPECT_EQ(entries[15].slot, 17);
    EXPECT_EQ(entries[15].objectName, QStringLiteral("mLang17"));
    EXPECT_EQ(entries[15].flagIndex, -1); // no flag beyond the slots
    EXPECT_TRUE(entries[15].checked);
}

class LanguageMenuBuild : public ::testing::Test {
protected:
    // Runs before each test, so a menu is built from the temporary folder alone and LanguageNames
    // holds nothing from an earlier build.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetLanguagesFolderOverride(m_dir.path());
        LanguageNames.clear();
    }
    void TearDown() override
    {
        SetLanguagesFolderOverride(QString());
        LanguageNames.clear();
    }
    // Finds an action among the menu's children by object name and gives null if there is none.
    // Building renames a slot that it fills, so a used slot answers to mLang with the language's
    // name and an unused one to its number.
    QAction *item(const char *name) { return m_menu.findChild<QAction *>(QString::fromUtf8(name)); }

    testsupport::ScopedXdgHome m_home; // the user's own language folder, empty
    QTemporaryDir m_dir;
    QMenu m_menu;
};

TEST_F(LanguageMenuBuild, ShowsEachLanguageInItsSlot)
{
    writeLanguages(m_dir, names({"German.lng", "English.lng", "Arabic.lng"}));
    QList<QAction *> chosen;
    BuildLanguageMenu(&m_menu, QStringLiteral("German"), [&chosen](QAction *a) { chosen << a; });

    EXPECT_EQ(LanguageNames, names({"Arabic", "English", "German"}));
    // The order seen in the menu is that of the slots, so English comes first although
    // LanguageNames, which is sorted, has Arabic before it.
    QStringList visible;
    for (QAction *a : m_menu.actions()) {
        if (a->isVisible())
            visible << a->text();
    }
    EXPECT_EQ(visible, names({"English", "Arabic", "German"}));
    ASSERT_NE(item("mLangGerman"), nullptr);
    EXPECT_TRUE(item("mLangGerman")->isChecked());
    EXPECT_FALSE(item("mLangEnglish")->isChecked());
    EXPECT_EQ(item("mLangArabic")->data().toString(), QStringLiteral("Arabic"));
    EXPECT_EQ(item("mLangArabic")->statusTip(), QStringLiteral("Arabic"));
    EXPECT_FALSE(item("mLangArabic")->icon().isNull());
    EXPECT_FALSE(item("mEnglishDef")->isVisible());
    // Slot 3 is the position English used up in the list, so it stays in the menu, hidden and
    // under its numbered name.
    ASSERT_NE(item("mLang3"), nullptr);
    EXPECT_FALSE(item("mLang3")->isVisible());

    // Radio items: checking one clears the other.
    item("mLangArabic")->trigger();
    EXPECT_TRUE(item("mLangArabic")->isChecked());
    EXPECT_FALSE(item("mLangGerman")->isChecked());
    // A single entry shows that the callback runs when an item is triggered and did not run while
    // the menu was built and German was checked.
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], item("mLangArabic"));
}

// With no language files the built-in item is the sole visible one and is checked, even though the
// saved name is German.
TEST_F(LanguageMenuBuild, NoLanguageFileShowsTheBuiltInEnglish)
{
    BuildLanguageMenu(&m_menu, QStringLiteral("German"));
    EXPECT_TRUE(LanguageNames.isEmpty());
    ASSERT_NE(item("mEnglishDef"), nullptr);
    EXPECT_TRUE(item("mEnglishDef")->isVisible());
    EXPECT_TRUE(item("mEnglishDef")->isChecked());
    EXPECT_EQ(item("mEnglishDef")->text(), QStringLiteral("English"));
    int visible = 0;
    for (QAction *a : m_menu.actions())
        visible += a->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);
}

TEST_F(LanguageMenuBuild, SeventeenthLanguageIsAppendedInTheGroup)
{
    QStringList files;
    // The numbers are padded to two digits so that sorting by name keeps them in numeric order:
    // L00 takes slot 2, L14 slot 16, and L15 is the one left over.
    for (int i = 0; i < 16; ++i)
        files << QStringLiteral("L%1.lng").arg(i, 2, 10, QChar(u'0'));
    writeLanguages(m_dir, files);
    BuildLanguageMenu(&m_menu, QStringLiteral("L15"));

    ASSERT_EQ(LanguageNames.size(), 16);
    QAction *extra = item("mLang17");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(m_menu.actions().last(), extra);
    EXPECT_EQ(extra->text(), QStringLiteral("L15"));
    EXPECT_TRUE(extra->isVisible());
    EXPECT_TRUE(extra->isChecked());
    // One exclusive group for every language item: checking the appended one clears the slots.
    ASSERT_NE(extra->actionGroup(), nullptr);
    EXPECT_EQ(extra->actionGroup(), item("mLangL00")->actionGroup());
    EXPECT_EQ(FindLanguageMenuItem(&m_menu, QStringLiteral("L15")), extra);
    item("mLangL00")->setChecked(true);
    EXPECT_FALSE(extra->isChecked());
    EXPECT_TRUE(extra->icon().isNull());
    // The built-in English item, the sixteen slots and the one appended item.
    EXPECT_EQ(m_menu.actions().size(), 1 + 16 + 1);
}

TEST_F(LanguageMenuBuild, UsesTheItemsTheMenuAlreadyHas)
{
    auto *english = m_menu.addAction(QStringLiteral("English"));
    english->setObjectName(QStringLiteral("mEnglishDef"));
    auto *slot2 = m_menu.addAction(QString());
    slot2->setObjectName(QStringLiteral("mLang2"));
    writeLanguages(m_dir, names({"Dutch.lng"}));
    BuildLanguageMenu(&m_menu, QStringLiteral("Dutch"));

    // The two items that were there are recognised by object name and reused, so the total is
    // still one built-in item and sixteen slots. Dutch, first in the list, takes slot 2.
    EXPECT_EQ(m_menu.actions().size(), 17);
    EXPECT_EQ(slot2->objectName(), QStringLiteral("mLangDutch"));
    EXPECT_TRUE(slot2->isChecked());
    EXPECT_EQ(english->actionGroup(), slot2->actionGroup());
}

} // namespace
