/*
 * Checks how the catalog opened at the program's start is chosen and read. ChooseStartupCatalog
 * turns the arguments, the start option and the last catalog's name into a choice with a source, a
 * path to read and a name to show; ReadStartupCatalog then fills a grid from that choice.
 * NewCatalogAtStartup is checked by itself.
 */
#include <gtest/gtest.h>

#include "platform/string_grid.h"
#include "document/catalog_document.h"
#include "formats/catalog_file.h"
#include "shell/startup_catalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The files hold a single x and are no real catalogs: the choice goes by name and existence, and
// the contents matter only when the chosen file is read.
struct StartupFiles {
    QTemporaryDir dir;
    QString existing; // a catalog file
    QString upper;    // a catalog file with an upper-case extension
    QString last;     // the last catalog
    QString text;     // a file that is no catalog
    // Named but never created.
    QString missing;

    StartupFiles()
    {
        existing = dir.filePath(QStringLiteral("music.qv"));
        upper = dir.filePath(QStringLiteral("OLD.QV"));
        last = dir.filePath(QStringLiteral("last.qv"));
        text = dir.filePath(QStringLiteral("notes.txt"));
        missing = dir.filePath(QStringLiteral("gone.qv"));
        for (const QString &path : {existing, upper, last, text}) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        // A folder with the catalog extension, so that an existing path alone is not enough to be
        // chosen.
        QDir().mkpath(dir.filePath(QStringLiteral("folder.qv")));
    }
};

} // namespace

TEST(StartupCatalog, Choice)
{
    StartupFiles f;
    // The marker stored when there is no last catalog; an empty name has to give the same result.
    const QString none = QString::fromLatin1(NoRecentCatalog);
    struct Case {
        const char *what;
        QStringList args;
        int onStartup;
        QString recent;
        StartupCatalogChoice::Source source;
        QString name;
    };
    // A first argument with the catalog extension settles the matter even when it cannot be
    // opened: gone.qv with option 1 and a good last catalog still gives None. An argument with
    // another extension is passed over, so notes.txt with option 1 leads to last.qv. The option
    // decides about the last catalog alone, and 1 is the value that opens it.
    const Case cases[] = {
        {"argument names a catalog", {f.existing}, 0, none, StartupCatalogChoice::CommandLine, f.existing},
        {"extension in capitals", {f.upper}, 0, none, StartupCatalogChoice::CommandLine, f.upper},
        {"argument wins over the last catalog", {f.existing}, 1, f.last, StartupCatalogChoice::CommandLine, f.existing},
        {"missing argument catalog opens nothing", {f.missing}, 1, f.last, StartupCatalogChoice::None, QString()},
        {"a folder is no catalog",
         {f.dir.filePath(QStringLiteral("folder.qv"))},
         1,
         f.last,
         StartupCatalogChoice::None,
         QString()},
        {"other extension: last catalog", {f.text}, 1, f.last, StartupCatalogChoice::LastCatalog, f.last},
        {"no argument: last catalog", {}, 1, f.last, StartupCatalogChoice::LastCatalog, f.last},
        {"option 0", {}, 0, f.last, StartupCatalogChoice::None, QString()},
        {"option 2", {}, 2, f.last, StartupCatalogChoice::None, QString()},
        {"no last catalog", {}, 1, none, StartupCatalogChoice::None, QString()},
        {"empty last catalog", {}, 1, QString(), StartupCatalogChoice::None, QString()},
        {"last catalog gone", {}, 1, f.missing, StartupCatalogChoice::None, QString()},
        {"second argument ignored", {f.text, f.existing}, 0, none, StartupCatalogChoice::None, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const StartupCatalogChoice choice = ChooseStartupCatalog(c.args, c.onStartup, c.recent);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(choice.catalogName, c.name);
        if (c.source != StartupCatalogChoice::None) {
            EXPECT_FALSE(choice.readPath.isEmpty());
        }
    }
}

TEST(StartupCatalog, RelativeArgumentGetsAbsoluteName)
{
    StartupFiles f;
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process, so it is changed just for the one call and
    // put back before the checks.
    QDir::setCurrent(f.dir.path());
    const StartupCatalogChoice choice = ChooseStartupCatalog({QStringLiteral("music.qv")}, 0, QString());
    QDir::setCurrent(before);
    EXPECT_EQ(choice.source, StartupCatalogChoice::CommandLine);
    // The path to read stays as it was given, while the name is made absolute, so the name still
    // holds after the folder changes.
    EXPECT_EQ(choice.readPath, QStringLiteral("music.qv"));
    EXPECT_EQ(choice.catalogName, f.existing);
}

TEST(StartupCatalog, ReadsTheChosenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.qv"));
    StringGrid written;
    // The grid gets its catalog columns before cells are set, and the second grid is prepared the
    // same way before reading.
    CatalogDocument::InitCatalogGrid(written);
    written.setCell(0, 1, QStringLiteral("Artist A"));
    written.setCell(20, 1, QStringLiteral("a.mp3"));
    written.setCell(21, 1, QStringLiteral("/music/"));
    ASSERT_TRUE(WriteCatalogGrid(written, path));

    StringGrid grid;
    CatalogDocument::InitCatalogGrid(grid);
    StartupCatalogChoice choice = ChooseStartupCatalog({path}, 0, QString());
    ASSERT_TRUE(ReadStartupCatalog(choice, grid));
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("Artist A"));
    EXPECT_EQ(grid.cell(21, 1), QStringLiteral("/music/"));
}

TEST(StartupCatalog, UnreadableFileLeavesTheEmptyCatalog)
{
    StringGrid grid;
    CatalogDocument::InitCatalogGrid(grid);
    // Filled in by hand, because ChooseStartupCatalog gives None for a file that is gone; this
    // stands for a file that can no longer be read after it was chosen.
    StartupCatalogChoice choice;
    choice.source = StartupCatalogChoice::LastCatalog;
    choice.readPath = QStringLiteral("/nonexistent/folder/x.qv");
    EXPECT_FALSE(ReadStartupCatalog(choice, grid));
    // A failed read must leave the grid as InitCatalogGrid made it, still empty and with its 25
    // columns.
    EXPECT_TRUE(CatalogDocument::IsEmptyCatalog(grid));
    EXPECT_EQ(grid.totalColCount(), 25);

    choice.source = StartupCatalogChoice::None;
    EXPECT_FALSE(ReadStartupCatalog(choice, grid));
}

TEST(StartupCatalog, NewCatalogAtStartup)
{
    // Option 2 asks for a new catalog by itself; with 0 and 1 the second argument decides.
    EXPECT_TRUE(NewCatalogAtStartup(2, false));
    EXPECT_TRUE(NewCatalogAtStartup(1, true));
    EXPECT_TRUE(NewCatalogAtStartup(0, true));
    EXPECT_FALSE(NewCatalogAtStartup(1, false));
    EXPECT_FALSE(NewCatalogAtStartup(0, false));
}
