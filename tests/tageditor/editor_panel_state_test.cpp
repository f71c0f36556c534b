#include "tageditor/editor_panel_state.h"

#include "tageditor/editor_genres.h"

#include "editor_test_grids.h"

#include <gtest/gtest.h>

namespace {

const QString T = QStringLiteral("<No changes>");

EditorPanelState one(const QString &name, const QString &kind, bool lyricsShown = true)
{
    EditorGrids g({{name, kind}});
    return ComputeEditorPanels(g.v1, g.main, 1, 1, T, lyricsShown);
}

} // namespace

// The one-row procedure: fields, enabled groups, captions, boxes and the restricted commands.
TEST(EditorPanels, OneRowTable)
{
    struct Case {
        const char *name, *kind;
        int v1Fields; // 0 emptied, 1 from the row
        int v2Fields; // 0 emptied, 1 from the row
        bool v1On, v2On, lyricsOn, picturesOn;
        bool v1Box, secondBox;
        const char *caption;
        bool v1Checked, secondChecked;
        int lyricsCommands, pictureCommands; // 1 shown, 0 hidden
    };
    const Case cases[] = {
        {"a.mp3", "ID3v1, ID3v2", 1, 1, true, true, true, true, true, true, "ID3v2 Tags", true, true, 1, 1},
        {"a.mp3", "ID3v1", 1, 0, true, false, false, false, true, true, "ID3v2 Tags", true, false, 1, 1},
        {"a.wav", "ID3v1", 1, 0, true, false, false, false, true, false, "ID3v2 Tags", true, false, 0, 0},
        {"a.mp3", "ID3v2", 0, 1, false, true, true, true, true, true, "ID3v2 Tags", false, true, 1, 1},
        // A wave file's ID3v2 chunk is edited as any ID3v2 tag.
        {"a.wav", "ID3v2", 0, 1, false, true, true, true, true, true, "ID3v2 Tags", false, true, 1, 1},
        {"a.ogg", "OGG", 0, 1, false, true, true, false, false, true, "OGG Tags", false, true, 1, 0},
        {"a.wma", "WMA", 0, 1, false, true, true, false, false, true, "WMA Tags", false, true, 1, 0},
        {"a.m4a", "MP4", 0, 1, false, true, true, false, false, true, "MP4 Tags", false, true, 1, 0},
        {"a.mp3", "No Tags", 0, 0, false, false, false, false, true, true, "ID3v2 Tags", false, false, 1, 1},
        {"a.m4b", "No Tags", 0, 0, false, false, false, false, false, true, "MP4 Tags", false, false, 0, 0},
        {"a.aac", "No Tags", 0, 0, false, false, false, false, false, true, "MP4 Tags", false, false, 0, 0},
        {"a.wav", "No Tags", 0, 0, false, false, false, false, true, false, "ID3v2 Tags", false, false, 0, 0},
        {"a.mp3", "Not Found", 0, 0, false, false, false, false, false, false, "ID3v2 Tags", false, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.kind);
        const EditorPanelState s = one(QString::fromLatin1(c.name), QString::fromLatin1(c.kind));
        ASSERT_TRUE(s.knownKind);
        ASSERT_TRUE(s.v1Fields && s.v2Fields);
        EXPECT_EQ(s.v1Fields->at(0), c.v1Fields ? QStringLiteral("v1-0-1") : QString());
        EXPECT_EQ(s.v1Fields->at(5), c.v1Fields ? QStringLiteral("v1-6-1") : QString());
        EXPECT_EQ(*s.v1Genre, c.v1Fields ? QStringLiteral("v1-5-1") : QString());
        EXPECT_EQ(s.v2Fields->at(0), c.v2Fields ? QStringLiteral("m-0-1") : QString());
        EXPECT_EQ(s.v2Fields->at(11), c.v2Fields ? QStringLiteral("m-11-1") : QString());
        EXPECT_EQ(*s.v1Enabled, c.v1On);
        EXPECT_EQ(*s.v2Enabled, c.v2On);
        EXPECT_EQ(*s.lyricsEnabled, c.lyricsOn);
        EXPECT_EQ(*s.picturesEnabled, c.picturesOn);
        EXPECT_EQ(*s.v1BoxEnabled, c.v1Box);
        EXPECT_EQ(*s.secondBoxEnabled, c.secondBox);
        EXPECT_EQ(*s.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(*s.v1Checked, c.v1Checked);
        EXPECT_EQ(*s.secondChecked, c.secondChecked);
        ASSERT_TRUE(s.lyricsCommands && s.pictureCommands);
        EXPECT_EQ(*s.lyricsCommands, c.lyricsCommands == 1);
        EXPECT_EQ(*s.pictureCommands, c.pictureCommands == 1);
    }
}

TEST(EditorPanels, OneRowLyricsAndPictures)
{
    EditorGrids g({{"a.mp3", "ID3v2"}, {"b.mp3", "ID3v2"}});
    g.main.setCell(EditCol::Image, 2, QStringLiteral("jpeg, 1 234 bytes"));
    EXPECT_EQ(*ComputeEditorPanels(g.v1, g.main, 1, 1, T, true).lyrics, "m-12-1");
    EXPECT_EQ(ComputeEditorPanels(g.v1, g.main, 1, 1, T, true).pictures, EditorPanelState::Pictures::Clear);
    EXPECT_EQ(ComputeEditorPanels(g.v1, g.main, 2, 2, T, true).pictures, EditorPanelState::Pictures::Load);
}

TEST(EditorPanels, RestrictedRowKeepsHiddenLyricsCommands)
{
    // A .wav "ID3v1" row changes the commands only while the lyrics commands are shown.
    EXPECT_FALSE(one("a.wav", "ID3v1", false).lyricsCommands.has_value());
    EXPECT_FALSE(one("a.wav", "ID3v1", false).pictureCommands.has_value());
    EXPECT_EQ(*one("a.wav", "ID3v1", true).lyricsCommands, false);
}

TEST(EditorPanels, UnknownKindChangesNothing)
{
    const EditorPanelState s = one("a.mp3", "Lyrics3");
    EXPECT_FALSE(s.knownKind);
    EXPECT_FALSE(s.v1Fields.has_value());
    EXPECT_FALSE(s.v2Fields.has_value());
    EXPECT_FALSE(s.caption.has_value());
}

// Several rows: the no-changes marks, the captions and the boxes.
TEST(EditorPanels, SeveralRowsCaptions)
{
    struct Case {
        std::vector<std::pair<QString, QString>> rows;
        const char *caption;
        bool v1Box, secondBox, v1Checked, secondChecked;
    };
    const Case cases[] = {
        {{{"a.m4a", "MP4"}, {"b.ape", "APE"}}, "Other Tags", false, true, false, true},
        {{{"a.m4a", "MP4"}, {"b.m4b", "MP4"}}, "MP4 Tags", false, true, false, true},
        {{{"a.mp3", "ID3v1, ID3v2"}, {"b.mp3", "ID3v2"}}, "ID3v2 Tags", true, true, true, true},
        {{{"a.mp3", "ID3v2"}, {"b.ogg", "OGG"}}, "Other Tags", true, true, false, true},
        {{{"a.wav", "ID3v1"}, {"b.wav", "ID3v1"}}, "ID3v2 Tags", true, false, true, false},
        {{{"a.wav", "ID3v1"}, {"b.mp3", "ID3v1"}}, "ID3v2 Tags", true, true, true, false},
        {{{"a.flac", "No Tags"}, {"b.fla", "FLAC"}}, "FLAC Tags", false, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EditorGrids g(c.rows);
        const EditorPanelState s = ComputeEditorPanels(g.v1, g.main, 1, int(c.rows.size()), T, true);
        EXPECT_EQ(*s.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(*s.v1BoxEnabled, c.v1Box);
        EXPECT_EQ(*s.secondBoxEnabled, c.secondBox);
        EXPECT_EQ(*s.v1Checked, c.v1Checked);
        EXPECT_EQ(*s.secondChecked, c.secondChecked);
    }
}

TEST(EditorPanels, SeveralRowsShowNoChanges)
{
    EditorGrids g({{"a.mp3", "ID3v1, ID3v2"}, {"b.mp3", "ID3v1, ID3v2"}});
    const EditorPanelState s = ComputeEditorPanels(g.v1, g.main, 1, 2, T, true);
    EXPECT_EQ(*s.v1Fields, QStringList(6, T));
    EXPECT_EQ(*s.v2Fields, QStringList(12, T));
    EXPECT_EQ(*s.lyrics, T);
    EXPECT_EQ(*s.pictureComment, T);
    EXPECT_TRUE(*s.v1Enabled && *s.v2Enabled && *s.lyricsEnabled && *s.picturesEnabled);
    EXPECT_TRUE(*s.pictureCommands && *s.lyricsCommands);

    // Ogg files alone: the ID3v1 fields are emptied and disabled, no pictures.
    EditorGrids o({{"a.ogg", "OGG"}, {"b.spx", "OGG"}});
    const EditorPanelState so = ComputeEditorPanels(o.v1, o.main, 1, 2, T, true);
    EXPECT_EQ(*so.v1Fields, QStringList(6, QString()));
    EXPECT_FALSE(*so.v1Enabled);
    EXPECT_TRUE(*so.lyricsEnabled);
    EXPECT_FALSE(*so.picturesEnabled);
    EXPECT_FALSE(*so.pictureCommands);
    EXPECT_TRUE(*so.lyricsCommands); // a.ogg allows lyrics
    EXPECT_EQ(so.pictures, EditorPanelState::Pictures::Clear);

    // ID3v1 tags alone take no pictures: those of a row shown before go.
    EditorGrids v1({{"a.mp3", "ID3v1"}, {"b.mp3", "ID3v1"}});
    const EditorPanelState s1 = ComputeEditorPanels(v1.v1, v1.main, 1, 2, T, true);
    EXPECT_FALSE(*s1.picturesEnabled);
    EXPECT_EQ(s1.pictures, EditorPanelState::Pictures::Clear);

    // Wave files with an ID3v2 chunk take lyrics and pictures as other ID3v2 files do.
    EditorGrids w({{"a.wav", "ID3v2"}, {"b.wav", "ID3v1, ID3v2"}});
    const EditorPanelState sw = ComputeEditorPanels(w.v1, w.main, 1, 2, T, true);
    EXPECT_TRUE(*sw.lyricsEnabled && *sw.picturesEnabled);
    EXPECT_TRUE(*sw.pictureCommands && *sw.lyricsCommands);
    EditorGrids w1({{"a.wav", "ID3v1"}, {"b.wav", "No Tags"}});
    const EditorPanelState sw1 = ComputeEditorPanels(w1.v1, w1.main, 1, 2, T, true);
    EXPECT_FALSE(*sw1.pictureCommands || *sw1.lyricsCommands);

    // Files without tags only: everything disabled and empty.
    EditorGrids n({{"a.mp3", "No Tags"}, {"b.wav", "No Tags"}});
    const EditorPanelState sn = ComputeEditorPanels(n.v1, n.main, 1, 2, T, true);
    EXPECT_FALSE(*sn.v1Enabled || *sn.v2Enabled || *sn.lyricsEnabled || *sn.picturesEnabled);
    EXPECT_EQ(*sn.v2Fields, QStringList(12, QString()));
}

// A panel field writes into one row whatever its kind, into several rows only where the kind
// carries the field, and the no-changes text writes nothing.
TEST(EditorPanels, PanelWrites)
{
    EditorGrids g({{"a.mp3", "ID3v1"}, {"b.ogg", "OGG"}, {"c.mp3", "ID3v2"}, {"d.mp3", "No Tags"}});
    // One row: written whatever the kind.
    EXPECT_EQ(WritePanelField(g.v1, g.main, 2, 2, 0, "X", FieldTarget::V1Edit, T), 1);
    EXPECT_EQ(g.v1.cell(0, 2), "X");
    // The genre box of ID3v1 takes only ID3v1 rows, also for one row.
    EXPECT_EQ(WritePanelField(g.v1, g.main, 2, 2, 5, "Rock", FieldTarget::V1Genre, T), 0);
    EXPECT_EQ(g.v1.cell(5, 2), "v1-5-2");
    // Several rows.
    EXPECT_EQ(WritePanelField(g.v1, g.main, 1, 4, 1, "T1", FieldTarget::V1Edit, T), 1);
    EXPECT_EQ(g.v1.cell(1, 1), "T1");
    EXPECT_EQ(g.v1.cell(1, 3), "v1-1-3");
    EXPECT_EQ(WritePanelField(g.main, g.main, 1, 4, 1, "T2", FieldTarget::V2Edit, T), 2);
    EXPECT_EQ(g.main.cell(1, 1), "m-1-1");
    EXPECT_EQ(g.main.cell(1, 2), "T2");
    EXPECT_EQ(g.main.cell(1, 3), "T2");
    EXPECT_EQ(g.main.cell(1, 4), "m-1-4");
    // The no-changes text writes nothing.
    EXPECT_EQ(WritePanelField(g.main, g.main, 1, 4, 2, T, FieldTarget::V2Edit, T), 0);
    EXPECT_EQ(WritePanelField(g.main, g.main, 4, 4, 2, T, FieldTarget::V2Edit, T), 0);
    EXPECT_EQ(g.main.cell(2, 4), "m-2-4");
}

TEST(EditorPanels, InPlaceCheck)
{
    const QStringList genres = {"", "Blues", "Rock", "Rock & Roll"};
    struct Case {
        int col;
        const char *in, *out;
        int key;
    };
    const Case cases[] = {
        {5, "Rock", "Rock", 0},   {5, "rock", "Rock", 0},
        {5, "Rocky", "", 53},     {5, "", "", 0},
        {4, "12345", "123", 0},   {4, "7", "7", 0},
        {4, "x1", "", 54},        {3, "20245", "2024", 0},
        {3, "", "", 0},           {0, "0123456789012345678901234567890123", "012345678901234567890123456789", 0},
        {6, "short", "short", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        const V1CellCheck r = CheckV1Cell(c.col, QString::fromLatin1(c.in), genres);
        EXPECT_EQ(r.text, QString::fromLatin1(c.out));
        EXPECT_EQ(r.messageKey, c.key);
    }
    // Either spelling of a genre that has two is taken, in the spelling of the editor's list.
    const QStringList list = EditorV1GenreList();
    const Case spellings[] = {
        {5, "Psychadelic", "Psychedelic", 0},
        {5, "psychedelic", "Psychedelic", 0},
        {5, "Britpop", "BritPop", 0},
        {5, "BRITPOP", "BritPop", 0},
    };
    for (const Case &c : spellings) {
        SCOPED_TRACE(c.in);
        const V1CellCheck r = CheckV1Cell(c.col, QString::fromLatin1(c.in), list);
        EXPECT_EQ(r.text, QString::fromLatin1(c.out));
        EXPECT_EQ(r.messageKey, c.key);
    }
}

TEST(EditorPanels, StatusTexts)
{
    const QString format = QStringLiteral("%d of %d Items selected");
    EditorGrids empty({});
    EXPECT_EQ(EditorStatusTexts(empty.main, empty.main, 0, 1, 1, format),
              QStringList({"0 of 0 Items selected", "", ""}));
    EditorGrids g({{"a.mp3", "ID3v2"}, {"b.mp3", "ID3v2"}, {"c.mp3", "ID3v2"}});
    EXPECT_EQ(EditorStatusTexts(g.v1, g.main, 1, 2, 3, format),
              QStringList({"2 of 3 Items selected", "v1-1-2", "/music/b.mp3"}));
}

TEST(EditorPanels, UrlToOpen)
{
    const std::pair<const char *, const char *> cases[] = {
        {"example.com", "http://www.example.com"},
        {"www.example.com/x", "http://www.example.com/x"},
        {"https://example.com", "https://example.com"},
        {"http://www.example.com", "http://www.example.com"},
        {"ftp://example.com", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
        {"<No changes>", ""},
    };
    for (const auto &[in, out] : cases) {
        const QUrl url = EditorUrlToOpen(QString::fromLatin1(in), T);
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), QString::fromLatin1(out)) << in;
    }
}

// Which panel field shows the text typed into a cell editor, by grid, kind and column.
TEST(EditorPanels, MirroredPanelColumnTable)
{
    struct Case {
        bool v1;
        const char *kind;
        int col, field;
    } cases[] = {
        {true, "ID3v1", 0, 0},           {true, "ID3v1, ID3v2", 5, 5},    {true, "ID3v1", 6, 6},
        {true, "ID3v1", 7, -1},          {true, "ID3v2", 0, -1},          {true, "APE", 1, -1},
        {false, "ID3v1, ID3v2", 0, 0},   {false, "ID3v1, ID3v2", 12, 12}, {false, "ID3v1, ID3v2", 13, -1},
        {false, "ID3v1, ID3v2", 14, -1}, {false, "ID3v2", 11, 11},        {false, "ID3v2", 12, -1},
        {false, "ID3v1", 0, -1},         {false, "OGG", 0, -1},           {false, "", 0, -1},
        {false, "ID3v2", -1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MirroredPanelColumn(c.v1, QString::fromLatin1(c.kind), c.col), c.field)
            << c.v1 << " " << c.kind << " " << c.col;
}
