#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    QString file() const { return QDir(dir.path()).filePath(QStringLiteral("registry.reg")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RegistryTest, WritesTheExportSyntaxAndReadsItBack)
{
    {
        RegistryStore store(file());
        TRegistry reg(store);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\General"), true));
        reg.WriteString(QStringLiteral("Language"), QStringLiteral("Deutsch"));
        reg.WriteString(QStringLiteral("Path"), QStringLiteral("C:\\Music \"best\""));
        reg.WriteInteger(QStringLiteral("Num"), 10);
        reg.WriteInteger(QStringLiteral("Neg"), -1);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Recent"), true));
        reg.WriteString(QStringLiteral("/home/me/a b.qv"), QString());
        reg.WriteString(QString(), QStringLiteral("default"));
        reg.WriteString(QStringLiteral("Lines"), QStringLiteral("a\r\nb"));
        ASSERT_TRUE(store.flush());
    }
    const QByteArray expected = "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software]\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Quavrel]\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Quavrel\\General]\n"
                                "\"Language\"=\"Deutsch\"\n"
                                "\"Path\"=\"C:\\\\Music \\\"best\\\"\"\n"
                                "\"Num\"=dword:0000000a\n"
                                "\"Neg\"=dword:ffffffff\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Quavrel\\Recent]\n"
                                "\"/home/me/a b.qv\"=\"\"\n"
                                "@=\"default\"\n"
                                "\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\n\n";
    EXPECT_EQ(readAll(file()), expected);

    RegistryStore store(file());
    EXPECT_TRUE(store.loadProblems().isEmpty());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\software\\QUAVREL\\general"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Quavrel\\General"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("language")), QStringLiteral("Deutsch"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Path")), QStringLiteral("C:\\Music \"best\""));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("NUM")), 10);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Neg")), -1);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Recent"), false));
    EXPECT_EQ(reg.GetValueNames(),
              (QStringList {QStringLiteral("/home/me/a b.qv"), QString(), QStringLiteral("Lines")}));
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Lines")), QStringLiteral("a\r\nb"));
}

TEST_F(RegistryTest, NamesKeepFirstSpellingAndOrder)
{
    RegistryStore store(file());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quavrel\\Columns"), true));
    reg.WriteString(QStringLiteral("Zeta"), QStringLiteral("1"));
    reg.WriteString(QStringLiteral("alpha"), QStringLiteral("2"));
    reg.WriteString(QStringLiteral("ZETA"), QStringLiteral("3"));
    EXPECT_EQ(reg.GetValueNames(), (QStringList {QStringLiteral("Zeta"), QStringLiteral("alpha")}));
    EXPECT_EQ(reg.ReadString(QStringLiteral("zeta")), QStringLiteral("3"));

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Find"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\quavrel\\Columns"), true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel"), false));
    EXPECT_EQ(reg.GetKeyNames(), (QStringList {QStringLiteral("Columns"), QStringLiteral("Find")}));
}

TEST_F(RegistryTest, ReadingAnotherTypeRaises)
{
    RegistryStore store(file());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Grids"), true));
    reg.WriteString(QStringLiteral("Text"), QStringLiteral("12"));
    reg.WriteInteger(QStringLiteral("Number"), 12);

    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Text")), RegistryError);
    EXPECT_THROW(reg.ReadString(QStringLiteral("Number")), RegistryError);
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Missing")), RegistryError);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Text")), RegDataType::String);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Number")), RegDataType::Integer);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Missing")), RegDataType::Unknown);

    reg.CloseKey();
    EXPECT_THROW(reg.WriteString(QStringLiteral("x"), QStringLiteral("y")), RegistryError);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Text")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Quavrel\\Grids")));
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("Number"), 1), RegistryError);
}

TEST_F(RegistryTest, KeysOpenRelativeOrFromTheRootAndDeleteWithTheirSubKeys)
{
    RegistryStore store(file());
    TRegistry reg(store);
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel"), false));
    EXPECT_FALSE(store.hasPendingChanges());
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\"), true));
    EXPECT_TRUE(store.hasPendingChanges());
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("TagEdit"), true)); // below the open key
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Quavrel\\TagEdit"));
    reg.WriteBool(QStringLiteral("Flag"), true);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Flag")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Deeper\\Still"), true));

    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Quavrel\\TagEdit\\Deeper")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Deeper"))); // relative to Still
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Quavrel\\TagEdit")));

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\TagEdit"), false));
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("flag")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("flag")));
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("\\Software\\Quavrel\\TagEdit")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Quavrel\\TagEdit\\Deeper\\Still")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Software\\Quavrel\\TagEdit")));
    // The open key is gone: writes fail instead of bringing it back.
    EXPECT_THROW(reg.WriteString(QStringLiteral("a"), QStringLiteral("b")), RegistryError);
}

TEST_F(RegistryTest, ClassesRootIsTheUsersClassesKey)
{
    RegistryStore store(file());
    TRegistry reg(store);
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\.qv"), false));
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Classes\\.qv"), true));
    reg.WriteString(QString(), QStringLiteral("Quavrel"));

    TRegistry classes(store);
    classes.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(classes.OpenKey(QStringLiteral("\\.qv"), false));
    EXPECT_EQ(classes.CurrentPath(), QStringLiteral(".qv"));
    EXPECT_EQ(classes.ReadString(QString()), QStringLiteral("Quavrel"));
    ASSERT_TRUE(classes.OpenKey(QStringLiteral("\\Quavrel\\DefaultIcon"), true));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Classes\\Quavrel\\DefaultIcon")));
    EXPECT_TRUE(classes.DeleteKey(QStringLiteral("\\Quavrel")));
    EXPECT_FALSE(classes.DeleteKey(QStringLiteral("\\"))); // never the whole classes key
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Classes")));

    // A file that names the classes hive loads into the user's classes key.
    writeAll(file() + QStringLiteral("2"),
             "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\.mp3]\r\n@=\"Player\"\r\n");
    RegistryStore other(file() + QStringLiteral("2"));
    TRegistry r2(other);
    ASSERT_TRUE(r2.OpenKey(QStringLiteral("\\Software\\Classes\\.mp3"), false));
    EXPECT_EQ(r2.ReadString(QString()), QStringLiteral("Player"));
}

TEST_F(RegistryTest, DamagedFileLoadsWhatItCanAndIsKeptBeforeTheFirstSave)
{
    const QByteArray damaged = "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_CURRENT_USER\\Software\\Quavrel\\General]\n"
                               "\"Good\"=\"yes\"\n"
                               "\"Broken\"=\"no end\n"
                               "garbage here\n"
                               "\"Count\"=dword:zz\n"
                               "\"Bin\"=hex:01,02,\\\n"
                               "  03\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\X]\n"
                               "\"Lost\"=\"x\"\n"
                               "[HKEY_CURRENT_USER\\Software\\Quavrel\\Player\n"
                               "\"Vol\"=dword:00000064\n"
                               "\xff\xfe\x00 binary junk\n";
    ASSERT_TRUE(writeAll(file(), damaged));

    RegistryStore store(file());
    EXPECT_FALSE(store.loadProblems().isEmpty());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\General"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Good")), QStringLiteral("yes"));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Broken")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Count")));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Bin")), RegDataType::Other);
    EXPECT_THROW(reg.ReadString(QStringLiteral("Bin")), RegistryError);

    // Loading alone changes nothing on disk.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readAll(file()), damaged);

    reg.WriteString(QStringLiteral("New"), QStringLiteral("1"));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.backupPath(), file() + QStringLiteral(".bad"));
    EXPECT_EQ(readAll(file() + QStringLiteral(".bad")), damaged);
    const QByteArray saved = readAll(file());
    EXPECT_TRUE(saved.contains("\"Bin\"=hex:01,02,03\n")); // data of other types is kept
    EXPECT_TRUE(saved.contains("\"New\"=\"1\""));
    EXPECT_FALSE(saved.contains("garbage"));

    // Later saves do not make further copies; a later damaged load does not overwrite the first copy.
    reg.WriteString(QStringLiteral("New"), QStringLiteral("2"));
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(QFileInfo::exists(file() + QStringLiteral(".bad2")));
    RegistryStore clean(file());
    EXPECT_TRUE(clean.loadProblems().isEmpty());

    ASSERT_TRUE(writeAll(file(), "nonsense"));
    {
        RegistryStore again(file());
        TRegistry r(again);
        ASSERT_TRUE(r.OpenKey(QStringLiteral("\\X"), true));
        ASSERT_TRUE(again.flush());
        EXPECT_EQ(again.backupPath(), file() + QStringLiteral(".bad2"));
    }
    EXPECT_EQ(readAll(file() + QStringLiteral(".bad")), damaged);
}

TEST_F(RegistryTest, DeepAndWideFilesAreBoundedOnLoading)
{
    // One key path 20,000 levels deep (129 KB), then 100,000 values and 50,000 sub-keys in one key.
    QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER";
    for (int i = 0; i < 20000; ++i)
        text += "\\k" + QByteArray::number(i % 100);
    text += "]\n\"Deep\"=\"x\"\n\n[HKEY_CURRENT_USER\\Software\\Quavrel\\Wide]\n";
    for (int i = 0; i < 100000; ++i)
        text += "\"v" + QByteArray::number(i) + "\"=\"" + QByteArray::number(i) + "\"\n";
    for (int i = 0; i < 50000; ++i)
        text += "[HKEY_CURRENT_USER\\Software\\Quavrel\\Many\\k" + QByteArray::number(i) + "]\n";
    ASSERT_TRUE(writeAll(file(), text));

    RegistryStore store(file());
    const QString problems = store.loadProblems().join(u'|');
    EXPECT_TRUE(problems.contains(QStringLiteral("levels deep"))) << qPrintable(problems.left(200));
    EXPECT_TRUE(problems.contains(QStringLiteral("values in one key")));
    EXPECT_LE(store.loadProblems().size(), 101);
    TRegistry reg(store);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\k0")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Wide"), false));
    EXPECT_EQ(reg.GetValueNames().size(), qsizetype(RegistryStore::MaxValuesPerKey));
    EXPECT_EQ(reg.ReadString(QStringLiteral("V9999")), QStringLiteral("9999"));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("v10000")));
    reg.WriteString(QStringLiteral("v10"), QStringLiteral("ten")); // replacing stays possible
    EXPECT_EQ(reg.ReadString(QStringLiteral("V10")), QStringLiteral("ten"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Many"), false));
    EXPECT_EQ(reg.GetKeyNames().size(), 50000);
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("K25000")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("k25000")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("k25001")));

    // The save writes what was kept, and keeps the original beside it.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readAll(file() + QStringLiteral(".bad")), text);
    EXPECT_LT(QFileInfo(file()).size(), 4 * 1024 * 1024);
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("registry.reg"))); // not a readable file
    RegistryStore store(file());
    EXPECT_FALSE(store.loadProblems().isEmpty());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\A"), true));
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_TRUE(QFileInfo(file()).isDir());
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\A"))); // still usable in memory
}

TEST(RegistryInstance, LivesInTheConfigFolderAndSavesOncePerBurst)
{
    testsupport::ScopedXdgHome home;
    const QString path = home.configHome() + QStringLiteral("/Quavrel/registry.reg");
    EXPECT_EQ(RegistryStore::defaultFilePath(), path);
    EXPECT_EQ(RegistryStore::instance().filePath(), path);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\General"), true));
        reg.WriteString(QStringLiteral("A"), QStringLiteral("1"));
        reg.WriteInteger(QStringLiteral("B"), 2);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    QCoreApplication::processEvents();
    EXPECT_FALSE(RegistryStore::instance().hasPendingChanges());
    EXPECT_TRUE(readAll(path).contains("\"B\"=dword:00000002"));

    // Writing what is already stored is no change.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\General"), false));
    reg.WriteString(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_FALSE(RegistryStore::instance().hasPendingChanges());
    reg.WriteString(QStringLiteral("a"), QStringLiteral("3"));
    EXPECT_TRUE(FlushRegistry());
    EXPECT_TRUE(readAll(path).contains("\"A\"=\"3\""));
}

TEST(RegistryInstance, EachConfigFolderHasItsOwnStore)
{
    {
        testsupport::ScopedXdgHome home;
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\NewCatalog"), true));
    }
    testsupport::ScopedXdgHome home;
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Quavrel\\NewCatalog")));
}

TEST(RegistryInstance, AnAccessObjectFollowsTheStoreInForce)
{
    TRegistry reg; // made before the configuration folder is chosen
    {
        testsupport::ScopedXdgHome home;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\General"), true));
        reg.WriteString(QStringLiteral("X"), QStringLiteral("1"));
        ASSERT_TRUE(FlushRegistry());
        EXPECT_TRUE(readAll(home.configHome() + QStringLiteral("/Quavrel/registry.reg"))
                        .contains("[HKEY_CURRENT_USER\\Software\\Quavrel\\General]\n\"X\"=\"1\"\n"));
    }
    testsupport::ScopedXdgHome home;
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("X")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Quavrel")));
}
