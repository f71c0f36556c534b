// Files and folders whose names are not valid UTF-8: Qt decodes such a name with U+FFFD in place of
// the bad bytes, and that text names no file, so the program could never read or write the file
// again by the name it would keep. Every path that lists folders (the folder walk and collectors,
// the New Catalog scan, Add Items, the refresh, drops) leaves them out, catalogues the others and
// tells the user which were left out; nothing is written to them.

#include "catalog/add_items_window.h"
#include "catalog/catalog_refresh.h"
#include "catalog/folder_scan.h"
#include "catalog/new_catalog_window.h"
#include "formats/catalog_columns.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include "job_fakes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "café" with é as the single Latin-1 byte E9: not valid UTF-8.
const QByteArray kBadFile = QByteArray("caf\xE9.mp3");
const QByteArray kBadFolder = QByteArray("d\xE9j\xE0");

// Writes bytes to a file named by raw bytes.
bool writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

QByteArray readRaw(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fd);
    return out;
}

// A music folder holding a tagged MP3, one with a valid UTF-8 name, one whose name is not valid
// UTF-8, and a folder whose name is not valid UTF-8 with an MP3 inside.
struct MusicFolder {
    QTemporaryDir dir;
    QString music;
    QByteArray rawMusic, audio;
    timespec badTime {};

    // The temporary folder cannot remove what Qt cannot name.
    ~MusicFolder()
    {
        if (rawMusic.isEmpty())
            return;
        ::unlink((rawMusic + kBadFile).constData());
        ::unlink((rawMusic + kBadFolder + "/inside.mp3").constData());
        ::rmdir((rawMusic + kBadFolder).constData());
    }

    void make()
    {
        ASSERT_TRUE(dir.isValid());
        music = dir.path() + QStringLiteral("/Music/");
        ASSERT_TRUE(QDir().mkpath(music));
        audio = testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/rich.mp3")));
        ASSERT_FALSE(audio.isEmpty());
        ASSERT_TRUE(testsupport::writeAll(music + QStringLiteral("good.mp3"), audio));
        ASSERT_TRUE(testsupport::writeAll(music + QStringLiteral("café.mp3"), audio));
        rawMusic = QFile::encodeName(music);
        ASSERT_TRUE(writeRaw(rawMusic + kBadFile, audio));
        ASSERT_EQ(::mkdir((rawMusic + kBadFolder).constData(), 0755), 0);
        ASSERT_TRUE(writeRaw(rawMusic + kBadFolder + "/inside.mp3", audio));
        struct stat st {};
        ASSERT_EQ(::stat((rawMusic + kBadFile).constData(), &st), 0);
        badTime = st.st_mtim;
    }
    // The two entries left out, as the program names them.
    QStringList leftOutNames() const
    {
        return {music + QString::fromUtf8(kBadFolder) + QLatin1Char('/'), music + QString::fromUtf8(kBadFile)};
    }
    QStringList kept() const { return {music + QStringLiteral("café.mp3"), music + QStringLiteral("good.mp3")}; }
    // Nothing was written to the file whose name cannot be kept.
    void expectUntouched() const
    {
        EXPECT_EQ(readRaw(rawMusic + kBadFile), audio);
        struct stat st {};
        ASSERT_EQ(::stat((rawMusic + kBadFile).constData(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, badTime.tv_sec);
        EXPECT_EQ(st.st_mtim.tv_nsec, badTime.tv_nsec);
    }
};

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

class UnkeptNames : public ::testing::Test, protected MusicFolder {
protected:
    void SetUp() override { make(); }
};

// The catalog rows' file names, in order.
QStringList fileNames(const StringGrid &sg)
{
    QStringList out;
    for (int r = 1; r < sg.rowCount(); ++r)
        out << sg.cell(ColFileName, r);
    return out;
}

} // namespace

TEST_F(UnkeptNames, QtDoesNotGiveTheNameBack)
{
    // What the program would keep for the name is not the name.
    const QString shown = QFile::decodeName(kBadFile);
    EXPECT_NE(QFile::encodeName(shown), kBadFile);
    EXPECT_FALSE(QFileInfo::exists(music + shown));
    EXPECT_FALSE(NameKeptExactly(kBadFile.constData(), shown));
    EXPECT_TRUE(NameKeptExactly("café.mp3", QStringLiteral("café.mp3")));
    EXPECT_TRUE(NameKeptExactly("plain.mp3", QStringLiteral("plain.mp3")));
}

TEST_F(UnkeptNames, WalksAndCollectorsListThemApart)
{
    FormatFlags.fill(false);
    FormatFlags[FormatMp3] = true;
    QStringList folders {music}, leftOut;
    ListSubFolders(music, folders, 0, &leftOut);
    EXPECT_EQ(folders, QStringList {music});
    QStringList files;
    CollectAudioFiles(folders, files, &leftOut);
    EXPECT_EQ(files, kept());
    EXPECT_EQ(sorted(leftOut), sorted(leftOutNames()));
    const QString text = LeftOutNamesText(leftOut);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Files and folders left out: 2"))) << text.toStdString();
    for (const QString &name : leftOut)
        EXPECT_TRUE(text.contains(name));
    // Without a list to take them, they are left out all the same.
    files.clear();
    CollectAudioFilesNoWavMp4(folders, files);
    EXPECT_EQ(files, kept());
}

TEST_F(UnkeptNames, NewCatalogScanCataloguesTheOthersAndSaysWhichWereLeftOut)
{
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    BindCatalogDocument(&sg, &sgtmp);
    CatalogSaved = true;
    {
        TfrmNewCatalog w;
        w.scanInterval = [] { return 10; };
        w.AddFolderToList(music);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Files and folders left out: 2"), Dialogs::Ok);
        w.btnScanClick();
        w.TimerCompleteTimer();
        ASSERT_EQ(dialogs.messages().size(), 1);
        for (const QString &name : leftOutNames())
            EXPECT_TRUE(dialogs.messages().first().text.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(fileNames(sg), (QStringList {"café.mp3", "good.mp3"}));
    EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("Rich Title"));
    BindCatalogDocument(nullptr, nullptr);
    expectUntouched();
}

TEST_F(UnkeptNames, AddItemsFolderSaysWhichWereLeftOut)
{
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    BindCatalogDocument(&sg, &sgtmp);
    QStringList started;
    SetAddItemsJobStarter([&](const AddItemsJob &, int, const QStringList &files) { started = files; });
    AddItemsTarget = QStringLiteral("0");
    {
        TfrmAddItems w;
        w.setMode(1);
        w.edPath->setText(music);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Files and folders left out: 2"), Dialogs::Ok);
        w.btnOKClick();
    }
    EXPECT_EQ(started, kept());
    SetAddItemsJobStarter({});
    BindCatalogDocument(nullptr, nullptr);
    expectUntouched();
}

TEST_F(UnkeptNames, RefreshLeavesThemOutEveryTimeAndSaysSo)
{
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    CatalogDocument doc(sg, sgtmp);
    int counter = 2, unused = 0;
    AddFileRow(sg, music + QStringLiteral("good.mp3"), false, counter, unused);
    sg.setCell(ColFileDate, 0, music);
    sg.setCell(ColEditedMark, 0, QStringLiteral("+"));
    doc.backupGrid();
    struct Ui : RefreshUi {
        void setStatus(const QString &) override {}
        void setBar(int) override {}
        void pump() override {}
        bool stopRequested() const override { return false; }
        bool confirmRemoval(const QString &) override { return false; }
    } ui;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CatalogRefresh refresh(doc, ui);
        const RefreshCounts counts = refresh.run(RefreshOptions());
        EXPECT_EQ(counts.added, run == 0 ? 1 : 0);
        EXPECT_EQ(counts.deleted, 0);
        EXPECT_EQ(sorted(refresh.leftOut()), sorted(leftOutNames()));
        EXPECT_EQ(sorted(fileNames(sg)), (QStringList {"café.mp3", "good.mp3"}));
    }
    expectUntouched();
}

class UnkeptDrops : public JobRunnerTest {
protected:
    void SetUp() override
    {
        JobRunnerTest::SetUp();
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        BindCatalogDocument(&sg, &sgtmp);
        CatalogSaved = true;
        FilterActive = false;
    }
    void TearDown() override
    {
        BindCatalogDocument(nullptr, nullptr);
        JobRunnerTest::TearDown();
    }
    StringGrid sg, sgtmp;
    MusicFolder names;
};

TEST_F(UnkeptDrops, ADroppedFolderAddsTheOthersAndSaysWhichWereLeftOut)
{
    names.make();
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Files and folders left out: 2"), Dialogs::Ok);
    HandleDroppedFiles({names.music.chopped(1)});
    EXPECT_EQ(fileNames(sg), (QStringList {"café.mp3", "good.mp3"}));
    names.expectUntouched();
}

TEST_F(UnkeptDrops, DroppedNamesThatCannotBeKeptAreToldInTheSameMessage)
{
    names.make();
    QMimeData data;
    const QByteArray base = QUrl::fromLocalFile(names.music).toEncoded();
    data.setData(QStringLiteral("text/uri-list"),
                 base + "good.mp3\r\n" + base + "caf%E9.mp3\r\n" + base + "caf%C3%A9.mp3\r\n");
    QStringList leftOut;
    const QStringList dropped = DroppedFileNames(&data, &leftOut);
    EXPECT_EQ(dropped, (QStringList {names.music + "good.mp3", names.music + QStringLiteral("café.mp3")}));
    EXPECT_EQ(leftOut, QStringList {names.music + QString::fromUtf8(kBadFile)});
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Files and folders left out: 1"), Dialogs::Ok);
    HandleDroppedFiles(dropped, leftOut);
    EXPECT_EQ(fileNames(sg), (QStringList {"good.mp3", "café.mp3"}));
    // A drop of such names alone adds nothing and says so.
    dialogs.expectMessage(QString::fromUtf8(kBadFile), Dialogs::Ok);
    HandleDroppedFiles({}, leftOut);
    EXPECT_EQ(sg.rowCount(), 3);
    names.expectUntouched();
}
