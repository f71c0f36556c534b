/*
 * Exercises a window that lists audio files in two parallel grids, one of ID3v1 and one of ID3v2
 * values, fills those values from file names, and writes them to the files and to the catalog. A
 * file sits at the same row number in both grids, and row 0 holds no file. FileNameToTagTest
 * creates a fresh window per test and resets the process-wide job runner and globals it depends
 * on. Work is started by calling a function directly, by a window click, or by filling
 * ProcessParam and running one tick. RecordingWriters serves where only the sequence of write
 * calls matters; other tests write copied fixtures and read them back with TagLib.
 */
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "nametools/add_characters_window.h"
#include "nametools/filename_template.h"
#include "nametools/filename_to_tag_jobs.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "support/cancel_at_pump.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_save_job.h"
#include "tageditor/track_numbering_window.h"
#include "tags/mp3_tag_writer.h"
#include "tags/tag_io.h"
#include "views/catalog_ref.h"

#include "quiet_progress_ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    return testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QString::fromLatin1(name));
}

// Records the writers' calls instead of writing; a path in failOn is refused.
class RecordingWriters : public EditorTagWriters {
public:
    // Logs the call as one line so that a test can compare the whole sequence. The v12 flag prints
    // 1 only when EncodedBy is among the fields and Lyrics, BPM and Pictures are not; a write
    // limited to ID3v1 is therefore expected to show v12=0.
    TagWriteResult writeMp3(const QString &path, int mode, int exclusive, const StructTags &values,
                            Mp3Fields fields) override
    {
        calls << QStringLiteral("%1 mp3 %2 %3 %4 v12=%5")
                     .arg(name(path))
                     .arg(mode)
                     .arg(exclusive)
                     .arg(values.Artist)
                     .arg(fields.has(Mp3Field::EncodedBy) && !fields.has(Mp3Field::Lyrics) && !fields.has(Mp3Field::BPM)
                          && !fields.has(Mp3Field::Pictures));
        return result(path);
    }
    TagWriteResult writeMp3Both(const QString &path, const StructTags &v2Values, Mp3Fields v2Fields,
                                const StructTags &v1Values, Mp3Fields v1Fields) override
    {
        // The ID3v2 fields are the twelve text fields at most, the ID3v1 fields the seven.
        const auto textOnly = [](Mp3Fields f) {
            // Lyrics, BPM and pictures have no column in the grids, so asking for one of them here
            // would let an empty value overwrite what the file holds.
            return !f.has(Mp3Field::Lyrics) && !f.has(Mp3Field::BPM) && !f.has(Mp3Field::Pictures);
        };
        // The final flag also demands that Composer is absent from the ID3v1 fields, because an
        // ID3v1 tag has no place for it.
        calls << QStringLiteral("%1 both %2 %3 text=%4")
                     .arg(name(path), v2Values.Artist, v1Values.Artist)
                     .arg(textOnly(v2Fields) && textOnly(v1Fields) && !v1Fields.has(Mp3Field::Composer));
        return result(path);
    }
    // Takes no values as parameters: they travel in the global CurrentTags, which the caller must
    // fill before each call. Logging Artist and Rating from there shows which grid the caller
    // copied from and what rating it passed along.
    TagWriteResult writeByExtension(const QString &path, int tagMode, int flag) override
    {
        calls << QStringLiteral("%1 ext %2 %3 %4 rating=%5")
                     .arg(name(path))
                     .arg(tagMode)
                     .arg(flag)
                     .arg(CurrentTags.Artist, CurrentTags.Rating);
        return result(path);
    }
    static QString name(const QString &path) { return path.mid(path.lastIndexOf(u'/') + 1); }
    // Matches failOn against the bare file name, not the full path. The write methods append to
    // calls before asking for the result, so a refused write is still counted there.
    TagWriteResult result(const QString &path) const
    {
        return failOn.contains(name(path)) ? TagWriteResult::failure(QStringLiteral("refused")) : TagWriteResult();
    }
    QStringList calls;
    QStringList failOn;
};

class FileNameToTagTest : public ::testing::Test {
protected:
    // The runner, ProcessParam and ProgressCancelled outlive a single test, so they are reset
    // here; otherwise a file list or a cancel left by one test would steer the next. frmFNameTag
    // must point at the new window before a job is run.
    void SetUp() override
    {
        JobRunner::instance().setUi(&ui);
        JobRunner::instance().setPump([] {});
        ProcessParam = StructProcessParam();
        ProgressCancelled = false;
        window = new TfrmFNameTag;
        frmFNameTag = window;
    }
    // The runner holds a pointer to ui, a member of this fixture, so it has to be detached before
    // the fixture goes away. The global window pointer is cleared before the delete so that it
    // does not dangle while the window is being destroyed.
    void TearDown() override
    {
        frmFNameTag = nullptr;
        delete window;
        JobRunner::instance().setUi(nullptr);
        JobRunner::instance().setPump({});
    }

    // The two grids are offset by one column: the file name is column 1 here and column 0 in g2(),
    // and the artist is column 2 here and column 1 there. The plain column numbers in the tests
    // follow from that, for example Track at 6 here and at 5 in g2().
    StringGrid &g1() { return window->v1(); }
    StringGrid &g2() { return window->v2(); }

    // Rows of (folder, name) in the window, with V1 / V2 artists.
    void load(const QStringList &paths)
    {
        g1().setRowCount(paths.size() + 1);
        g2().setRowCount(paths.size() + 1);
        for (int i = 0; i < paths.size(); ++i) {
            // A path without a slash gives -1, so left(0) leaves the folder empty and mid(0) keeps
            // the whole text as the name. The apply test relies on this to make a row without a
            // folder. The V1-n and V2-n artists carry the grid row number, which lets a test tell
            // from a value which row it came from.
            const qsizetype slash = paths[i].lastIndexOf(u'/');
            g1().setCell(FNameCol::Path, i + 1, paths[i].left(slash + 1));
            g1().setCell(FNameCol::Name, i + 1, paths[i].mid(slash + 1));
            g2().setCell(FNameCol::V2Name, i + 1, paths[i].mid(slash + 1));
            g1().setCell(FNameCol::V1First, i + 1, QStringLiteral("V1-%1").arg(i + 1));
            g2().setCell(FNameCol::V2First, i + 1, QStringLiteral("V2-%1").arg(i + 1));
        }
    }
    QStringList names() const
    {
        QStringList s;
        for (int r = 1; r < window->v1().rowCount(); ++r)
            s << window->v1().cell(FNameCol::Name, r);
        return s;
    }
    // Runs one job synchronously through the same dispatch the program uses.
    // ProcessParam.FileList, where the job reads it, has to be set before this call.
    void runJob(qint16 code, qint16 source = 0)
    {
        ProcessParam.ProgressJob = code;
        ProcessParam.ProgressJobSource = source;
        JobRunner::instance().runTick();
    }
    // Empty files of the given names in dir.
    QStringList touch(const QTemporaryDir &dir, const QStringList &fileNames)
    {
        // The files are empty but must exist, since a row whose file is missing is skipped before
        // a writer is called. The returned paths are full paths, in the order of the names.
        QStringList paths;
        for (const QString &n : fileNames) {
            QFile f(dir.filePath(n));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            paths << f.fileName();
        }
        return paths;
    }

    QuietUi ui;
    TfrmFNameTag *window = nullptr;
};

// A catalog whose rows name the given files, with values in every tag column.
struct Catalog {
    // Both grids get identical content, so a test can check that a write-back reached the two of
    // them. Each tag cell names its own position: column 0 (ColArtist) of row 2 holds c0r2, which
    // makes an untouched or misplaced value easy to recognise.
    StringGrid sg, sgtmp;
    explicit Catalog(const QStringList &paths)
    {
        for (StringGrid *g : {&sg, &sgtmp}) {
            g->setColCount(CatalogColumnCount);
            g->setRowCount(paths.size() + 1);
            for (int r = 1; r <= paths.size(); ++r) {
                for (int c = ColArtist; c <= ColEncodedBy; ++c)
                    g->setCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
                const QString &p = paths[r - 1];
                g->setCell(ColFilePath, r, p.left(p.lastIndexOf(u'/') + 1));
                g->setCell(ColFileName, r, p.mid(p.lastIndexOf(u'/') + 1));
            }
        }
    }
};

} // namespace

// ------------------------------------------------------------------ Apply

TEST_F(FileNameToTagTest, ApplyWritesId3v2FirstAndTheId3v1StepByFormat)
{
    QTemporaryDir dir;
    const QStringList files = touch(dir, {"a.mp3", "b.ogg", "c.m4a", "d.flac", "e.wav", "f.wma"});
    // Eight rows: gone.mp3 at row 5 has no file and the last row has no folder, which gives the
    // two skipped and six written. Because values carry the grid row, e.wav at row 6 is expected
    // with V2-6 although it is the fifth file written.
    load({files[0], files[1], files[2], files[3], dir.filePath(QStringLiteral("gone.mp3")), files[4], files[5],
          QStringLiteral("a.mp3")}); // a row without its folder
    RecordingWriters w;
    FileNameApplyResult r = RunApplyFileNameTags(JobRunner::instance(), w, g1(), g2(), {true, true, false});
    // ID3 files get both tags in one write.
    EXPECT_EQ(w.calls, (QStringList {"a.mp3 both V2-1 V1-1 text=1", "b.ogg ext 2 0 V2-2 rating=-1",
                                     "c.m4a ext 2 0 V2-3 rating=-1", "d.flac ext 2 0 V2-4 rating=-1",
                                     "e.wav both V2-6 V1-6 text=1", "f.wma ext 2 0 V2-7 rating=-1"}));
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.written, 6);
    // Only the ID3v1 grid saved: an MP4 file takes its values; Ogg, FLAC and WMA get nothing.
    w.calls.clear();
    // With the ID3v2 grid switched off, MP3 and WAV go through writeMp3 in mode 1 instead of the
    // combined write. The MP4 call changes to tag mode 1 and now carries the V1 artist, so
    // CurrentTags must have been refilled from the other grid.
    r = RunApplyFileNameTags(JobRunner::instance(), w, g1(), g2(), {true, false, false});
    EXPECT_EQ(w.calls,
              (QStringList {"a.mp3 mp3 1 0 V1-1 v12=0", "c.m4a ext 1 0 V1-3 rating=-1", "e.wav mp3 1 0 V1-6 v12=0"}));
}

TEST_F(FileNameToTagTest, ApplyReportsARefusedWriteAndLeavesItsCatalogRowAlone)
{
    QTemporaryDir dir;
    const QStringList files = touch(dir, {"a.mp3", "b.mp3"});
    load(files);
    Catalog cat(files);
    // The catalog row must be filled in for the write-back to act at all; a row with this cell
    // empty counts as not coming from the catalog. Without it the check on row 2 further down
    // would fail.
    g1().setCell(FNameCol::CatalogRow, 1, QStringLiteral("1"));
    g1().setCell(FNameCol::CatalogRow, 2, QStringLiteral("2"));
    RecordingWriters w;
    w.failOn << QStringLiteral("a.mp3");
    CatalogRef ref(cat.sg, cat.sgtmp, false);
    FileNameApplyHooks hooks;
    // The hook receives the grid row and whether the tags went to the file, and passes both on.
    // The refused a.mp3 must leave its catalog row at c0r1, while b.mp3 after it is still written
    // and copied, so one failure does not end the run.
    hooks.writeBack = [&](const StringGrid &a, const StringGrid &b, int row, bool saved) {
        WriteFileNameTagsToCatalog(ref, a, b, row, saved, cat.sg, cat.sgtmp);
    };
    const FileNameApplyResult r = RunApplyFileNameTags(JobRunner::instance(), w, g1(), g2(), {}, hooks);
    EXPECT_EQ(r.failures, QStringList {files[0] + QStringLiteral(": refused")});
    EXPECT_EQ(w.calls.size(), 2); // one write per file, both tags in it
    EXPECT_EQ(cat.sg.cell(ColArtist, 1), QStringLiteral("c0r1"));
    EXPECT_EQ(cat.sg.cell(ColArtist, 2), QStringLiteral("V2-2"));
    EXPECT_TRUE(FileNameApplyFailureText(r.failures).contains(files[0]));
}

TEST_F(FileNameToTagTest, CatalogTakesTheLongerValueAndTheEditedMark)
{
    const QStringList files {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")};
    load(files);
    Catalog cat(files);
    // The catalog has one cell per field for two grids, so the longer text wins: ABC (3
    // characters) from ID3v1 beats AB (2) from ID3v2. This keeps a value that the shorter ID3v1
    // field may have cut from replacing the full one. For the title both texts have 2 characters,
    // and the ID3v2 one is taken.
    g1().setCell(FNameCol::V1First, 1, QStringLiteral("ABC"));
    g2().setCell(FNameCol::V2First, 1, QStringLiteral("AB"));
    g1().setCell(FNameCol::V1First + 1, 1, QStringLiteral("v1"));
    g2().setCell(FNameCol::V2First + 1, 1, QStringLiteral("v2"));
    g2().setCell(8, 1, QStringLiteral("Composer"));
    g1().setCell(FNameCol::CatalogRow, 1, QStringLiteral("3")); // a stale hint: found by path
    CatalogSaved = true;
    CatalogRef ref(cat.sg, cat.sgtmp, false);
    EXPECT_TRUE(WriteFileNameTagsToCatalog(ref, g1(), g2(), 1, false, cat.sg, cat.sgtmp));
    for (StringGrid *g : {&cat.sg, &cat.sgtmp}) {
        EXPECT_EQ(g->cell(ColArtist, 1), QStringLiteral("ABC"));
        EXPECT_EQ(g->cell(ColTitle, 1), QStringLiteral("v2")); // a tie: the ID3v2 value
        EXPECT_EQ(g->cell(ColComposer, 1), QStringLiteral("Composer"));
        EXPECT_EQ(g->cell(ColEditedMark, 1), QStringLiteral("+"));
        EXPECT_EQ(g->cell(ColArtist, 3), QStringLiteral("c0r3"));
    }
    EXPECT_FALSE(CatalogSaved);
    // Passing true for saved says the file already holds these values, so the edited mark set by
    // the previous call is removed again.
    EXPECT_TRUE(WriteFileNameTagsToCatalog(ref, g1(), g2(), 1, true, cat.sg, cat.sgtmp));
    EXPECT_TRUE(cat.sg.isCellEmpty(ColEditedMark, 1));
    // A file the catalog does not hold, and a row that did not come from the catalog.
    g1().setCell(FNameCol::Name, 2, QStringLiteral("other.mp3"));
    // The hint points at an existing catalog row, but that row holds b.mp3 and not other.mp3, so
    // nothing may be written to it. Grid row 3 is the opposite case: its file is in the catalog,
    // yet its hint is empty, and it is refused as well.
    g1().setCell(FNameCol::CatalogRow, 2, QStringLiteral("2"));
    EXPECT_FALSE(WriteFileNameTagsToCatalog(ref, g1(), g2(), 2, true, cat.sg, cat.sgtmp));
    EXPECT_FALSE(WriteFileNameTagsToCatalog(ref, g1(), g2(), 3, true, cat.sg, cat.sgtmp));
    EXPECT_EQ(cat.sg.cell(ColArtist, 2), QStringLiteral("c0r2"));
}

TEST_F(FileNameToTagTest, ApplyWithoutSavingCopiesIntoTheCatalogAndMarksRows)
{
    const QStringList files {QStringLiteral("/gone/a.mp3")};
    load(files);
    Catalog cat(files);
    // The click below is given no grids, so this object is what connects the window to the catalog
    // under test; it has to stay alive until the click is done.
    CatalogDocument doc(cat.sg, cat.sgtmp);
    g1().setCell(FNameCol::CatalogRow, 1, QStringLiteral("1"));
    window->mSaveID3v1->setChecked(false);
    window->mSaveID3v2->setChecked(false);
    window->mDelSpacesAuto->setChecked(true);
    // Cleaning trims the ends and reduces inner runs of spaces to one, giving Spaced Artist. At 13
    // characters that is longer than V1-1 from the other grid, so it is the value the catalog
    // receives.
    g2().setCell(FNameCol::V2First, 1, QStringLiteral("  Spaced   Artist "));
    window->mApplyClick();
    EXPECT_EQ(cat.sg.cell(ColArtist, 1), QStringLiteral("Spaced Artist"));
    EXPECT_EQ(cat.sg.cell(ColEditedMark, 1), QStringLiteral("+"));
}

// Written rows come back into the real catalog document unmarked (the catalog's own marking of
// changed cells stays out of the write-back).
TEST_F(FileNameToTagTest, ApplyWithSavingLeavesTheCatalogRowsUnmarked)
{
    QTemporaryDir dir;
    const QString mp3 = testsupport::copyInto(fixture("rich.mp3"), dir, QStringLiteral("Band - Song.mp3"));
    load({mp3});
    Catalog cat({mp3});
    CatalogDocument doc(cat.sg, cat.sgtmp);
    // Starts as true so that the final check means something: the rows carry no edited mark
    // because their files were written, but the catalog itself has changed and still needs saving.
    CatalogSaved = true;
    g1().setCell(FNameCol::CatalogRow, 1, QStringLiteral("1"));
    window->mApplyClick();
    EXPECT_EQ(cat.sg.cell(ColArtist, 1), QStringLiteral("V2-1"));
    EXPECT_EQ(cat.sgtmp.cell(ColArtist, 1), QStringLiteral("V2-1"));
    EXPECT_TRUE(cat.sg.isCellEmpty(ColEditedMark, 1));
    EXPECT_TRUE(cat.sgtmp.isCellEmpty(ColEditedMark, 1));
    EXPECT_FALSE(CatalogSaved);
}

// The real writers on fixtures: what the grids do not hold stays in the files.
TEST_F(FileNameToTagTest, ApplyKeepsLyricsPicturesBpmAndRating)
{
    QTemporaryDir dir;
    const QString mp3 = testsupport::copyInto(fixture("rich.mp3"), dir, QStringLiteral("Band - Song.mp3"));
    const QString ogg = testsupport::copyInto(fixture("tagged.ogg"), dir, QStringLiteral("Other - Tune.ogg"));
    StructTags extra;
    extra.Lyrics = QStringLiteral("la la");
    extra.BPM = QStringLiteral("128");
    // Puts lyrics and a BPM into the copy before it is loaded, so that the apply has something to
    // lose. Only the two listed fields are written; the empty members of extra do not touch the
    // other tags.
    ASSERT_TRUE(WriteTagsMp3(mp3, 2, 0, extra, {Mp3Field::Lyrics, Mp3Field::BPM}).ok);
    ProcessParam.FileList = QStringList {mp3, ogg};
    runJob(ProgressJobCode::AddToFileNameToTag, 1);
    ASSERT_EQ(names(), (QStringList {"Band - Song.mp3", "Other - Tune.ogg"}));
    // Splits Band - Song into artist and title and leaves the other columns as the load job read
    // them from the file. That is why the album is still expected as Rich Album after the apply.
    PreviewFileNameTags(g1(), g2(), QStringLiteral("%ARTIST - %TITLE"), false, {});
    runJob(ProgressJobCode::ApplyFileNameTags);
    {
        TagLib::MPEG::File f(QFile::encodeName(mp3).constData());
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag();
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->artist().to8Bit(true), "Band");
        EXPECT_EQ(tag->title().to8Bit(true), "Song");
        EXPECT_EQ(tag->album().to8Bit(true), "Rich Album");
        EXPECT_FALSE(tag->frameListMap()["APIC"].isEmpty());
        EXPECT_FALSE(tag->frameListMap()["USLT"].isEmpty());
        // An assertion that stops the test, because front() on an empty frame list in the next
        // check would be undefined. The RATING check on the Ogg file is guarded in the same way.
        ASSERT_FALSE(tag->frameListMap()["TBPM"].isEmpty());
        EXPECT_EQ(tag->frameListMap()["TBPM"].front()->toString().to8Bit(true), "128");
        EXPECT_TRUE(f.ID3v1Tag() && f.ID3v1Tag()->artist().to8Bit(true) == "Band");
    }
    {
        TagLib::Ogg::Vorbis::File f(QFile::encodeName(ogg).constData());
        ASSERT_TRUE(f.tag());
        EXPECT_EQ(f.tag()->artist().to8Bit(true), "Other");
        EXPECT_EQ(f.tag()->comment().to8Bit(true), "Ogg comment");
        ASSERT_TRUE(f.tag()->contains("RATING"));
        EXPECT_EQ(f.tag()->fieldListMap()["RATING"].front().to8Bit(true), "154");
    }
}

TEST_F(FileNameToTagTest, ACancelledApplySaysHowManyOfItsFilesItWrote)
{
    // Cancel pressed while the second of three files is written: that file is finished, the third
    // keeps its tags, and the job says how many of its files were written.
    QTemporaryDir dir;
    QStringList files;
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"})
        files << testsupport::copyInto(fixture("plain.mp3"), dir, QString::fromLatin1(name));
    load(files);
    {
        // The cancel and dialog helpers live only inside this block, and both have to be in place
        // before the job starts, since the cancel and its message happen within the single tick.
        const testsupport::CancelAtPump cancel(2);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Writing was cancelled: 2 of 3 files were written, the others were not.", Dialogs::Ok);
        runJob(ProgressJobCode::ApplyFileNameTags);
    }
    TagLib::MPEG::File b(QFile::encodeName(files[1]).constData());
    ASSERT_TRUE(b.ID3v2Tag());
    EXPECT_EQ(b.ID3v2Tag()->artist().to8Bit(true), "V2-2");
    TagLib::MPEG::File c(QFile::encodeName(files[2]).constData());
    // The untouched copy may have no ID3v2 tag or one with another artist. Both prove that the
    // third file was not written, so the check accepts either.
    EXPECT_TRUE(!c.ID3v2Tag() || c.ID3v2Tag()->artist().to8Bit(true) != "V2-3");
}

// ------------------------------------------------------------------ jobs 11, 14 and 19

TEST_F(FileNameToTagTest, Job11ByReadOptions)
{
    QTemporaryDir dir;
    const QString v2 = testsupport::copyInto(fixture("id3v2.mp3"), dir);
    const QString v1 = testsupport::copyInto(fixture("id3v1.mp3"), dir);
    const QString ogg = testsupport::copyInto(fixture("tagged.ogg"), dir);
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    Catalog cat({v2, gone, v1, ogg});
    struct Case {
        RenameReadOptions read;
        QStringList names; // rows taken
        QStringList v2Artist, v1Artist;
    };
    // With both options off, values come from the catalog, so even gone.mp3 is listed and both
    // grids get the same text. Once a tag is to be read, the missing file drops out. Ogg has a
    // single tag, which goes to the ID3v2 grid when that is read and to the ID3v1 grid only when
    // ID3v1 alone is read. An MP3 without the requested tag is still listed, with an empty artist.
    const Case cases[] = {
        {{false, false},
         {"id3v2.mp3", "gone.mp3", "id3v1.mp3", "tagged.ogg"},
         {"c0r1", "c0r2", "c0r3", "c0r4"},
         {"c0r1", "c0r2", "c0r3", "c0r4"}},
        {{true, true},
         {"id3v2.mp3", "id3v1.mp3", "tagged.ogg"},
         {"V2 Artist", "", "Ogg Artist"},
         {"", "V1 Artist", ""}},
        {{true, false}, {"id3v2.mp3", "id3v1.mp3", "tagged.ogg"}, {"", "", ""}, {"", "V1 Artist", "Ogg Artist"}},
        {{false, true}, {"id3v2.mp3", "id3v1.mp3", "tagged.ogg"}, {"V2 Artist", "", "Ogg Artist"}, {"", "", ""}},
    };
    for (const Case &c : cases) {
        // Needed between cases: files already listed would be passed over, and the grids would
        // keep the values of the case before.
        window->ClearGrids();
        RunLoadFileNameToTag(JobRunner::instance(), g1(), g2(), cat.sg, cat.sgtmp, false,
                             CatalogSelectionEntries(cat.sg, 1, 4), c.read);
        EXPECT_EQ(names(), c.names) << c.read.id3v1 << c.read.id3v2;
        QStringList a2, a1;
        for (int r = 1; r < g1().rowCount(); ++r) {
            a2 << g2().cell(FNameCol::V2First, r);
            a1 << g1().cell(FNameCol::V1First, r);
        }
        EXPECT_EQ(a2, c.v2Artist) << c.read.id3v1 << c.read.id3v2;
        EXPECT_EQ(a1, c.v1Artist) << c.read.id3v1 << c.read.id3v2;
        EXPECT_EQ(g2().rowCount(), c.names.size() + 1);
    }
    // Window rows and catalog rows drift apart when a file is dropped. With gone.mp3 left out,
    // tagged.ogg is row 3 in the window but must remember catalog row 4.
    EXPECT_EQ(g1().cell(FNameCol::CatalogRow, 3), QStringLiteral("4"));
    EXPECT_EQ(g1().cell(FNameCol::Path, 1), dir.path() + u'/');
}

TEST_F(FileNameToTagTest, Job11SkipsListedFilesAndWhatTheCatalogLacks)
{
    const QStringList files {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.txt")};
    Catalog cat(files);
    CatalogDocument doc(cat.sg, cat.sgtmp);
    window->mReadID3v1->setChecked(false); // the catalog's values: the files need not exist
    window->mReadID3v2->setChecked(false);
    // The rectangle holds columns in x and rows in y, and both corner points are included: this
    // one covers columns 0 to 3 of row 1 alone. A selection of one file is what makes the
    // duplicate message appear; the later one of rows 1 to 3 skips its duplicate silently.
    catalogHooks().selection = [] { return QRect(QPoint(0, 1), QPoint(3, 1)); };
    runJob(ProgressJobCode::LoadFileNameToTag);
    EXPECT_EQ(names(), QStringList {"a.mp3"});
    {
        // The same single file again: the message, nothing added.
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("File Already Exist in List"), Dialogs::Ok);
        runJob(ProgressJobCode::LoadFileNameToTag);
    }
    EXPECT_EQ(names(), QStringList {"a.mp3"});
    // Several: the listed one silently, a file that cannot carry tags and an entry the catalog
    // does not hold are passed over.
    catalogHooks().selection = [] { return QRect(QPoint(0, 1), QPoint(3, 3)); };
    runJob(ProgressJobCode::LoadFileNameToTag);
    // The hooks are global and would otherwise still answer in later tests. The same goes for
    // explorerEntries below.
    catalogHooks().selection = nullptr;
    // Row 2 exists but belongs to b.mp3, so the entry is checked by its path and not taken on the
    // strength of its row number.
    const QVector<CatalogFileEntry> stale {{QStringLiteral("/m/none.mp3"), 2}};
    RunLoadFileNameToTag(JobRunner::instance(), g1(), g2(), cat.sg, cat.sgtmp, false, stale, {});
    EXPECT_EQ(names(), (QStringList {"a.mp3", "b.mp3"}));
    EXPECT_EQ(g1().cell(FNameCol::CatalogRow, 2), QStringLiteral("2"));
    // The explorer page's entries, each listed by its own path with its full-catalog row.
    window->ClearGrids();
    // The entries come in reverse catalog order and must be listed in that order. The second has
    // no row (-1), yet its artist is expected as c0r1, so its catalog row is found through the
    // path.
    tagToFileNameJobHooks().explorerEntries = [](QVector<CatalogFileEntry> &entries) {
        entries = {{QStringLiteral("/m/b.mp3"), 2}, {QStringLiteral("/m/a.mp3"), -1}};
        return true;
    };
    runJob(ProgressJobCode::LoadFileNameToTag);
    tagToFileNameJobHooks().explorerEntries = nullptr;
    EXPECT_EQ(names(), (QStringList {"b.mp3", "a.mp3"}));
    EXPECT_EQ(g2().cell(FNameCol::V2First, 2), QStringLiteral("c0r1"));
}

TEST_F(FileNameToTagTest, Job14AppendsNewFilesOnly)
{
    QTemporaryDir dir;
    const QString a = testsupport::copyInto(fixture("both.mp3"), dir, QStringLiteral("a.mp3"));
    const QString b = testsupport::copyInto(fixture("tagged.flac"), dir, QStringLiteral("b.flac"));
    // Differs from the first file only in case and must be listed as a file of its own, so the
    // duplicate check is case-sensitive. The test needs a file system that keeps the two names
    // apart.
    const QString upper = testsupport::copyInto(fixture("id3v1.mp3"), dir, QStringLiteral("A.mp3"));
    ProcessParam.FileList = QStringList {a};
    runJob(ProgressJobCode::AddToFileNameToTag, 0);
    EXPECT_EQ(names(), QStringList {"a.mp3"});
    EXPECT_EQ(g2().cell(FNameCol::V2First, 1), QStringLiteral("AB"));
    // Files added from a list have no catalog row, which later keeps an apply from copying their
    // values into the catalog.
    EXPECT_TRUE(g1().isCellEmpty(FNameCol::CatalogRow, 1));
    ProcessParam.FileList = QStringList {a, b, upper};
    runJob(ProgressJobCode::AddToFileNameToTag, 1);
    EXPECT_EQ(names(), (QStringList {"a.mp3", "b.flac", "A.mp3"}));
    EXPECT_EQ(g2().cell(0, 3), QStringLiteral("A.mp3"));
    EXPECT_EQ(g1().cell(FNameCol::V1First, 3), QStringLiteral("V1 Artist"));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("File Already Exist in List"), Dialogs::Ok);
        ProcessParam.FileList = QStringList {b};
        runJob(ProgressJobCode::AddToFileNameToTag, 1);
    }
    EXPECT_EQ(g1().rowCount(), 4);
    window->ClearGrids();
    ProcessParam.FileList.clear();
    runJob(ProgressJobCode::AddToFileNameToTag, 1);
    // An empty grid still has two rows, row 0 and one blank row. Loading fills that blank row
    // first, which is why one listed file also gives a count of 2; isEmptyWindow() tells the two
    // states apart.
    EXPECT_EQ(g1().rowCount(), 2);
    EXPECT_TRUE(window->isEmptyWindow());
}

TEST_F(FileNameToTagTest, Job19RemovesTheSelectionOfTheShownGrid)
{
    load({"/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "/m/4.mp3"});
    // Only the rows of the selection count: columns 3 to 4 of rows 2 to 3 remove both files
    // entirely, and from both grids. V2-4 moving up to row 2 shows that the hidden grid followed.
    // After the tab change, the selection of the other grid decides.
    window->sg1->selectRect(QRect(QPoint(3, 2), QPoint(4, 3)));
    window->mDelRowClick();
    EXPECT_EQ(names(), (QStringList {"1.mp3", "4.mp3"}));
    EXPECT_EQ(g2().cell(FNameCol::V2First, 2), QStringLiteral("V2-4"));
    window->AdvTabSet->setCurrentIndex(1);
    window->sg2->selectRect(QRect(QPoint(0, 1), QPoint(12, 2)));
    window->mDelRowClick();
    EXPECT_EQ(g1().rowCount(), 2);
    EXPECT_EQ(g2().rowCount(), 2);
    EXPECT_TRUE(window->isEmptyWindow());
}

// ------------------------------------------------------------------ editing

TEST_F(FileNameToTagTest, DeleteClearAndPasteKeepTheFileColumns)
{
    load({"/m/1.mp3", "/m/2.mp3"});
    g1().setCell(FNameCol::CatalogRow, 1, QStringLiteral("7"));
    window->sg1->selectRect(QRect(QPoint(0, 1), QPoint(3, 2)));
    window->DeleteKey();
    EXPECT_EQ(names(), (QStringList {"1.mp3", "2.mp3"}));
    EXPECT_EQ(g1().cell(FNameCol::Path, 1), QStringLiteral("/m/"));
    EXPECT_TRUE(g1().isCellEmpty(FNameCol::V1First, 2));
    EXPECT_EQ(g1().cell(FNameCol::CatalogRow, 1), QStringLiteral("7"));
    EXPECT_EQ(window->sg1->selectionRect(), QRect(QPoint(0, 1), QPoint(3, 2)));
    // Three lines of three cells are pasted at column 1, row 1 of a grid with two files. The first
    // cell of each line falls on the file name and is dropped, Art and Tit land in columns 2 and
    // 3, and the third line falls below the last row and is discarded.
    QApplication::clipboard()->setText(QStringLiteral("x.mp3\tArt\tTit\r\ny.mp3\tArt2\tTit2\r\nz\tno\tmore"));
    window->sg1->selectRect(QRect(QPoint(1, 1), QPoint(1, 1)));
    window->mPasteClick();
    EXPECT_EQ(names(), (QStringList {"1.mp3", "2.mp3"})); // no file name, no new row
    EXPECT_EQ(g1().cell(2, 2), QStringLiteral("Art2"));
    EXPECT_EQ(g1().cell(3, 1), QStringLiteral("Tit"));
    EXPECT_EQ(g1().rowCount(), 3);
}

TEST_F(FileNameToTagTest, EditingIsRefusedInFileColumnsWhenLockedAndWhileAllIsSelected)
{
    load({"/m/1.mp3", "/m/2.mp3"});
    window->sg1->selectRect(QRect(QPoint(2, 1), QPoint(2, 1)));
    EXPECT_TRUE(window->canEditCell(window->sg1, 2));
    EXPECT_FALSE(window->canEditCell(window->sg1, FNameCol::Name));
    EXPECT_FALSE(window->canEditCell(window->sg2, FNameCol::V2Name));
    // Column 2 was editable a moment ago with one cell selected; selecting the whole grid alone is
    // enough to refuse it.
    window->sg1->selectAll();
    EXPECT_FALSE(window->canEditCell(window->sg1, 2));
    window->sg2->selectRect(QRect(QPoint(1, 1), QPoint(1, 1)));
    // canEditCell changes state here: the refusal resets the lock, so the same question asked
    // again gets a different answer. The order of the next three checks therefore matters.
    window->CellEditLocked = 1;
    EXPECT_FALSE(window->canEditCell(window->sg2, 1));
    EXPECT_EQ(window->CellEditLocked, 0); // the ID3v2 grid lifts the lock as it refuses
    EXPECT_TRUE(window->canEditCell(window->sg2, 1));
}

TEST_F(FileNameToTagTest, CaseCharacterToolsAndTrackNumbersOnTheShownGrid)
{
    load({"/m/hello-world.mp3", "/m/2.mp3", "/m/3.mp3"});
    g1().setCell(3, 1, QStringLiteral("hello-world (remix)"));
    // The selection deliberately includes the file name column, which must come out unchanged. In
    // the title, a hyphen and an opening bracket also start a new word.
    window->sg1->selectRect(QRect(QPoint(1, 1), QPoint(3, 1)));
    window->CaseCommand(NameCase::EveryWord);
    EXPECT_EQ(g1().cell(3, 1), QStringLiteral("Hello-World (Remix)"));
    EXPECT_EQ(g1().cell(FNameCol::Name, 1), QStringLiteral("hello-world.mp3"));
    // Add Symbols into the ID3v2 grid's selection, file column untouched.
    TfrmSymbAdd add;
    frmSymbAdd = &add;
    window->AdvTabSet->setCurrentIndex(1);
    window->sg2->selectRect(QRect(QPoint(0, 1), QPoint(1, 2)));
    add.edSymbols->setText(QStringLiteral("* "));
    // The click has to be queued first because trigger() does not return until the dialog is done;
    // the timer fires in the event loop that runs meanwhile. The track number dialog below is
    // driven the same way.
    QTimer::singleShot(0, [&add] { add.btnAddClick(); });
    window->mAddSymbols->trigger();
    frmSymbAdd = nullptr;
    EXPECT_EQ(g2().cell(FNameCol::V2First, 2), QStringLiteral("* V2-2"));
    EXPECT_EQ(g2().cell(FNameCol::V2Name, 1), QStringLiteral("hello-world.mp3"));
    // Track numbers in the ID3v2 grid's Track column.
    TfrmTagTrackNum numbering;
    frmTagTrackNum = &numbering;
    numbering.edBeginNum->setValue(3);
    numbering.edStep->setValue(1);
    numbering.cbZeroAdd->setChecked(true);
    // The window changes this caption to 1 while the dialog is open and must put the old text back
    // afterwards, so it is remembered here for the last check.
    const QString caption = numbering.cbOthRun->text();
    window->sg2->selectRect(QRect(QPoint(5, 1), QPoint(5, 3)));
    QTimer::singleShot(0, [&numbering] {
        EXPECT_EQ(numbering.cbOthRun->text(), QStringLiteral("1"));
        numbering.btnOKClick();
    });
    window->mCounterClick();
    frmTagTrackNum = nullptr;
    EXPECT_EQ(g2().cell(5, 1), QStringLiteral("3"));
    EXPECT_EQ(g2().cell(5, 3), QStringLiteral("5"));
    EXPECT_TRUE(g1().isCellEmpty(6, 1));
    EXPECT_EQ(numbering.cbOthRun->text(), caption);
}

TEST_F(FileNameToTagTest, ShowTheOtherGridKeepsRowsAndShiftsColumns)
{
    load({"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"});
    window->AdvTabSet->setCurrentIndex(1);
    struct Case {
        QRect from, to;
    };
    // Columns move by one between the grids, and rows stay. Columns 1 to 2 become 2 to 3; 0 to 10
    // would become 1 to 11 and is cut at 8, the last ID3v1 column. Columns 8 to 12 would start at
    // 9, beyond that end, so the full range 2 to 8 is selected instead.
    const Case cases[] = {
        {QRect(QPoint(1, 1), QPoint(2, 2)), QRect(QPoint(2, 1), QPoint(3, 2))},
        {QRect(QPoint(0, 2), QPoint(10, 3)), QRect(QPoint(1, 2), QPoint(8, 3))}, // cut at Comment
        {QRect(QPoint(8, 1), QPoint(12, 3)), QRect(QPoint(2, 1), QPoint(8, 3))}, // no ID3v1 column
    };
    for (const Case &c : cases) {
        // Repeated for each case because the click leaves the ID3v1 tab shown.
        window->AdvTabSet->setCurrentIndex(1);
        window->sg2->selectRect(c.from);
        window->pViewID3v1Click();
        EXPECT_EQ(window->activeTab(), 0);
        EXPECT_EQ(window->sg1->selectionRect(), c.to);
    }
    window->sg1->selectRect(QRect(QPoint(1, 2), QPoint(4, 2)));
    window->pViewID3v2Click();
    EXPECT_EQ(window->activeTab(), 1);
    EXPECT_EQ(window->sg2->selectionRect(), QRect(QPoint(0, 2), QPoint(3, 2)));
}

// ------------------------------------------------------------------ template box and preview

TEST_F(FileNameToTagTest, PreviewTemplateButtonsAndPlaceholders)
{
    load({"/m/01. A - B.mp3", "/m/No separator.mp3"});
    window->ComboBox->setEditText(QStringLiteral("%TRACK. %ARTIST - %TITLE"));
    // A fixed value from its own box, not from the template. It is written only to rows whose name
    // fits the template, so the second file, which has no separator, does not get the album
    // either.
    window->edAlbum->setText(QStringLiteral("Alb"));
    window->mPreViewClick();
    EXPECT_EQ(g1().cell(6, 1), QStringLiteral("01"));
    EXPECT_EQ(g2().cell(1, 1), QStringLiteral("A"));
    EXPECT_EQ(g2().cell(2, 1), QStringLiteral("B"));
    EXPECT_EQ(g1().cell(4, 1), QStringLiteral("Alb"));
    EXPECT_EQ(g2().cell(1, 2), QStringLiteral("V2-2")); // the row stopped: nothing written
    EXPECT_TRUE(g1().isCellEmpty(4, 2));
    // Fill-empty mode changes no filled cell.
    window->mReplaceEmp->setChecked(true);
    window->edAlbum->setText(QStringLiteral("Other"));
    window->mPreViewClick();
    EXPECT_EQ(g1().cell(4, 1), QStringLiteral("Alb"));

    window->ComboBox->clear();
    window->ComboBox->setEditText(QStringLiteral("%ARTIST - %TITLE"));
    window->btnAddTemplateClick();
    // Differs from the stored template only in case and is not added again, so the count stays at
    // 1.
    window->ComboBox->setEditText(QStringLiteral("%artist - %title"));
    window->btnAddTemplateClick();
    EXPECT_EQ(window->ComboBox->count(), 1);
    // The typed text matches no stored template, yet the one stored entry is removed and the box
    // emptied: deleting does not look up what was typed.
    window->ComboBox->setEditText(QStringLiteral("%TITLE"));
    window->btnDelTemplateClick();
    EXPECT_EQ(window->ComboBox->count(), 0);
    EXPECT_TRUE(window->ComboBox->currentText().isEmpty());

    // One handler serves the labels and takes the clicked one as its argument, so the title label
    // yields %TITLE. Into an empty box the placeholder goes alone; after existing text it is
    // joined with a separator, giving %ARTIST - %TITLE.
    window->lblArtistClick(window->lblTitle);
    EXPECT_EQ(window->ComboBox->currentText(), QStringLiteral("%TITLE"));
    window->ComboBox->lineEdit()->setText(QStringLiteral("%ARTIST"));
    window->lblArtistClick(window->lblTitle);
    EXPECT_EQ(window->ComboBox->currentText(), QStringLiteral("%ARTIST - %TITLE"));
    EXPECT_EQ(window->lblcCodedby->text(), QStringLiteral(" - Encoded"));
}

TEST_F(FileNameToTagTest, ClosingClearsTheGridsWhenAsked)
{
    load({"/m/1.mp3"});
    window->mRefreshInCatalog->setChecked(false);
    window->mClearGrid->setChecked(false);
    EXPECT_TRUE(window->mClearGrid->isEnabled());
    window->show();
    window->reject();
    EXPECT_FALSE(window->isEmptyWindow());
    // Refreshing in the catalog forces the clear option on and disables it, so the user cannot
    // combine a refresh with grids that stay filled. The second close must then empty the window,
    // although the option was unticked by hand before.
    window->mRefreshInCatalog->setChecked(true);
    EXPECT_TRUE(window->mClearGrid->isChecked());
    EXPECT_FALSE(window->mClearGrid->isEnabled());
    window->show();
    window->reject();
    EXPECT_TRUE(window->isEmptyWindow());
    EXPECT_TRUE(g1().isCellEmpty(FNameCol::CatalogRow, 1));
}
