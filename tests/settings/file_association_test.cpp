/*
 * Checks how the program registers, removes and repairs its claim on .qv catalog files. The claim
 * lives in two places, class keys in the registry and the desktop's own files: a MIME package, a
 * desktop entry and a default in mimeapps.list. Ownership is judged from both together, so the
 * tests damage or replace one part and then look at the verdict and at what is left. Each test
 * works in a scoped XDG home, and a replaced tool runner records the database updates instead of
 * starting them.
 */
#include "platform/registry.h"
#include "settings/file_association.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Claims the same MIME type as the program's own entry, so a default that names it is a real claim
// of another program.
const QByteArray otherEntry = "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                              "MimeType=application/x-quavrel-catalog;\n";

// Reads the unnamed default value of a key. The marker text tells a key that cannot be opened from
// one whose default value is empty.
QString defaultValue(const QString &key)
{
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(key))
        return QStringLiteral("<missing>");
    return reg.ReadString(QString());
}

class FileAssociationTest : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    QList<QStringList> toolRuns;
    // The space in the path makes the difference in quoting visible between the desktop entry and
    // the registry command.
    const QString exe = QStringLiteral("/opt/My Apps/quavrel");

    void SetUp() override
    {
        // Records the program name followed by its arguments, so one list entry is one tool run.
        SetAssociationToolRunner(
            [this](const QString &program, const QStringList &args) { toolRuns << (QStringList {program} + args); });
    }
    // The runner captures this fixture, so it has to go before the fixture does.
    void TearDown() override { SetAssociationToolRunner({}); }
};

TEST_F(FileAssociationTest, RegisteringWritesTheFourKeysAndTheDesktopFiles)
{
    RegisterCatalogAssociation(exe);

    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\.qv")), QStringLiteral("Quavrel"));
    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\Quavrel")), QStringLiteral("Quavrel"));
    // The registry command quotes only the %1 placeholder, while the Exec line of the desktop
    // entry quotes the program path.
    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\Quavrel\\Shell\\Open\\Command")),
              QStringLiteral("/opt/My Apps/quavrel \"%1\""));
    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\Quavrel\\DefaultIcon")),
              QStringLiteral("/opt/My Apps/quavrel,0"));

    const CatalogAssociationFiles f = CatalogAssociationPaths();
    EXPECT_TRUE(f.mimePackage.startsWith(home.dataHome()));
    EXPECT_TRUE(f.mimeAppsList.startsWith(home.configHome()));
    const QByteArray package = testsupport::readAll(f.mimePackage);
    EXPECT_TRUE(package.contains("<glob pattern=\"*.qv\"/>"));
    EXPECT_TRUE(package.contains("type=\"application/x-quavrel-catalog\""));
    const QByteArray entry = testsupport::readAll(f.desktopEntry);
    // The line end belongs to the searched text, so anything written after %f would fail.
    EXPECT_TRUE(entry.contains("Exec=\"/opt/My Apps/quavrel\" %f\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("MimeType=application/x-quavrel-catalog;\n"));
    EXPECT_TRUE(testsupport::readAll(f.mimeAppsList)
                    .contains("[Default Applications]\napplication/x-quavrel-catalog=quavrel-catalog.desktop;"));
    EXPECT_EQ(CatalogAssociationClass(), QStringLiteral("Quavrel"));
    // Asserted, because the next lines index both entries. The MIME database is updated before the
    // desktop database.
    ASSERT_EQ(toolRuns.size(), 2);
    EXPECT_EQ(toolRuns[0], (QStringList {QStringLiteral("update-mime-database"), f.mimeDatabase}));
    EXPECT_EQ(toolRuns[1], (QStringList {QStringLiteral("update-desktop-database"), f.applications}));
}

// Two rules apply one after the other. Exec quoting puts a backslash before the double quote and
// the dollar sign, and the string rule of desktop files then doubles that backslash. A percent
// sign is doubled because a single one would begin a field code such as %f.
TEST_F(FileAssociationTest, ExecQuotesSpecialCharacters)
{
    EXPECT_EQ(DesktopExecValue(QStringLiteral("/a b/q\"v$1%.bin")), QStringLiteral("\"/a b/q\\\\\"v\\\\$1%%.bin\" %f"));
    EXPECT_EQ(CatalogOpenCommand(QStringLiteral("/x y/q")), QStringLiteral("/x y/q \"%1\""));
}

TEST_F(FileAssociationTest, RegisteringKeepsOtherEntriesOfMimeApps)
{
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    testsupport::writeAll(f.mimeAppsList, "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                                          "[Default Applications]\ntext/html=firefox.desktop;\n");
    RegisterCatalogAssociation(exe);
    RemoveCatalogAssociation();
    // Compared byte for byte: the line added under [Default Applications] is gone again, and the
    // other group, the blank line and the foreign default are as before.
    EXPECT_EQ(testsupport::readAll(f.mimeAppsList), QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                                                               "[Default Applications]\ntext/html=firefox.desktop;\n"));
}

TEST_F(FileAssociationTest, RemovingTakesAwayOnlyTheProgramsOwnRegistration)
{
    RegisterCatalogAssociation(exe);
    // Drops the two runs of the registration, so the count below belongs to the removal alone.
    toolRuns.clear();
    RemoveCatalogAssociation();
    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\.qv")), QStringLiteral("<missing>"));
    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\Quavrel")), QStringLiteral("<missing>"));
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    EXPECT_FALSE(QFileInfo::exists(f.mimePackage));
    EXPECT_FALSE(QFileInfo::exists(f.desktopEntry));
    EXPECT_FALSE(testsupport::readAll(f.mimeAppsList).contains("quavrel"));
    EXPECT_EQ(CatalogAssociationClass(), QString());
    EXPECT_EQ(toolRuns.size(), 2);

    // Another program's class and default stay, and so does a desktop entry the program did not write.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Classes\\.qv"), true));
        reg.WriteString(QString(), QStringLiteral("OtherApp"));
    }
    testsupport::writeAll(f.mimeAppsList, "[Default Applications]\napplication/x-quavrel-catalog=other.desktop;\n");
    // Lies at the very path of the program's own entry, so the removal has to judge by content and
    // not by the file name.
    testsupport::writeAll(f.desktopEntry, "[Desktop Entry]\nName=Hand made\n");
    toolRuns.clear();
    RemoveCatalogAssociation();
    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\.qv")), QStringLiteral("OtherApp"));
    EXPECT_TRUE(testsupport::readAll(f.mimeAppsList).contains("other.desktop"));
    EXPECT_TRUE(QFileInfo::exists(f.desktopEntry));
    // Nothing was removed, so there is no reason to update the databases.
    EXPECT_TRUE(toolRuns.isEmpty());
    EXPECT_EQ(CatalogAssociationClass(), QStringLiteral("OtherApp"));
}

TEST_F(FileAssociationTest, RemovingWithNothingRegisteredDoesNothing)
{
    RemoveCatalogAssociation();
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    // Removal must not leave an empty mimeapps.list behind where there was none.
    EXPECT_FALSE(QFileInfo::exists(f.mimeAppsList));
    EXPECT_TRUE(toolRuns.isEmpty());
    EXPECT_EQ(CatalogAssociationClass(), QString());
}

TEST_F(FileAssociationTest, TheStartupCheckSeesADesktopDefaultTakenByAnotherProgram)
{
    RegisterCatalogAssociation(exe);
    testsupport::writeAll(CatalogAssociationPaths().mimeAppsList,
                          "[Default Applications]\napplication/x-quavrel-catalog=other.desktop;\n");
    // The class keys still name the program here; the foreign default alone is enough to make the
    // answer empty.
    EXPECT_EQ(CatalogAssociationClass(), QString());
}

// The start-up repair: the box against what is registered, and another program's registration.
TEST_F(FileAssociationTest, TheStartupRepairBringsTheRegistrationInLineWithTheBox)
{
    // What the case finds before the repair. OtherDefault has only desktop files and OtherClass
    // only the registry key, so each place is shown to block the repair on its own.
    enum class Before { Nothing, Ours, OtherDefault, OtherClass };
    struct Case {
        const char *name;
        bool ticked;
        Before before;
        CatalogAssociationOwner after;
        // Expected tool runs: 2 when the repair changed something, 0 when it left everything
        // alone.
        int toolRuns;
    };
    const Case cases[] = {
        {"ticked, nothing registered", true, Before::Nothing, CatalogAssociationOwner::Program, 2},
        {"ticked, registered as ours", true, Before::Ours, CatalogAssociationOwner::Program, 0},
        {"cleared, registered as ours", false, Before::Ours, CatalogAssociationOwner::None, 2},
        {"cleared, nothing registered", false, Before::Nothing, CatalogAssociationOwner::None, 0},
        {"ticked, another program's default", true, Before::OtherDefault, CatalogAssociationOwner::Other, 0},
        {"cleared, another program's default", false, Before::OtherDefault, CatalogAssociationOwner::Other, 0},
        {"ticked, another program's class", true, Before::OtherClass, CatalogAssociationOwner::Other, 0},
    };
    const QByteArray otherDefault = "[Default Applications]\napplication/x-quavrel-catalog=other.desktop;\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case, or the registration of the case before would still be there.
        // The paths are asked for after it, since they depend on it.
        testsupport::ScopedXdgHome fresh;
        const CatalogAssociationFiles paths = CatalogAssociationPaths();
        switch (c.before) {
        case Before::Nothing:
            break;
        case Before::Ours:
            RegisterCatalogAssociation(exe);
            break;
        case Before::OtherDefault:
            testsupport::writeAll(paths.mimeAppsList, otherDefault);
            // The entry has to exist as a file, because a default naming a missing entry does not
            // count as a claim.
            QDir().mkpath(paths.applications);
            testsupport::writeAll(paths.applications + QStringLiteral("/other.desktop"), otherEntry);
            break;
        case Before::OtherClass: {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Classes\\.qv"), true));
            reg.WriteString(QString(), QStringLiteral("OtherApp"));
            break;
        }
        }
        const QByteArray mimeAppsBefore = testsupport::readAll(paths.mimeAppsList);
        // Setting up Before::Ours has already run the tools, and those runs must not be counted.
        toolRuns.clear();

        RepairCatalogAssociation(c.ticked, exe);

        EXPECT_EQ(CatalogAssociationOwnerNow(), c.after);
        EXPECT_EQ(toolRuns.size(), c.toolRuns);
        // Where another program holds the type or no tool ran, mimeapps.list must be the same to
        // the byte.
        if (c.before == Before::OtherDefault || c.before == Before::OtherClass || c.toolRuns == 0) {
            EXPECT_EQ(testsupport::readAll(paths.mimeAppsList), mimeAppsBefore);
        }
        if (c.before == Before::OtherDefault) {
            // A foreign default also keeps the repair from writing half a registration: neither
            // the class key nor the desktop entry may appear.
            EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\.qv")), QStringLiteral("<missing>"));
            EXPECT_FALSE(QFileInfo::exists(paths.desktopEntry));
        }
        if (c.before == Before::OtherClass) {
            EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\.qv")), QStringLiteral("OtherApp"));
            EXPECT_FALSE(QFileInfo::exists(paths.mimePackage));
        }
        if (c.after == CatalogAssociationOwner::Program) {
            EXPECT_TRUE(testsupport::readAll(paths.desktopEntry).contains("Exec=\"/opt/My Apps/quavrel\" %f\n"));
        }
    }
}

// A partial registration of the program's own is completed when the box is ticked and removed
// when it is clear.
TEST_F(FileAssociationTest, TheStartupRepairMendsAPartialRegistration)
{
    const CatalogAssociationFiles f = CatalogAssociationPaths();
    RegisterCatalogAssociation(exe);
    QFile::remove(f.desktopEntry);
    // The class keys and the default are still in place, but without the desktop entry the
    // registration no longer counts.
    EXPECT_EQ(CatalogAssociationOwnerNow(), CatalogAssociationOwner::None);
    RepairCatalogAssociation(true, exe);
    EXPECT_EQ(CatalogAssociationOwnerNow(), CatalogAssociationOwner::Program);

    // With the default gone as well, clearing the box must still find and remove the remaining
    // keys and files.
    QFile::remove(f.mimeAppsList);
    RepairCatalogAssociation(false, exe);
    EXPECT_EQ(defaultValue(QStringLiteral("\\Software\\Classes\\.qv")), QStringLiteral("<missing>"));
    EXPECT_FALSE(QFileInfo::exists(f.desktopEntry));
    EXPECT_FALSE(QFileInfo::exists(f.mimePackage));
}

// A default application naming a desktop entry that no applications folder holds (the Debian
// package's entry after the package was removed) is no claim: the box ticked takes the catalog type
// back, cleared takes the program's stale name away. An entry that exists, in a sub-folder too, is
// another program's claim and stays.
TEST_F(FileAssociationTest, ADefaultNamingAnEntryThatExistsNowhereIsNoClaim)
{
    struct Case {
        const char *name;
        const char *entry;         // the default in mimeapps.list
        const char *existingEntry; // a file below $XDG_DATA_DIRS/applications, or null
        bool ticked;
        CatalogAssociationOwner after;
        // Whether the default is still there afterwards. With the box cleared, only the program's
        // own stale name goes; gone.desktop stays, as it is not the program's to remove.
        bool defaultKept;
    };
    // In the last case the name and the path differ on purpose: a desktop entry in a sub-folder is
    // named with a dash for the slash, so kde/other.desktop is kde-other.desktop.
    const Case cases[] = {
        {"removed package, ticked", "org.quavrel.Quavrel.desktop", nullptr, true, CatalogAssociationOwner::Program,
         false},
        {"removed package, cleared", "org.quavrel.Quavrel.desktop", nullptr, false, CatalogAssociationOwner::None,
         false},
        {"another program removed, ticked", "gone.desktop", nullptr, true, CatalogAssociationOwner::Program, false},
        {"another program removed, cleared", "gone.desktop", nullptr, false, CatalogAssociationOwner::None, true},
        {"entry in the machine's folder", "other.desktop", "other.desktop", true, CatalogAssociationOwner::Other, true},
        {"entry in a sub-folder", "kde-other.desktop", "kde/other.desktop", true, CatalogAssociationOwner::Other, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedXdgHome fresh;
        QTemporaryDir machine;
        // Points the system-wide search at an empty folder, so that entries installed on the
        // machine running the test cannot change the result.
        const testsupport::ScopedEnv machineData("XDG_DATA_DIRS", machine.path().toLocal8Bit());
        const CatalogAssociationFiles paths = CatalogAssociationPaths();
        // What a run of the installed program left: its class keys and its entry as the default.
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Classes\\.qv"), true));
            reg.WriteString(QString(), QStringLiteral("Quavrel"));
        }
        const QByteArray list = "[Default Applications]\napplication/x-quavrel-catalog=" + QByteArray(c.entry) + ";\n";
        testsupport::writeAll(paths.mimeAppsList, list);
        if (c.existingEntry) {
            const QString entry = machine.filePath(QStringLiteral("applications/")) + QLatin1String(c.existingEntry);
            QDir().mkpath(QFileInfo(entry).absolutePath());
            ASSERT_TRUE(testsupport::writeAll(entry, otherEntry));
        }
        toolRuns.clear();

        RepairCatalogAssociation(c.ticked, exe);

        EXPECT_EQ(CatalogAssociationOwnerNow(exe), c.after);
        const QByteArray after = testsupport::readAll(paths.mimeAppsList);
        // The equals sign and the semicolon make the whole name match, so a longer name with the
        // same ending does not count.
        EXPECT_EQ(after.contains("=" + QByteArray(c.entry) + ";"), c.defaultKept) << after.constData();
        if (c.after == CatalogAssociationOwner::Program) {
            EXPECT_TRUE(after.contains("application/x-quavrel-catalog=quavrel-catalog.desktop;"));
            EXPECT_TRUE(testsupport::readAll(paths.desktopEntry).contains("Exec=\"/opt/My Apps/quavrel\" %f\n"));
        }
        if (c.after == CatalogAssociationOwner::Other) {
            EXPECT_EQ(after, list);
            EXPECT_FALSE(QFileInfo::exists(paths.desktopEntry));
            EXPECT_TRUE(toolRuns.isEmpty());
        }
    }
}

} // namespace
