// The import of an Access database: the table choice, Cancel, a text file named like a database,
// readers that hang, die or answer nonsense, and the progress window with its Cancel while the
// import waits for a reader; the catalog stays as it was on every failure.

#include "catalog/progress_window.h"
#include "platform/string_grid.h"
#include "shell/access_import.h"
#include "formats/access_reader_process.h"
#include "formats/catalog_columns.h"
#include "language/catalog_column_captions.h"
#include "language/language_ini.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/import_catalog_file.h"
#include "support/access_sample.h"
#include "support/gtest_dialogs.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

using testsupport::AccessSampleTables;
using testsupport::copyOfAccessSample;

namespace {

// The English texts of a reader ended by its limits.
QString TimeLimitText(int seconds)
{
    return QStringLiteral("Reading the database took longer than %1 seconds and was stopped. The file may be damaged "
                          "or too large to import.")
        .arg(seconds);
}

QString MemoryLimitText(int megabytes)
{
    return QStringLiteral("Reading the database needed more than %1 MB of memory and was stopped. The file may be "
                          "damaged or too large to import.")
        .arg(megabytes);
}

class AccessImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogHooks() = CatalogHooks();
        dataFileReaders() = DataFileReaders();
        dataFileReaders().sql = LoadFromMDBSQL;
        SetAccessReaderProgram(QStringLiteral(QUAVREL_PROGRAM));
        SetAccessReaderLimits(DefaultAccessReaderLimits());
        CellsChangeLocked = false;
        FilterActive = false;
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        CellsChangeLocked = true;
        sg.setRowCount(2);
        sg.setCell(ColArtist, 1, QStringLiteral("old"));
        CellsChangeLocked = false;
        doc.backupGrid();
        CatalogFileName = QStringLiteral("/m/old.qv");
        CatalogSaved = true;
    }
    void TearDown() override
    {
        SetAccessReaderProgram(QString());
        SetAccessReaderLimits(DefaultAccessReaderLimits());
        SetLanguageIni(nullptr);
        catalogHooks() = CatalogHooks();
        dataFileReaders() = DataFileReaders();
        CatalogFileName.clear();
    }
    // A stand-in reader that writes its process id into a file and then hangs.
    QString hangingReader(const QString &pidFile)
    {
        const QString program = dir.filePath(QStringLiteral("hangs-with-pid"));
        EXPECT_TRUE(testsupport::writeAll(program, "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60\n"));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }
    // The stand-in reader (tests/shell/access_reader_standin/main.cpp) with one behaviour.
    QString standIn(const QString &behaviour)
    {
        const QString program = dir.filePath(QStringLiteral("stand-in-") + behaviour);
        EXPECT_TRUE(testsupport::writeAll(program, "#!/bin/sh\nexec '" ACCESS_READER_STANDIN "' " + behaviour.toUtf8()
                                                       + " \"$@\"\n"));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }
    // The import of the sample's table Shippers (an imported catalog is not saved first).
    void expectShippersImported(const QString &path)
    {
        testsupport::GtestDialogs dialogs;
        if (!CatalogSaved)
            dialogs.expectMessage(QStringLiteral("Save changes to catalog?"), Dialogs::No);
        dialogs.expectItem(QStringLiteral("Shippers"));
        ASSERT_TRUE(ImportCatalogFile(doc, path, true));
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown().last().item.items, AccessSampleTables);
        EXPECT_EQ(sg.rowCount(), 4);
        EXPECT_EQ(sg.cell(0, 0), "ShipperID");
        EXPECT_EQ(sg.cell(1, 3), "Federal Shipping");
    }
    void expectPreviousCatalog()
    {
        EXPECT_EQ(sg.rowCount(), 2);
        EXPECT_EQ(sg.cell(ColArtist, 1), "old");
        EXPECT_EQ(CatalogFileName, "/m/old.qv");
        EXPECT_TRUE(CatalogSaved);
    }

    QTemporaryDir dir;
    StringGrid sg, sgtmp;
    CatalogDocument doc {sg, sgtmp};
};

} // namespace

TEST_F(AccessImportTest, TheChosenTableReplacesTheCatalog)
{
    const QString path = copyOfAccessSample(dir, QStringLiteral("northwind.sql"));
    testsupport::GtestDialogs dialogs;
    dialogs.expectItem(QStringLiteral("Shippers"));
    ASSERT_TRUE(ImportCatalogFile(doc, path, true));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().item.items, AccessSampleTables);
    EXPECT_EQ(sg.rowCount(), 4);
    EXPECT_EQ(sg.cell(0, 0), "ShipperID");
    EXPECT_EQ(sg.cell(1, 3), "Federal Shipping");
    // Columns the table does not fill keep the catalog's captions.
    EXPECT_EQ(sg.cell(ColYear, 0), CatalogColumnCaption(ColYear));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(CatalogFileName.isEmpty());
}

TEST_F(AccessImportTest, CancelAtTheTableChoiceKeepsTheCatalogSilently)
{
    const QString path = copyOfAccessSample(dir);
    testsupport::GtestDialogs dialogs;
    dialogs.expectItem(QString());
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    EXPECT_EQ(dialogs.messages().size(), 0);
    expectPreviousCatalog();
}

TEST_F(AccessImportTest, ATextFileNamedSqlIsRefused)
{
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    testsupport::writeAll(path, "DELETE FROM Orders;\n");
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    expectPreviousCatalog();
}

TEST_F(AccessImportTest, AReaderThatHangsDiesOrAnswersNonsenseLeavesTheCatalog)
{
    // Stand-ins for a driver that a damaged file sends astray; the import reports a damaged file,
    // or the limit that ended the reader, within the time limit, and the catalog stays as it was.
    const QString path = copyOfAccessSample(dir);
    // Only the hanging reader meets the time limit; the others have time to spare on a busy machine.
    const QString damaged = QStringLiteral("The database is damaged or cannot be read (");
    const struct {
        const char *name, *script;
        QString message;
        int milliseconds;
    } readers[] = {
        {"hangs", "exec sleep 60", TimeLimitText(2), 1500},
        {"dies", "kill -SEGV $$", damaged + QStringLiteral("the reader stopped"), 60000},
        {"fails", "exit 3", damaged + QStringLiteral("the reader failed"), 60000},
        {"babbles", "echo nonsense", damaged + QStringLiteral("no answer from the reader"), 60000},
        {"grows", "exec python3 -c 'x = bytearray(1 << 33)'", damaged + QStringLiteral("the reader failed"), 60000},
        {"spends its processor time", "kill -XCPU $$", TimeLimitText(60), 60000},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.name);
#if defined(__SANITIZE_ADDRESS__)
        // An AddressSanitizer build reads without the address-space limit (the sanitizer reserves
        // far more than any limit allows), so nothing stops a reader that grows.
        if (QLatin1String(reader.name) == QLatin1String("grows"))
            continue;
#endif
        SetAccessReaderLimits({reader.milliseconds, qint64(256) << 20});
        const QString program = dir.filePath(QString::fromLatin1(reader.name));
        ASSERT_TRUE(testsupport::writeAll(program, QByteArray("#!/bin/sh\n") + reader.script + "\n"));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetAccessReaderProgram(program);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(reader.message, Dialogs::Ok);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        // Not waited out: the hanging reader would sleep 60 s, and the others are allowed as long.
        EXPECT_LT(clock.elapsed(), 60000);
        expectPreviousCatalog();
    }
}

TEST_F(AccessImportTest, WhatTheReaderPrintsOnItsStandardOutputIsNotItsAnswer)
{
    // The driver prints on the reader's standard output (blank-padded lines, hex dumps of pages);
    // the answer has a channel of its own, so a database it can read is imported all the same.
    const QString path = copyOfAccessSample(dir);
    // A stand-in that prints more than a pipe holds before it reads as the program does.
    SetAccessReaderProgram(standIn(QStringLiteral("chatty")));
    expectShippersImported(path);
    // The program itself on a database with a property block whose signature the driver does not
    // know: it prints the block as a hex dump on its standard output and reads the tables.
    SetAccessReaderProgram(QStringLiteral(QUAVREL_PROGRAM));
    const QString printing = copyOfAccessSample(dir, QStringLiteral("printing.mdb"));
    QByteArray bytes = testsupport::readAll(printing);
    ASSERT_EQ(bytes.mid(1505296, 3), QByteArray("KKD"));
    bytes[1505298] = char(0x97);
    ASSERT_TRUE(testsupport::writeAll(printing, bytes));
    expectShippersImported(printing);
}

TEST_F(AccessImportTest, AReaderEndedByItsMemoryLimitIsToldSo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an AddressSanitizer build reads without the address-space limit";
#endif
    // Readers that take memory until there is none, through C++ and as a C library does, are told as
    // ended by the memory limit; one that gives up at once, having taken none, as damaged.
    const QString path = copyOfAccessSample(dir);
    const struct {
        const char *behaviour;
        QString message;
    } readers[] = {
        {"grows", MemoryLimitText(512)},
        {"grows-in-c", MemoryLimitText(512)},
        {"aborts", QStringLiteral("The database is damaged or cannot be read (the reader stopped)")},
        // A library that gets no memory gives up with a text of its own: the limit ended it all the
        // same; the same text without the memory it took is the library's own answer.
        {"gives-up", MemoryLimitText(512)},
        {"fails", QStringLiteral("Cannot read the table: Couldn't parse SQL")},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.behaviour);
        SetAccessReaderLimits({60'000, qint64(512) << 20});
        SetAccessReaderProgram(standIn(QString::fromLatin1(reader.behaviour)));
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(reader.message, Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        expectPreviousCatalog();
    }
}

namespace {

// Watches the progress window while an import waits: counts the timer ticks that run while the
// window is shown (the program's events go on), and presses Cancel once the reader has started
// and the window has been shown for a few ticks.
class WaitWatcher {
public:
    WaitWatcher(TfrmProgress &window, const QString &pidFile, bool pressCancel)
    {
        m_clock.setInterval(10);
        QObject::connect(&m_clock, &QTimer::timeout, &window, [this, &window, pidFile, pressCancel] {
            if (!window.isVisible())
                return;
            ++ticksWhileShown;
            cancelEnabled = window.btnCancel->isEnabled();
            caption = window.caption();
            if (pressCancel && !pressed && ticksWhileShown >= 3 && QFile::exists(pidFile)
                && !testsupport::readAll(pidFile).trimmed().isEmpty()) {
                pressed = true;
                QTest::mouseClick(window.btnCancel, Qt::LeftButton);
            }
        });
        m_clock.start();
    }

    int ticksWhileShown = 0;
    bool cancelEnabled = false;
    bool pressed = false;
    QString caption; // the window's heading while it was shown

private:
    QTimer m_clock;
};

bool processGone(const QString &pidFile)
{
    bool ok = false;
    const pid_t pid = pid_t(testsupport::readAll(pidFile).trimmed().toInt(&ok));
    return ok && pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
}

} // namespace

TEST_F(AccessImportTest, CancelInTheProgressWindowEndsAReaderThatHangs)
{
    // The import waits for the hanging reader with the progress window shown; events go on
    // meanwhile, and Cancel ends the reader at once (the limit is far away): the process is gone,
    // the catalog is unchanged and the user is told.
    const QString path = copyOfAccessSample(dir);
    const QString pidFile = dir.filePath(QStringLiteral("reader.pid"));
    SetAccessReaderProgram(hangingReader(pidFile));
    SetAccessReaderLimits({60'000, qint64(256) << 20});
    TfrmProgress window;
    frmProgress = &window;
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(AccessReadingCancelledText(), Dialogs::Ok);
    WaitWatcher watcher(window, pidFile, true);
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    frmProgress = nullptr;
    EXPECT_TRUE(watcher.pressed);
    EXPECT_GE(watcher.ticksWhileShown, 3);
    EXPECT_TRUE(watcher.cancelEnabled);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(processGone(pidFile));
    expectPreviousCatalog();
}

TEST_F(AccessImportTest, TheTimeLimitEndsAReaderThatHangsWhileTheProgressWindowIsShown)
{
    const QString path = copyOfAccessSample(dir);
    const QString pidFile = dir.filePath(QStringLiteral("reader.pid"));
    SetAccessReaderProgram(hangingReader(pidFile));
    SetAccessReaderLimits({1500, qint64(256) << 20});
    TfrmProgress window;
    frmProgress = &window;
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(TimeLimitText(2), Dialogs::Ok);
    WaitWatcher watcher(window, pidFile, false);
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    frmProgress = nullptr;
    EXPECT_GT(watcher.ticksWhileShown, 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(processGone(pidFile));
    expectPreviousCatalog();
}

TEST_F(AccessImportTest, ItsTextsComeFromTheLanguageFile)
{
    // Without a language file: the English texts.
    const QString path = copyOfAccessSample(dir);
    const QString pidFile = dir.filePath(QStringLiteral("reader.pid"));
    TfrmProgress window;
    frmProgress = &window;
    {
        SetAccessReaderProgram(hangingReader(pidFile));
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("The reading of the database was cancelled"), Dialogs::Ok);
        WaitWatcher watcher(window, pidFile, true);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        EXPECT_EQ(watcher.caption, QStringLiteral("Reading the database..."));
        QFile::remove(pidFile);
    }
    {
        SetAccessReaderProgram(standIn(QStringLiteral("no-tables")));
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("The database holds no tables"), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    }

    // A language file gives every text: the heading, the table choice, Cancel and the limits.
    SetLanguageIni(TLanguageIni::fromBytes("[AccessImport]\n1=Lese die Datenbank...\n2=Abgebrochen\n"
                                           "3=Tabelle aus \"%s\":\n4=Keine Tabellen\n5=Nach %d Sekunden angehalten\n"
                                           "6=Mehr als %d MB\n"));
    {
        SetAccessReaderProgram(QStringLiteral(QUAVREL_PROGRAM));
        testsupport::GtestDialogs dialogs;
        dialogs.expectItem(QString());
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().item.label, QStringLiteral("Tabelle aus \"nwind.mdb\":"));
    }
    {
        SetAccessReaderProgram(hangingReader(pidFile));
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Abgebrochen"), Dialogs::Ok);
        WaitWatcher watcher(window, pidFile, true);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        EXPECT_TRUE(watcher.pressed);
        EXPECT_EQ(watcher.caption, QStringLiteral("Lese die Datenbank..."));
        EXPECT_TRUE(processGone(pidFile));
    }
    EXPECT_EQ(AccessReadingCancelledText(), QStringLiteral("Abgebrochen"));
    {
        SetAccessReaderProgram(standIn(QStringLiteral("no-tables")));
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Keine Tabellen"), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    }
    {
        SetAccessReaderProgram(dir.filePath(QStringLiteral("hangs-with-pid")));
        SetAccessReaderLimits({1500, qint64(256) << 20});
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Nach 2 Sekunden angehalten"), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    }
#if !defined(__SANITIZE_ADDRESS__)
    {
        SetAccessReaderProgram(standIn(QStringLiteral("grows")));
        SetAccessReaderLimits({60'000, qint64(512) << 20});
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Mehr als 512 MB"), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    }
#endif
    frmProgress = nullptr;
    expectPreviousCatalog();
}

TEST_F(AccessImportTest, ACutCopyIsToldAsDamagedOrCutWithTheLibrarysText)
{
    // The sample cut short: the tables it still lists cannot be read; the user is told the file is
    // damaged or cut, the database library's own text after it, and the catalog stays.
    const QString path = copyOfAccessSample(dir, QStringLiteral("cut.mdb"));
    ASSERT_TRUE(QFile::resize(path, 516096));
    testsupport::GtestDialogs dialogs;
    dialogs.expectItem(QStringLiteral("Shippers"));
    dialogs.expectMessage(
        QStringLiteral("Cannot import \"%1\": The database file is damaged or cut short: Couldn't parse SQL").arg(path),
        Dialogs::Ok);
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    expectPreviousCatalog();
    // The reader words it in the user's language, as the program does (its file is handed to it);
    // a reader that stops is told in it too.
    const QString language = dir.filePath(QStringLiteral("Deutsch.lng"));
    ASSERT_TRUE(testsupport::writeAll(language, "[AccessReader]\n1=Datenbank unlesbar (%s)\n4=Leser beendet\n"
                                                "8=Datenbank beschädigt oder gekürzt\n"));
    LoadLanguageFile(language);
    {
        testsupport::GtestDialogs german;
        german.expectItem(QStringLiteral("Shippers"));
        german.expectMessage(QStringLiteral("\"%1\": Datenbank beschädigt oder gekürzt: Couldn't parse SQL").arg(path),
                             Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    }
    {
        SetAccessReaderProgram(standIn(QStringLiteral("aborts")));
        testsupport::GtestDialogs german;
        german.expectMessage(QStringLiteral("Datenbank unlesbar (Leser beendet)"), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    }
    expectPreviousCatalog();
}

// With TMPDIR naming a folder that does not exist, the import says so and names that folder, never
// the database; the catalog stays. With the folder there, the same database is imported.
TEST_F(AccessImportTest, AMissingTemporaryFolderIsToldNotTheDatabase)
{
    const QString path = copyOfAccessSample(dir, QStringLiteral("db.mdb"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    {
        testsupport::ScopedEnv tmpdir("TMPDIR", QFile::encodeName(missing));
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(
            QStringLiteral("Cannot import \"%1\": The temporary folder \"%2\" does not exist").arg(path, missing),
            Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        EXPECT_EQ(dialogs.messages().size(), 1);
    }
    expectPreviousCatalog();
    expectShippersImported(path);
}
