#include "fake_rename_fs.h"
#include "grid_cells.h"
#include "nametools/name_preview.h"
#include "nametools/rename_template.h"
#include "platform/string_grid.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const RenameColors colors {true, QColor(Qt::green), QColor(Qt::red)};

// A list of rows of every kind the Preview tells apart: files missing or taken, a change of letter
// case of the same file, repeated new paths (near and far apart), forbidden characters, empty names,
// names too long for their folder, tag cells the trim changes, and one more row of the tag grid than
// of the names grid.
struct PreviewList {
    FakeRenameFs fs;
    StringGrid names, tags;

    PreviewList()
    {
        const char *const folders[] = {"/m/", "/m/", "/n/", "/narrow/"};
        fs.nameLimits.insert(QStringLiteral("/narrow/"), 14);
        names.setColCount(RenameCol::Shown + 1);
        tags.setColCount(RenameTagCol::Count);
        const int rows = 41;
        names.setRowCount(rows + 1);
        tags.setRowCount(rows + 2);
        for (int r = 1; r <= rows; ++r) {
            const QString folder = QString::fromLatin1(folders[r % 4]);
            const QString old = QStringLiteral("old %1.%2").arg(r).arg(r % 6 == 0 ? "flac" : "mp3");
            names.setCell(RenameCol::Path, r, folder);
            names.setCell(RenameCol::OldName, r, old);
            names.setCell(RenameCol::CatalogRow, r, QString::number(r * 10));
            if (r % 7 != 3)
                fs.files.insert(folder + old);
            // Artists repeat in a cycle of six, titles of three: some new paths repeat.
            const char *const artists[] = {" Abba ", "Queen", "Blur  ", "A  tempo", "", "AC:DC"};
            tags.setCell(RenameTagCol::Artist, r, QString::fromLatin1(artists[r % 6]));
            tags.setCell(1, r, r % 9 == 4 ? QStringLiteral("Why: not") : QStringLiteral("Song %1").arg(r % 3));
            tags.setCell(RenameTagCol::Track, r, QStringLiteral(" %1/12").arg(r));
            tags.setCell(RenameTagCol::Duration, r, QStringLiteral("3:%1").arg(r, 2, 10, QLatin1Char('0')));
            tags.setCell(7, r, r % 4 == 0 ? QStringLiteral("  by  two  ") : QString());
        }
        tags.setCell(RenameTagCol::Artist, rows + 1, QStringLiteral(" beyond the names "));
        // Taken by another file (row 1), and the same file in another letter case (row 14).
        fs.files.insert(QStringLiteral("/m/Queen - Song 1.mp3"));
        names.setCell(RenameCol::OldName, 14, QStringLiteral("blur - song 2.mp3"));
        fs.files << QStringLiteral("/n/blur - song 2.mp3") << QStringLiteral("/n/Blur - Song 2.mp3");
        fs.same.insert(QStringLiteral("/n/blur - song 2.mp3|/n/Blur - Song 2.mp3"));
        names.setCell(RenameCol::NewName, 5, QStringLiteral("left by an earlier preview.mp3"));
        names.setCell(RenameCol::Status, 5, QStringLiteral("OK"));
        names.setRowColor(6, Qt::blue);
    }
};

PreviewOptions trimmed()
{
    PreviewOptions o;
    o.trim = true;
    return o;
}

// The Preview as its steps are defined, one row after the other: the tag cells trimmed, each row's
// template expanded with a counter run, the extension appended, the name trimmed, then the names
// checked in one pass.
void PreviewRowByRow(StringGrid &names, StringGrid &tags, const QString &tpl, const PreviewOptions &options,
                     const RenameFileSystem &fs)
{
    for (int r = 1; options.trim && r < tags.rowCount(); ++r)
        for (int c = 0; c <= RenameTagCol::LastText; ++c)
            if (!tags.isCellEmpty(c, r))
                tags.setCell(c, r, TrimSpaces(tags.cell(c, r), options.trimOptions));
    RenameCounters counters(names.rowCount() - 1);
    for (int r = 1; r < names.rowCount(); ++r) {
        const RenameRowSource source {[&] { return names.cell(RenameCol::OldName, r); },
                                      [&] { return names.cell(RenameCol::Path, r); },
                                      [&](int c) { return tags.cell(c, r); }};
        QString name;
        if (!tpl.isEmpty())
            name = ExpandRenameTemplate(tpl, source, counters) + NameExtension(names.cell(RenameCol::OldName, r));
        names.setCell(RenameCol::NewName, r, options.trim ? TrimSpaces(name, options.trimOptions) : name);
    }
    NamePassSteps onePass;
    onePass.pieceRows = names.rowCount();
    onePass.parts = 1;
    ValidateNewNames(names, 1, names.rowCount(), fs, colors, onePass);
}

struct PreviewCase {
    const char *tpl;
    bool trim;
    int pieceRows;
    int parts;
};

class PreviewInPieces : public ::testing::TestWithParam<PreviewCase> {};

} // namespace

// The Preview makes and checks its names a piece of rows at a time, each piece's rows in parts on
// threads at once, and writes them at the end: what it writes is what the steps give one row after
// the other, whatever the pieces and parts.
TEST_P(PreviewInPieces, GivesTheRowsOfTheStepsOneAfterTheOther)
{
    const PreviewCase &c = GetParam();
    const QString tpl = QString::fromLatin1(c.tpl);
    PreviewOptions options = trimmed();
    options.trim = c.trim;
    PreviewList expected, list;
    PreviewRowByRow(expected.names, expected.tags, tpl, options, expected.fs.view());
    NamePassSteps steps;
    int calls = 0;
    steps.between = [&calls](double done) {
        EXPECT_GE(done, 0);
        EXPECT_LE(done, 1);
        ++calls;
        return true;
    };
    steps.pieceRows = c.pieceRows;
    steps.parts = c.parts;
    const PreviewOutcome outcome = PreviewNewNames(list.names, list.tags, tpl, options, list.fs.view(), colors, steps);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(GridCellsAndColours(list.names), GridCellsAndColours(expected.names));
    EXPECT_EQ(GridCellsAndColours(list.tags), GridCellsAndColours(expected.tags));
    bool renamable = false;
    for (int r = 1; r < expected.names.rowCount(); ++r)
        renamable = renamable || expected.names.cell(RenameCol::Status, r) == QStringLiteral("OK");
    EXPECT_EQ(outcome.renamable, renamable);
    EXPECT_GE(calls, list.names.rowCount() / c.pieceRows);
}

INSTANTIATE_TEST_SUITE_P(Steps, PreviewInPieces,
                         ::testing::Values(PreviewCase {"%#[1,1,1] %ARTIST - %TITLE", true, 1, 1},
                                           PreviewCase {"%#[1,1,1] %ARTIST - %TITLE", true, 3, 2},
                                           PreviewCase {"%#[1,1,1] %ARTIST - %TITLE", true, 7, 8},
                                           PreviewCase {"%#[1,1,1] %ARTIST - %TITLE", false, 5, 3},
                                           PreviewCase {"%ARTIST - %TITLE", true, 64, 4},
                                           PreviewCase {"%ARTIST", true, 4, 3},
                                           PreviewCase {"%TRACK %DURATION %FILEDIR %COMPOSER", true, 2, 5},
                                           PreviewCase {"%FILENAME", false, 6, 2}, PreviewCase {"", true, 3, 3}));

// The list holds rows of every status the checks give (a change of letter case of one file in row
// 14), under the templates of the cases.
TEST(PreviewInPieces, TheListHoldsEveryStatus)
{
    QStringList statuses;
    for (const char *tpl : {"%ARTIST - %TITLE", "%ARTIST"}) {
        PreviewList list;
        PreviewRowByRow(list.names, list.tags, QString::fromLatin1(tpl), trimmed(), list.fs.view());
        for (int r = 1; r < list.names.rowCount(); ++r)
            statuses << list.names.cell(RenameCol::Status, r);
        if (QLatin1String(tpl) == QLatin1String("%ARTIST - %TITLE")) {
            EXPECT_EQ(list.names.cell(RenameCol::Status, 14), QStringLiteral("OK"));
        }
    }
    for (const char *status : {"OK", "File Not Found", "Invalid Name: File name too long", "File Already Exist",
                               "Repeating", "Illegal Character", "Invalid Name"})
        EXPECT_TRUE(statuses.contains(QString::fromLatin1(status))) << status;
}

// A stop at any call of between() leaves both grids as they were, cell for cell and colour for
// colour: before the writing nothing has changed, during it the rows written are put back. The
// colours are those of an earlier Preview, one row has another.
TEST(PreviewInPieces, AStopAnywhereLeavesBothGridsAsTheyWere)
{
    const QString tpl = QStringLiteral("%#[1,1,1] %ARTIST - %TITLE");
    const struct {
        const char *earlier; // the template of a Preview before, or none
        bool colours;
    } cases[] = {{nullptr, true}, {"%TITLE", true}, {"%ARTIST - %TITLE", false}};
    for (const auto &c : cases) {
        for (int stopAt = 1;; ++stopAt) {
            SCOPED_TRACE(testing::Message() << (c.earlier ? c.earlier : "-") << " stop at " << stopAt);
            PreviewList list;
            if (c.earlier)
                PreviewNewNames(list.names, list.tags, QString::fromLatin1(c.earlier), trimmed(), list.fs.view(),
                                colors);
            list.names.setRowColor(8, Qt::blue);
            const QStringList names = GridCellsAndColours(list.names), tags = GridCellsAndColours(list.tags);
            RenameColors rowColors = colors;
            rowColors.enabled = c.colours;
            NamePassSteps steps;
            int calls = 0;
            steps.between = [&](double) { return ++calls < stopAt; };
            steps.pieceRows = 4;
            steps.parts = 3;
            const PreviewOutcome outcome = PreviewNewNames(list.names, list.tags, tpl, trimmed(), list.fs.view(),
                                                           rowColors, steps);
            if (outcome.done) { // stopped nowhere: it ran to its end
                EXPECT_GT(stopAt, 20);
                break;
            }
            EXPECT_EQ(GridCellsAndColours(list.names), names);
            EXPECT_EQ(GridCellsAndColours(list.tags), tags);
        }
    }
}
