/*
 * Tests the checking, colouring and renaming of the rows of a file-name grid, in which a data row
 * holds a folder, an old name, a new name and a status. A test fills a grid, runs one or more
 * stages on it and compares the status texts, the row colours and the files left behind. The
 * status column links the stages: validation writes it, colouring reads it, and the rename picks
 * its rows by it and writes the outcome back. Several tests set it by hand to reach one stage
 * without the one before. Rules are tested over a fake set of files, while system errors and name
 * limits are met in a temporary folder.
 */
#include "fake_rename_fs.h"
#include "nametools/name_validation.h"
#include "nametools/rename_commands.h"
#include "nametools/rename_template.h"
#include "platform/string_grid.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <climits>
#include <iterator>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A names grid with rows of (folder, new name, old name).
void fillNames(StringGrid &sg, const QList<QStringList> &rows)
{
    // Shown is the highest column index used here, hence the one added. The extra row is row 0,
    // which is left unfilled, so entry i of the list lands in grid row i + 1.
    sg.setColCount(RenameCol::Shown + 1);
    sg.setRowCount(rows.size() + 1);
    for (int i = 0; i < rows.size(); ++i) {
        // value() gives an empty string for an index the list lacks, so a short entry leaves its
        // cell empty instead of failing.
        sg.setCell(RenameCol::Path, i + 1, rows[i].value(0));
        sg.setCell(RenameCol::NewName, i + 1, rows[i].value(1));
        sg.setCell(RenameCol::OldName, i + 1, rows[i].value(2));
    }
}

// The status texts from row 1 down. Entry i of the result belongs to grid row i + 1, which lets a
// test compare the whole column with one list.
QStringList statuses(const StringGrid &sg)
{
    QStringList s;
    for (int r = 1; r < sg.rowCount(); ++r)
        s << sg.cell(RenameCol::Status, r);
    return s;
}

using FakeFs = FakeRenameFs;

// Colouring on, green for OK and Renamed, red for refusals and failures.
const RenameColors colors {true, QColor(Qt::green), QColor(Qt::red)};

} // namespace

// Each row is built to meet one verdict, and the expected list follows the rows. A name left
// unchanged is reported as File Already Exist, while a change of letter case on the same file is
// OK.
TEST(NameValidation, StatusesInTheirOrder)
{
    FakeFs fake;
    const QString d = QStringLiteral("/m/");
    for (const char *f : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g.mp3", "h.mp3", "i.mp3", "taken.mp3",
                          "j.mp3", "k.mp3", "Case.mp3", "l.mp3"})
        fake.files.insert(d + QString::fromLatin1(f));
    // The pair is written as old path, a bar, new path. Both spellings are in the fake's files, so
    // the target of row 4 exists, and only this entry tells it from a different file standing in
    // the way.
    fake.same.insert(d + QStringLiteral("Case.mp3|") + d + QStringLiteral("case.mp3"));
    fake.files.insert(d + QStringLiteral("case.mp3")); // the same file seen through a case-blind system
    StringGrid sg;
    fillNames(sg, {{d, "x.mp3", "missing.mp3"}, // old file gone
                   {d, "taken.mp3", "a.mp3"},   // another file at the target
                   {d, "b.mp3", "b.mp3"},       // unchanged name
                   {d, "case.mp3", "Case.mp3"}, // same file, other letter case
                   {d, "dup.mp3", "c.mp3"},     // repeated below
                   {d, "dup.mp3", "d.mp3"},     // the last of the repeats
                   {d, "a:b.mp3", "e.mp3"},     // forbidden character
                   {d, "tab\t.mp3", "f.mp3"},   // control character
                   {d, ".mp3", "g.mp3"},        // empty base
                   {d, "..", "h.mp3"},          // dot name
                   {d, "", "i.mp3"},            // empty name
                   {d, "sub/x.mp3", "j.mp3"},   // a path separator
                   {d, "Good.mp3", "k.mp3"},    // fine
                   {d, "DUP.mp3", "l.mp3"}});   // names compare exactly: no repeat of dup.mp3
    // The end row is exclusive, so rowCount() takes in the last row.
    ValidateNewNames(sg, 1, sg.rowCount(), fake.view(), colors);
    EXPECT_EQ(statuses(sg), (QStringList {"File Not Found", "File Already Exist", "File Already Exist", "OK",
                                          "Repeating", "OK", "Illegal Character", "Illegal Character", "Invalid Name",
                                          "Invalid Name", "Invalid Name", "Illegal Character", "OK", "OK"}));
    EXPECT_EQ(sg.rowColor(1), QColor(Qt::red));
    EXPECT_EQ(sg.rowColor(4), QColor(Qt::green));
}

// Three rows want the same name but only rows 2 and 3 are in the range. Row 2 repeats because of
// row 3, row 3 has nothing after it and is OK, and row 1 keeps its empty status.
TEST(NameValidation, ARangeComparesWithTheRowsAfterItOnlyAndColoursOffRemovesColours)
{
    FakeFs fake;
    fake.files = {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")};
    StringGrid sg;
    fillNames(sg, {{"/m/", "same.mp3", "a.mp3"}, {"/m/", "same.mp3", "b.mp3"}, {"/m/", "same.mp3", "c.mp3"}});
    sg.setRowColor(1, Qt::blue);
    RenameColors off = colors;
    off.enabled = false;
    // With colouring off the blue of row 1 goes too, although that row lies outside the range:
    // colours are removed from more than the rows checked.
    ValidateNewNames(sg, 2, 4, fake.view(), off);
    EXPECT_EQ(statuses(sg), (QStringList {"", "Repeating", "OK"}));
    EXPECT_FALSE(sg.rowColor(1).isValid());
}

// Two empty names in one folder make the same new path, so the repeat is found before the name
// itself is judged. Only the last row, with no repeat after it, gets as far as Invalid Name.
TEST(NameValidation, AnEmptyTemplateMarksAllButTheLastRowOfAFolderRepeating)
{
    FakeFs fake;
    fake.files = {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")};
    StringGrid sg;
    fillNames(sg, {{"/m/", "", "a.mp3"}, {"/m/", "", "b.mp3"}});
    ValidateNewNames(sg, 1, sg.rowCount(), fake.view(), colors);
    EXPECT_EQ(statuses(sg), (QStringList {"Repeating", "Invalid Name"}));
}

// Folder and new name are joined before comparing: "/m/sub/" + "x.mp3", "/m/" + "sub/x.mp3" and
// "/m/s" + "ub/x.mp3" are all /m/sub/x.mp3. Comparing the two cells separately would miss these
// repeats.
TEST(NameValidation, RepeatsAreTheWholeNewPathsHoweverFolderAndNameDivideThem)
{
    FakeFs fake;
    StringGrid sg;
    QList<QStringList> rows;
    // The same new path made of other parts, then many rows whose names repeat in a cycle of 997 over
    // three folders (every text compared as one, as the rows' new paths).
    rows << QStringList {"/m/sub/", "x.mp3", "o0.mp3"} << QStringList {"/m/", "sub/x.mp3", "o1.mp3"}
         << QStringList {"/m/s", "ub/x.mp3", "o2.mp3"};
    // 3 and 997 share no factor, so a folder and name pair returns only after 3 * 997 = 2991 rows:
    // row i = 0 gives /f0/n0.mp3 and so does i = 2991.
    for (int i = 0; i < 6000; ++i)
        rows << QStringList {QStringLiteral("/f%1/").arg(i % 3), QStringLiteral("n%1.mp3").arg(i % 997),
                             QStringLiteral("old%1.mp3").arg(i)};
    for (const QStringList &row : rows)
        fake.files.insert(row[0] + row[2]);
    fillNames(sg, rows);
    ValidateNewNames(sg, 1, sg.rowCount(), fake.view(), colors);
    // The expected texts come from a plain search of all later rows, independent of how the
    // validation finds repeats. Index 2 is the last of the three split paths, so it gets past the
    // repeat check and is stopped by the slash in its name.
    QStringList expected;
    for (int i = 0; i < rows.size(); ++i) {
        bool later = false;
        for (int j = i + 1; j < rows.size() && !later; ++j)
            later = rows[j][0] + rows[j][1] == rows[i][0] + rows[i][1];
        expected << (later ? "Repeating" : i == 2 ? "Illegal Character" : "OK");
    }
    EXPECT_EQ(statuses(sg), expected);
    // Guards the expected list itself. Two of the split paths have a later twin, and of the 6000
    // rows all but the last 2991 do, which makes 2 + 3009 = 3011.
    EXPECT_EQ(expected.count("Repeating"), 2 + 6000 - 2991);
}

// A hand edit is judged alone, so it must look at the rows above as well as below. Validation of
// the same grid would call row 2 fine, as the last of its repeats. HandEditStatus returns its
// verdict, and the new name is changed between calls to reach each one.
TEST(NameValidation, HandEditsCompareWithEveryOtherRow)
{
    FakeFs fake;
    fake.files = {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/other.mp3")};
    StringGrid sg;
    fillNames(sg, {{"/m/", "one.mp3", "a.mp3"}, {"/m/", "one.mp3", "b.mp3"}});
    EXPECT_EQ(HandEditStatus(sg, 2, fake.view()), QStringLiteral("Repeating")); // the row above
    sg.setCell(RenameCol::NewName, 2, QStringLiteral("other.mp3"));
    EXPECT_EQ(HandEditStatus(sg, 2, fake.view()), QStringLiteral("File Already Exist"));
    sg.setCell(RenameCol::NewName, 2, QStringLiteral("a?.mp3"));
    EXPECT_EQ(HandEditStatus(sg, 2, fake.view()), QStringLiteral("Illegal Character"));
    sg.setCell(RenameCol::NewName, 2, QStringLiteral("."));
    EXPECT_EQ(HandEditStatus(sg, 2, fake.view()), QStringLiteral("Invalid Name"));
    sg.setCell(RenameCol::NewName, 2, QString());
    // An empty name is accepted here as By Hand, unlike in ValidateNewNames, which calls it
    // Invalid Name.
    EXPECT_EQ(HandEditStatus(sg, 2, fake.view()), QStringLiteral("By Hand"));
}

// Colours are derived from the status text alone, so the test writes the texts directly and needs
// no files.
TEST(NameValidation, RowColoursFollowTheStatusKind)
{
    StringGrid sg;
    fillNames(sg, {{"/m/", "", "a"}, {"/m/", "", "b"}, {"/m/", "", "c"}, {"/m/", "", "d"}});
    const QStringList s {"OK", "Renamed", "Repeating", ""};
    for (int r = 1; r <= 4; ++r)
        sg.setCell(RenameCol::Status, r, s[r - 1]);
    sg.setRowColor(4, Qt::blue);
    ApplyRowColors(sg, 1, colors);
    EXPECT_EQ(sg.rowColor(1), QColor(Qt::green));
    EXPECT_EQ(sg.rowColor(2), QColor(Qt::green));
    EXPECT_EQ(sg.rowColor(3), QColor(Qt::red));
    EXPECT_EQ(sg.rowColor(4), QColor(Qt::blue)); // no status: its colour stays
    // Zero as the second argument takes the colours away even though colors itself has colouring
    // enabled.
    ApplyRowColors(sg, 0, colors);
    EXPECT_FALSE(sg.rowColor(1).isValid());
}

// OK and an earlier failure are both taken up by the rename, Repeating is not, so two of three
// rows are renamed and that count is returned. The callback gets the grid row, the full old path
// and the bare new name.
TEST(RenameRows, OnlyCandidatesAreRenamedAndTheCatalogHearsOfEach)
{
    FakeFs fake;
    fake.files = {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")};
    StringGrid sg;
    fillNames(sg, {{"/m/", "x.mp3", "a.mp3"}, {"/m/", "y.mp3", "b.mp3"}, {"/m/", "z.mp3", "c.mp3"}});
    sg.setCell(RenameCol::Status, 1, QStringLiteral("Repeating"));
    sg.setCell(RenameCol::Status, 2, QStringLiteral("OK"));
    sg.setCell(RenameCol::Status, 3, QStringLiteral("Fail: Permission denied"));
    QStringList seen;
    EXPECT_EQ(RenameRows(sg, fake.view(), colors,
                         [&](int row, const QString &oldPath, const QString &newName) {
                             seen << QString::number(row) + u' ' + oldPath + u' ' + newName;
                         }),
              2);
    EXPECT_EQ(fake.renames, (QStringList {"/m/b.mp3 -> /m/y.mp3", "/m/c.mp3 -> /m/z.mp3"}));
    EXPECT_EQ(seen, (QStringList {"2 /m/b.mp3 y.mp3", "3 /m/c.mp3 z.mp3"}));
    EXPECT_EQ(statuses(sg), (QStringList {"Repeating", "Renamed", "Renamed"}));
    // The old-name cell follows the file to its new name. If it kept b.mp3, the next check or
    // rename of this row would look for a file that is gone.
    EXPECT_EQ(sg.cell(RenameCol::OldName, 2), QStringLiteral("y.mp3")); // can be renamed again
}

// A failed row stays a candidate, so once the cause is gone a second call renames it with no new
// validation. An empty callback is accepted.
TEST(RenameRows, AFailureKeepsTheSystemsTextAndTheRowACandidate)
{
    FakeFs fake;
    fake.files = {QStringLiteral("/m/a.mp3")};
    fake.failWith = QStringLiteral("Device or resource busy");
    StringGrid sg;
    fillNames(sg, {{"/m/", "x.mp3", "a.mp3"}});
    sg.setCell(RenameCol::Status, 1, QStringLiteral("By Hand"));
    RenameRows(sg, fake.view(), colors, {});
    EXPECT_EQ(sg.cell(RenameCol::Status, 1), QStringLiteral("Fail: Device or resource busy"));
    EXPECT_EQ(sg.rowColor(1), QColor(Qt::red));
    EXPECT_TRUE(RenameStatus::IsCandidate(sg.cell(RenameCol::Status, 1)));
    fake.failWith.clear();
    RenameRows(sg, fake.view(), colors, {});
    EXPECT_EQ(sg.cell(RenameCol::Status, 1), QStringLiteral("Renamed"));
}

// Runs on a real folder, where the target b.mp3 exists and "sub" does not. The statuses are
// overwritten with By Hand to push refused rows into the rename, which must then protect the files
// without help from the validation.
TEST(RenameRows, RealFilesNeverReplaceAnother)
{
    QTemporaryDir dir;
    const QString d = dir.path() + u'/';
    ASSERT_TRUE(testsupport::writeAll(d + QStringLiteral("a.mp3"), "AAAA"));
    ASSERT_TRUE(testsupport::writeAll(d + QStringLiteral("b.mp3"), "BBBB"));
    ASSERT_TRUE(testsupport::writeAll(d + QStringLiteral("Song.mp3"), "SONG"));
    ASSERT_TRUE(testsupport::writeAll(d + QStringLiteral("c.mp3"), "CCCC"));
    StringGrid sg;
    fillNames(sg, {{d, "b.mp3", "a.mp3"}, {d, "song.mp3", "Song.mp3"}, {d, "sub/c.mp3", "c.mp3"}});
    const RenameFileSystem fs = RenameFileSystem::real();
    ValidateNewNames(sg, 1, sg.rowCount(), fs, colors);
    EXPECT_EQ(statuses(sg), (QStringList {"File Already Exist", "OK", "Illegal Character"}));
    // Even when asked to, the rename never replaces b.mp3 and never leaves the folder.
    for (int r = 1; r <= 3; ++r)
        sg.setCell(RenameCol::Status, r, QStringLiteral("By Hand"));
    // Only the letter-case change of Song.mp3 succeeds: row 1 meets an existing file and row 3 a
    // name with a slash.
    EXPECT_EQ(RenameRows(sg, fs, colors, {}), 1);
    EXPECT_TRUE(sg.cell(RenameCol::Status, 1).startsWith(QStringLiteral("Fail: ")))
        << sg.cell(RenameCol::Status, 1).toStdString();
    // "Fail: " is six characters long, so a longer status proves that a reason follows it.
    EXPECT_GT(sg.cell(RenameCol::Status, 1).size(), 6);
    EXPECT_EQ(testsupport::readAll(d + QStringLiteral("b.mp3")), QByteArray("BBBB"));
    EXPECT_EQ(testsupport::readAll(d + QStringLiteral("a.mp3")), QByteArray("AAAA"));
    // The case-only rename works.
    EXPECT_EQ(sg.cell(RenameCol::Status, 2), QStringLiteral("Renamed"));
    EXPECT_EQ(testsupport::readAll(d + QStringLiteral("song.mp3")), QByteArray("SONG"));
    EXPECT_FALSE(QFile::exists(d + QStringLiteral("Song.mp3")));
    EXPECT_TRUE(sg.cell(RenameCol::Status, 3).startsWith(QStringLiteral("Fail: ")));
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("c.mp3")));

    // The renamed row can be checked and renamed again.
    sg.setCell(RenameCol::NewName, 2, QStringLiteral("Third.mp3"));
    // Checks row 2 alone, since the end is exclusive. Rows 1 and 3 keep their Fail status, remain
    // candidates and are tried again by the rename below.
    ValidateNewNames(sg, 2, 3, fs, colors);
    EXPECT_EQ(sg.cell(RenameCol::Status, 2), QStringLiteral("OK"));
    RenameRows(sg, fs, colors, {});
    EXPECT_EQ(testsupport::readAll(d + QStringLiteral("Third.mp3")), QByteArray("SONG"));
}

// The OK is set by hand because validation would refuse this 304-byte name. The rename then meets
// the system's own error, and its text must reach the status while the file keeps its old name.
TEST(RenameRows, ASystemFailureShowsItsText)
{
    QTemporaryDir dir;
    const QString d = dir.path() + u'/';
    ASSERT_TRUE(testsupport::writeAll(d + QStringLiteral("a.mp3"), "AAAA"));
    StringGrid sg;
    fillNames(sg, {{d, QString(300, u'x') + QStringLiteral(".mp3"), "a.mp3"}});
    sg.setCell(RenameCol::Status, 1, QStringLiteral("OK"));
    RenameRows(sg, RenameFileSystem::real(), colors, {});
    EXPECT_EQ(sg.cell(RenameCol::Status, 1), QStringLiteral("Fail: File name too long"));
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("a.mp3")));
}

// A new name is checked against what the file system takes, in bytes of the encoded name (UTF-8,
// several bytes a character), before anything happens on disk: the preview tells the failure the
// rename would meet, the rename passes such a row over, and names within the limit are renamed.
TEST(NameValidation, NamesPastWhatTheFileSystemTakesAreToldBeforeTheRename)
{
    QTemporaryDir dir;
    const QString d = dir.path() + u'/';
    // pathconf returns -1 on an error or when there is no limit. The assertion below stops the
    // test then, and also guarantees some room in front of the four-byte extension.
    const long limit = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(limit, 8);
    const QString ext = QStringLiteral(".mp3");
    const qsizetype room = limit - ext.size();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, two UTF-16 units
    QString emojis;
    // Just enough emoji to pass the limit in bytes. With a limit of 255, room is 251 and 251 / 4 +
    // 1 = 63 emoji take 252 bytes, 256 with the extension, yet only 130 UTF-16 units, so a check
    // by QString length would let the name through.
    for (qsizetype i = 0; i < room / 4 + 1; ++i)
        emojis += emoji;
    // For a limit of 255: 251 x fill it exactly and 252 pass it by one; 126 é give 252 + 4 = 256
    // bytes, too many; 83 € give 249 + 4 = 253, which fits.
    const struct {
        QString name;
        bool fits;
    } rows[] = {
        {QString(room, u'x') + ext, true},
        {QString(room + 1, u'x') + ext, false},
        {QString(room / 2 + 1, QChar(0xE9)) + ext, false}, // é: two bytes
        {QString(room / 3, QChar(0x20AC)) + ext, true},    // €: three bytes
        {emojis + ext, false},
        {QString(10'000'000, u't') + ext, false},
    };
    StringGrid sg;
    QList<QStringList> grid;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const QString old = QStringLiteral("%1.mp3").arg(i);
        ASSERT_TRUE(testsupport::writeAll(d + old, QByteArray::number(qulonglong(i))));
        grid.append({d, rows[i].name, old});
    }
    fillNames(sg, grid);
    const RenameFileSystem fs = RenameFileSystem::real();
    ValidateNewNames(sg, 1, sg.rowCount(), fs, colors);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const int r = int(i) + 1;
        SCOPED_TRACE(r);
        EXPECT_EQ(sg.cell(RenameCol::Status, r),
                  rows[i].fits ? QStringLiteral("OK") : QStringLiteral("Invalid Name: File name too long"));
        EXPECT_EQ(sg.rowColor(r), rows[i].fits ? QColor(Qt::green) : QColor(Qt::red));
        EXPECT_EQ(HandEditStatus(sg, r, fs),
                  rows[i].fits ? QStringLiteral("By Hand") : QStringLiteral("Invalid Name: File name too long"));
    }
    // The rename takes the names that fit and passes the others over.
    EXPECT_EQ(RenameRows(sg, fs, colors, {}), 2);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QFile::exists(d + rows[i].name), rows[i].fits);
        // The old file is gone exactly where the new one appeared, so each row was either renamed
        // completely or left alone.
        EXPECT_EQ(QFile::exists(d + QStringLiteral("%1.mp3").arg(i)), !rows[i].fits);
    }
    // What the preview told is what a rename meets.
    sg.setCell(RenameCol::Status, 2, QStringLiteral("By Hand"));
    RenameRows(sg, fs, colors, {});
    EXPECT_EQ(sg.cell(RenameCol::Status, 2), QStringLiteral("Fail: File name too long"));

    // A whole path past PATH_MAX, each of its names within the limit.
    FakeFs fake;
    // The loop stops once the folder is within 200 characters of PATH_MAX. With 4096 that is 1 +
    // 26 * 151 = 3927, so the 204-character name makes 4131 and is refused, while short.mp3 makes
    // 3936 and passes.
    QString deep = QStringLiteral("/");
    while (deep.size() + 200 < PATH_MAX)
        deep += QString(150, u'd') + u'/';
    fake.files.insert(deep + QStringLiteral("a.mp3"));
    fake.files.insert(deep + QStringLiteral("b.mp3"));
    StringGrid paths;
    fillNames(paths, {{deep, QString(200, u'n') + ext, "a.mp3"}, {deep, "short.mp3", "b.mp3"}});
    ValidateNewNames(paths, 1, paths.rowCount(), fake.view(), colors);
    EXPECT_EQ(statuses(paths), (QStringList {"Invalid Name: File name too long", "OK"}));
}

// A long list is checked a piece of rows at a time, each piece's rows in parts on threads at once,
// with the caller's between() after each piece (where the window lets the events through): the
// statuses and colours are those of one pass, whatever the pieces, the parts and the range. The
// rename looks for its rows with between() after each row.
TEST(NameValidation, ChecksInPiecesAndPartsGiveTheRowsOfOnePass)
{
    FakeFs fake;
    const int rows = 60;
    QList<QStringList> list;
    // Every third old file is missing. Where r % 5 is 4 the new name is the next row's old name,
    // taken if that file exists: r = 4 wants f5.mp3, which does. Repeats lie seven rows apart, so
    // a row and its twin often fall into different pieces.
    for (int r = 0; r < rows; ++r) {
        const QString old = QStringLiteral("f%1.mp3").arg(r);
        if (r % 3)
            fake.files.insert(QStringLiteral("/m/") + old);
        // New names repeating in a cycle of 7 across the pieces; some taken by another file, some illegal.
        const QString name = r % 5 == 4 ? QStringLiteral("f%1.mp3").arg(r + 1)
                                        : QStringLiteral("n%1%2.mp3").arg(r % 7).arg(r % 11 == 0 ? ":" : "");
        list.append({QStringLiteral("/m/"), name, old});
    }
    // Covers pieces of one row, pieces that don't divide the range evenly, one piece for
    // everything, and a part of the list, the last time with a piece of 64 rows for a range of
    // only 36.
    const struct {
        int first, end, pieceRows, parts;
    } cases[] = {{1, rows + 1, 1, 1},    {1, rows + 1, 2, 3}, {1, rows + 1, 7, 2}, {1, rows + 1, 16, 8},
                 {1, rows + 1, rows, 4}, {5, 41, 3, 3},       {5, 41, 64, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.end << " pieces of " << c.pieceRows << ", " << c.parts
                                        << " parts");
        StringGrid once, stepped;
        fillNames(once, list);
        fillNames(stepped, list);
        NamePassSteps onePass;
        onePass.pieceRows = rows;
        onePass.parts = 1;
        ValidateNewNames(once, c.first, c.end, fake.view(), colors, onePass);
        // Shows that the full list produces each kind of verdict. Without this, the comparison
        // below could succeed on statuses that are all alike.
        if (c.first == 1) {
            const QStringList s = statuses(once);
            for (const char *kind : {"OK", "Repeating", "File Not Found", "File Already Exist", "Illegal Character"})
                EXPECT_TRUE(s.contains(QString::fromLatin1(kind))) << kind;
        }
        int calls = 0;
        NamePassSteps steps;
        steps.between = [&calls](double) {
            ++calls;
            return true;
        };
        steps.pieceRows = c.pieceRows;
        steps.parts = c.parts;
        ValidateNewNames(stepped, c.first, c.end, fake.view(), colors, steps);
        // A lower bound, since the division rounds down: 60 rows in pieces of 7 give 8 although a
        // ninth, shorter piece is needed, and 36 rows in pieces of 64 give 0.
        EXPECT_GE(calls, (c.end - c.first) / c.pieceRows);
        EXPECT_EQ(statuses(stepped), statuses(once));
        // Runs over the whole grid, not just the range, so a colour wrongly set or removed outside
        // it shows as well.
        for (int r = 1; r <= rows; ++r)
            EXPECT_EQ(stepped.rowColor(r), once.rowColor(r)) << r;
    }

    // The rename looks for its rows the same way.
    StringGrid once, stepped;
    fillNames(once, list);
    ValidateNewNames(once, 1, once.rowCount(), fake.view(), colors);
    fillNames(stepped, list);
    ValidateNewNames(stepped, 1, stepped.rowCount(), fake.view(), colors);
    // Copied before the first rename, because renaming changes the fake's files. Both runs must
    // start from the same state to be comparable.
    FakeFs fakeToo = fake;
    int calls = 0;
    const int renamed = RenameRows(once, fake.view(), colors, {});
    EXPECT_EQ(RenameRows(stepped, fakeToo.view(), colors, {}, {}, [&calls] { ++calls; }), renamed);
    // One call for each of the 60 rows, including those the rename passes over.
    EXPECT_EQ(calls, rows);
    EXPECT_EQ(statuses(stepped), statuses(once));
}
