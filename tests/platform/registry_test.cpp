#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/peak_memory.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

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

namespace {

// The file the store writes for keys under HKEY_CURRENT_USER\Software\Quavrel\Test, each with its
// values, in the order given.
QByteArray generatedStore(int keys, const std::function<QByteArray(int)> &values)
{
    QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Quavrel]\n\n[HKEY_CURRENT_USER\\Software\\Quavrel\\Test]\n\n";
    for (int i = 0; i < keys; ++i)
        text += "[HKEY_CURRENT_USER\\Software\\Quavrel\\Test\\Key" + QByteArray::number(i) + "]\n" + values(i) + "\n";
    return text;
}

} // namespace

// Stores of many keys or many tiny values, made here: loading one and holding it take at most ten
// times the file, and a save writes the file as it was.
TEST_F(RegistryTest, ManyKeysCostAFewTimesTheFileAndSaveAsTheyWere)
{
    const struct {
        const char *what;
        QByteArray text;
        const char *key;
        const char *value;
        const char *expected;
        bool savedAsRead = true;
    } cases[] = {
        {"300,000 keys",
         generatedStore(300000,
                        [](int i) {
                            return "\"Name\"=\"Value of the key number " + QByteArray::number(i)
                                   + "\"\n\"Count\"=dword:" + QByteArray::number(i, 16).rightJustified(8, '0') + "\n";
                        }),
         "KEY299999", "name", "Value of the key number 299999"},
        {"30 keys of 10,000 tiny values",
         generatedStore(30,
                        [](int) {
                            QByteArray values;
                            for (int v = 0; v < 10000; ++v)
                                values += '"' + QByteArray::number(v, 36) + "\"=\"\"\n";
                            return values;
                        }),
         "Key29", "7PR", ""},
        {"200,000 keys of one number", generatedStore(200000, [](int) { return QByteArray("@=dword:00000001\n"); }),
         "key12345", "", nullptr},
        // Each header line makes 32 keys, of one letter each.
        {"20,000 paths 32 keys deep",
         generatedStore(
             20000,
             [](int i) {
                 return "[HKEY_CURRENT_USER\\Software\\Quavrel\\Test\\Key" + QByteArray::number(i)
                        + "\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p\\q\\r\\s\\t\\u\\v\\w\\x\\y\\z\\0\\1]\n";
             }),
         "Key19999\\A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N\\O\\P\\Q\\R\\S\\T\\U\\V\\W\\X\\Y\\Z\\0\\1", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeAll(file(), c.text));
        std::unique_ptr<RegistryStore> store;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { store = std::make_unique<RegistryStore>(file()); });
        EXPECT_TRUE(store->loadProblems().isEmpty()) << qPrintable(store->loadProblems().join(u'|').left(200));
        if (grown >= 0) {
            EXPECT_LE(grown, 10 * c.text.size()) << c.text.size() << " bytes";
        }
        TRegistry reg(*store);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Test\\") + QLatin1String(c.key), false));
        if (c.expected)
            EXPECT_EQ(reg.ReadString(QLatin1String(c.value)), QLatin1String(c.expected));
        else
            EXPECT_EQ(reg.ReadInteger(QLatin1String(c.value)), 1);
        if (c.savedAsRead) {
            EXPECT_TRUE(store->toRegText() == c.text);
        }
    }
}

// Replacing and deleting many values and keys: the store stays in insertion order with the first
// spellings, and what it no longer holds is given back.
TEST_F(RegistryTest, ReplacingAndDeletingKeepOrderAndSpelling)
{
    RegistryStore store(file());
    TRegistry reg(store);
    const QString long100(100, u'x');
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Lists"), true));
    for (int i = 0; i < 20; ++i)
        reg.WriteString(QStringLiteral("Item%1").arg(i), long100);
    for (int round = 0; round < 2000; ++round)
        for (int i = 0; i < 20; i += 3)
            reg.WriteString(QStringLiteral("ITEM%1").arg(i), long100 + QString::number(round));
    for (int i = 1; i < 20; i += 2)
        EXPECT_TRUE(reg.DeleteValue(QStringLiteral("item%1").arg(i)));
    reg.WriteInteger(QStringLiteral("item1"), 1); // comes back last, in its new spelling
    for (int k = 0; k < 5000; ++k) {
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Keys\\K%1\\Sub").arg(k), true));
        reg.WriteString(QStringLiteral("\u00c4rger \u4e2d"), QString::number(k));
    }
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\Keys"), false));
    for (int k = 0; k < 5000; k += 2)
        EXPECT_TRUE(reg.DeleteKey(QStringLiteral("k%1").arg(k)));

    const auto check = [&](TRegistry &r) {
        ASSERT_TRUE(r.OpenKey(QStringLiteral("\\software\\QUAVREL\\lists"), false));
        QStringList expected;
        for (int i = 0; i < 20; i += 2)
            expected << QStringLiteral("Item%1").arg(i);
        expected << QStringLiteral("item1");
        EXPECT_EQ(r.GetValueNames(), expected);
        EXPECT_EQ(r.ReadString(QStringLiteral("item18")), long100 + QStringLiteral("1999"));
        EXPECT_EQ(r.ReadString(QStringLiteral("item2")), long100);
        EXPECT_EQ(r.ReadInteger(QStringLiteral("ITEM1")), 1);
        ASSERT_TRUE(r.OpenKey(QStringLiteral("\\Software\\Quavrel\\Keys"), false));
        const QStringList keys = r.GetKeyNames();
        ASSERT_EQ(keys.size(), 2500);
        EXPECT_EQ(keys.front(), QStringLiteral("K1"));
        EXPECT_EQ(keys.back(), QStringLiteral("K4999"));
        ASSERT_TRUE(r.OpenKey(QStringLiteral("K4321\\SUB"), false));
        EXPECT_EQ(r.ReadString(QStringLiteral("\u00e4RGER \u4e2d")), QStringLiteral("4321"));
        EXPECT_FALSE(r.KeyExists(QStringLiteral("\\Software\\Quavrel\\Keys\\K4320")));
    };
    check(reg);
    ASSERT_TRUE(store.flush());
    RegistryStore again(file());
    TRegistry reread(again);
    check(reread);
    EXPECT_EQ(again.toRegText(), store.toRegText());
}
