/*
 * Checks the settings store against the registry layer beneath it: how values are typed, which
 * texts count as numbers or booleans, and when keys come into being. A section is a key under the
 * program's key, and a value is normally a string in it. Each test gets a fresh store from the
 * fixture. The raw helpers go past the store to plant values it would not write itself, and a
 * separate TRegistry shows the stored type, which the store's own reads do not reveal.
 */
#include "platform/registry.h"
#include "settings/settings_ini.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

class SettingsIniTest : public ::testing::Test {
protected:
    // Must stay above the store: members are built in this order, so the home is in place when the
    // store creates its key, and it is removed after the store.
    testsupport::ScopedXdgHome home;
    TSettingsIni ini;

    // Creates the section if needed and stores a string. A failed ASSERT leaves this helper only;
    // the calling test goes on with its next line.
    void writeRaw(const QString &section, const QString &name, const QString &text)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\") + section, true));
        reg.WriteString(name, text);
    }
    void writeRawNumber(const QString &section, const QString &name, int n)
    {
        // The value gets the registry's integer type, which the store's WriteInteger does not use.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\") + section, true));
        reg.WriteInteger(name, n);
    }
};

TEST_F(SettingsIniTest, CreatingTheStoreCreatesItsKeyOnly)
{
    // The fixture has already built the store at this point, so its key exists though nothing was
    // written. Section keys wait for their first write.
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Quavrel")));
    EXPECT_FALSE(ini.KeyExists(QStringLiteral("NewCatalog")));
}

TEST_F(SettingsIniTest, IntegerReadsGiveDefaultsForMissingEmptyAndMalformedValues)
{
    struct Case {
        const char *stored;
        int expected;
    };
    // The whole text has to be a number that fits an int: 12abc and a leading space are refused,
    // and 2147483648, one past the largest int, gives the default too. No case stores 99, so that
    // result can only be the default.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"0", 0},
        {"", 99},
        {"abc", 99},
        {"12abc", 99},
        {" 5", 99},
        {"2147483647", 2147483647},
        {"-2147483648", int(-2147483648LL)},
        {"2147483648", 99},
        {"-", 99},
        {"-16777192", -16777192},
    };
    for (const Case &c : cases) {
        writeRaw(QStringLiteral("General"), QStringLiteral("V"), QString::fromLatin1(c.stored));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("V"), 99), c.expected) << c.stored;
    }
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Missing"), 5), 5);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("NoSection"), QStringLiteral("V"), 6), 6);
    EXPECT_FALSE(ini.KeyExists(QStringLiteral("NoSection"))) << "reads never create a section";
}

TEST_F(SettingsIniTest, BoolsAreIntegersThatAreTrueWhenNotZero)
{
    struct Case {
        const char *stored;
        bool def;
        bool expected;
    };
    // The text abc appears with both defaults to show that the default decides, not a fixed answer
    // for bad text.
    const Case cases[] = {{"1", false, true},  {"0", true, false},    {"2", false, true}, {"-1", false, true},
                          {"abc", true, true}, {"abc", false, false}, {"", true, true}};
    for (const Case &c : cases) {
        writeRaw(QStringLiteral("Grids"), QStringLiteral("B"), QString::fromLatin1(c.stored));
        EXPECT_EQ(ini.ReadBool(QStringLiteral("Grids"), QStringLiteral("B"), c.def), c.expected) << c.stored;
    }
    ini.WriteBool(QStringLiteral("Grids"), QStringLiteral("B"), true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Grids"), QStringLiteral("B"), QString()), QStringLiteral("1"));
    ini.WriteBool(QStringLiteral("Grids"), QStringLiteral("B"), false);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Grids"), QStringLiteral("B"), QString()), QStringLiteral("0"));
}

TEST_F(SettingsIniTest, ValuesAreStoredAsStringsAndRoundTrip)
{
    // As a signed int this is 0x18 - 0x1000000 = 24 - 16777216 = -16777192, the decimal text
    // expected below.
    ini.WriteInteger(QStringLiteral("Colors"), QStringLiteral("GridHintColor"), int(0xFF000018));
    TRegistry reg;
    // Opened without creating, so success shows that the write made the section.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Colors"), false));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("GridHintColor")), RegDataType::String);
    EXPECT_EQ(reg.ReadString(QStringLiteral("GridHintColor")), QStringLiteral("-16777192"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Colors"), QStringLiteral("GridHintColor"), 0), int(0xFF000018));
    ini.WriteString(QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("Deutsch"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("general"), QStringLiteral("LANGUAGE"), QString()),
              QStringLiteral("Deutsch"))
        << "section and value names are case-insensitive";
}

TEST_F(SettingsIniTest, AValueOfAnotherTypeRaisesTheRegistryError)
{
    // A wrong type is not treated like malformed text: the read throws instead of giving the
    // default 3, so callers must be ready for it.
    writeRawNumber(QStringLiteral("Grids"), QStringLiteral("Look"), 2);
    EXPECT_THROW(ini.ReadInteger(QStringLiteral("Grids"), QStringLiteral("Look"), 3), RegistryError);
}

TEST_F(SettingsIniTest, EraseSectionDeletesEveryValueButKeepsTheKey)
{
    // The value names are whole paths; their slashes do not split them into keys.
    ini.WriteString(QStringLiteral("Recent"), QStringLiteral("/a/b.qv"), QStringLiteral("0"));
    ini.WriteString(QStringLiteral("Recent"), QStringLiteral("/c/d.qv"), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadSectionValueNames(QStringLiteral("Recent")),
              (QStringList {QStringLiteral("/a/b.qv"), QStringLiteral("/c/d.qv")}));
    ini.EraseSection(QStringLiteral("Recent"));
    EXPECT_TRUE(ini.ReadSectionValueNames(QStringLiteral("Recent")).isEmpty());
    EXPECT_TRUE(ini.KeyExists(QStringLiteral("Recent")));
}

TEST_F(SettingsIniTest, ColumnWidthNumbersAcceptBothForms)
{
    // A value that does not exist yet is created with the integer type, unlike one from
    // WriteInteger.
    ini.WriteNumber(QStringLiteral("FindColSizes"), QStringLiteral("Col0"), 120);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\FindColSizes"), false));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Col0")), RegDataType::Integer);
    EXPECT_EQ(ini.ReadNumber(QStringLiteral("FindColSizes"), QStringLiteral("Col0")), 120);

    writeRaw(QStringLiteral("FindColSizes"), QStringLiteral("Col1"), QStringLiteral("77"));
    // Here the value is already a string, so the number changes but the type does not.
    ini.WriteNumber(QStringLiteral("FindColSizes"), QStringLiteral("Col1"), 80);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Col1")), RegDataType::String) << "a string value stays a string";
    EXPECT_EQ(ini.ReadNumber(QStringLiteral("FindColSizes"), QStringLiteral("Col1")), 80);

    writeRaw(QStringLiteral("FindColSizes"), QStringLiteral("Col2"), QStringLiteral("wide"));
    // ReadNumber takes no default, so both unusable text and a missing value come back as nullopt
    // and the caller decides.
    EXPECT_EQ(ini.ReadNumber(QStringLiteral("FindColSizes"), QStringLiteral("Col2")), std::nullopt);
    EXPECT_EQ(ini.ReadNumber(QStringLiteral("FindColSizes"), QStringLiteral("Col9")), std::nullopt);
}

} // namespace
