// The test programs do not read the machine's XDG folders: each runs with empty data and
// configuration folders of its own (tests/support/private_xdg_folders.cpp), so a copy of the
// program installed under /usr, or the developer's own settings, cannot change a test's result.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(PrivateXdgFolders, EveryXdgFolderOfTheTestIsItsOwnAndEmpty)
{
    const QString root = qEnvironmentVariable("QUAVREL_TEST_XDG_FOLDERS");
    ASSERT_FALSE(root.isEmpty());
    for (const char *variable : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        SCOPED_TRACE(variable);
        const QString folder = qEnvironmentVariable(variable);
        EXPECT_TRUE(folder.startsWith(root + QLatin1Char('/'))) << qPrintable(folder);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
    // Qt's lists of the places it reads: the machine's folders are not among them.
    for (const auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation,
                                QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation}) {
        const QStringList places = QStandardPaths::standardLocations(location);
        ASSERT_FALSE(places.isEmpty());
        for (const QString &place : places) {
            EXPECT_TRUE(place.startsWith(root + QLatin1Char('/'))) << qPrintable(place);
        }
    }
    EXPECT_TRUE(QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("quavrel"),
                                       QStandardPaths::LocateDirectory)
                    .isEmpty());
    // The machine's lists are empty folders (the user's own may hold what a test put there).
    for (const char *variable : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        EXPECT_TRUE(
            QDir(qEnvironmentVariable(variable)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << variable;
    }
}
