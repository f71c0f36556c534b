// The catalog association of an installed program: the desktop entry and catalog type installed in
// the desktop's data folders serve, and nothing of them is duplicated in the user's folders.
#include "platform/registry.h"
#include "settings/file_association.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

using testsupport::ScopedEnv;

const QByteArray InstalledEntry = "[Desktop Entry]\nType=Application\nName=Quavrel\nExec=quavrel %f\n"
                                  "MimeType=application/x-quavrel-catalog;\n";
const QByteArray InstalledPackage =
    "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-quavrel-catalog\"><glob pattern=\"*.qv\"/></mime-type>\n</mime-info>\n";

// An installed tree <prefix>/usr/bin/quavrel with the desktop entry and type package under
// <prefix>/usr/share, which is the desktop's data folder and whose bin folder is on PATH.
class InstalledAssociationTest : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    QTemporaryDir prefix;
    QString exe, entryPath, packagePath;
    std::unique_ptr<ScopedEnv> dataDirs, path;
    QList<QStringList> toolRuns;

    void SetUp() override
    {
        const QString usr = prefix.path() + QStringLiteral("/usr");
        exe = usr + QStringLiteral("/bin/quavrel");
        entryPath = usr + QStringLiteral("/share/applications/") + QLatin1String(AppDesktopId)
                    + QStringLiteral(".desktop");
        packagePath = usr + QStringLiteral("/share/mime/packages/") + QLatin1String(AppDesktopId)
                      + QStringLiteral(".xml");
        for (const QString &file : {exe, entryPath, packagePath})
            QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(testsupport::writeAll(exe, "#!/bin/sh\n"));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(testsupport::writeAll(entryPath, InstalledEntry));
        ASSERT_TRUE(testsupport::writeAll(packagePath, InstalledPackage));
        dataDirs = std::make_unique<ScopedEnv>("XDG_DATA_DIRS", (usr + QStringLiteral("/share")).toLocal8Bit());
        path = std::make_unique<ScopedEnv>("PATH", (usr + QStringLiteral("/bin:")).toLocal8Bit() + qgetenv("PATH"));
        SetAssociationToolRunner(
            [this](const QString &program, const QStringList &args) { toolRuns << (QStringList {program} + args); });
    }
    void TearDown() override { SetAssociationToolRunner({}); }

    static QString defaultApplication()
    {
        const QByteArray list = testsupport::readAll(CatalogAssociationPaths().mimeAppsList);
        const QByteArray key = "application/x-quavrel-catalog=";
        const int at = list.indexOf(key);
        return at < 0 ? QString()
                      : QString::fromUtf8(list.mid(at + key.size(), list.indexOf('\n', at) - at - key.size()));
    }
    static QString extensionClass()
    {
        TRegistry reg;
        return reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Classes\\.qv")) ? reg.ReadString(QString())
                                                                               : QStringLiteral("<missing>");
    }
    static QStringList userFiles()
    {
        const CatalogAssociationFiles f = CatalogAssociationPaths();
        QStringList found;
        for (const QString &dir : {f.applications, f.mimeDatabase + QStringLiteral("/packages")})
            found += QDir(dir).entryList(QDir::Files);
        return found;
    }
};

TEST_F(InstalledAssociationTest, TheInstalledEntryServesAndNothingIsDuplicated)
{
    const QString id = QLatin1String(AppDesktopId) + QStringLiteral(".desktop");
    EXPECT_EQ(InstalledDesktopEntryFor(exe), id);

    RepairCatalogAssociation(true, exe);
    EXPECT_EQ(userFiles(), QStringList());
    EXPECT_EQ(defaultApplication(), id + QLatin1Char(';'));
    EXPECT_EQ(extensionClass(), QStringLiteral("Quavrel"));
    EXPECT_EQ(CatalogAssociationOwnerNow(exe), CatalogAssociationOwner::Program);
    EXPECT_EQ(CatalogAssociationClass(exe), QStringLiteral("Quavrel"));
    EXPECT_TRUE(toolRuns.isEmpty());

    // The next start finds it registered and writes nothing.
    const QByteArray list = testsupport::readAll(CatalogAssociationPaths().mimeAppsList);
    RepairCatalogAssociation(true, exe);
    EXPECT_EQ(testsupport::readAll(CatalogAssociationPaths().mimeAppsList), list);
    EXPECT_EQ(userFiles(), QStringList());

    // Clearing the box takes the default and the keys away; the installed files stay.
    RepairCatalogAssociation(false, exe);
    EXPECT_EQ(defaultApplication(), QString());
    EXPECT_EQ(extensionClass(), QStringLiteral("<missing>"));
    EXPECT_EQ(testsupport::readAll(entryPath), InstalledEntry);
    EXPECT_EQ(testsupport::readAll(packagePath), InstalledPackage);
    EXPECT_TRUE(toolRuns.isEmpty());
}

// A run from a build folder registered the program in the user's folders; the installed program
// takes the default over and removes that entry and type, which would compete with its own.
TEST_F(InstalledAssociationTest, TheInstalledProgramReplacesARegistrationFromABuildFolder)
{
    const QString buildExe = prefix.path() + QStringLiteral("/build/quavrel");
    QDir().mkpath(prefix.path() + QStringLiteral("/build"));
    ASSERT_TRUE(testsupport::writeAll(buildExe, "#!/bin/sh\n"));
    RegisterCatalogAssociation(buildExe);
    ASSERT_EQ(userFiles().size(), 2);
    EXPECT_EQ(CatalogAssociationOwnerNow(buildExe), CatalogAssociationOwner::Program);
    EXPECT_EQ(CatalogAssociationOwnerNow(exe), CatalogAssociationOwner::None);

    toolRuns.clear();
    RepairCatalogAssociation(true, exe);
    EXPECT_EQ(userFiles(), QStringList());
    EXPECT_EQ(defaultApplication(), QLatin1String(AppDesktopId) + QStringLiteral(".desktop;"));
    EXPECT_EQ(toolRuns.size(), 2);
    EXPECT_EQ(CatalogAssociationOwnerNow(exe), CatalogAssociationOwner::Program);

    // The build folder's program now meets another program's default and leaves it alone.
    toolRuns.clear();
    EXPECT_EQ(CatalogAssociationOwnerNow(buildExe), CatalogAssociationOwner::Other);
    RepairCatalogAssociation(true, buildExe);
    RepairCatalogAssociation(false, buildExe);
    EXPECT_EQ(userFiles(), QStringList());
    EXPECT_EQ(defaultApplication(), QLatin1String(AppDesktopId) + QStringLiteral(".desktop;"));
    EXPECT_TRUE(toolRuns.isEmpty());
}

// Which installed entries count as this program's: only one the desktop would use to start this
// executable, with the catalog type installed beside it. Otherwise the program registers itself in
// the user's folders as it does from a build folder.
TEST_F(InstalledAssociationTest, OnlyAnEntryThatStartsThisExecutableCounts)
{
    struct Case {
        const char *name;
        QByteArray entry;
        bool package;
        bool counts;
    };
    const QByteArray absolute = "[Desktop Entry]\nType=Application\nName=Quavrel\nExec=\"" + exe.toUtf8()
                                + "\" %f\nMimeType=text/plain;application/x-quavrel-catalog;\n";
    const Case cases[] = {
        {"program found through PATH", InstalledEntry, true, true},
        {"program named by its path", absolute, true, true},
        {"catalog type not installed", InstalledEntry, false, false},
        {"another executable", QByteArray(InstalledEntry).replace("Exec=quavrel", "Exec=/usr/games/quavrel"), true,
         false},
        {"program not on PATH", QByteArray(InstalledEntry).replace("Exec=quavrel", "Exec=quavrel-old"), true, false},
        {"catalog type not in the entry",
         QByteArray(InstalledEntry).replace("application/x-quavrel-catalog", "text/plain"), true, false},
        {"entry hidden", InstalledEntry + "Hidden=true\n", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedXdgHome fresh;
        ASSERT_TRUE(testsupport::writeAll(entryPath, c.entry));
        if (c.package)
            ASSERT_TRUE(testsupport::writeAll(packagePath, InstalledPackage));
        else
            QFile::remove(packagePath);

        EXPECT_EQ(InstalledDesktopEntryFor(exe).isEmpty(), !c.counts);
        RepairCatalogAssociation(true, exe);
        EXPECT_EQ(userFiles().size(), c.counts ? 0 : 2);
        EXPECT_EQ(defaultApplication(), c.counts ? QLatin1String(AppDesktopId) + QStringLiteral(".desktop;")
                                                 : QStringLiteral("quavrel-catalog.desktop;"));
        EXPECT_EQ(CatalogAssociationOwnerNow(exe), CatalogAssociationOwner::Program);
    }
}

} // namespace
