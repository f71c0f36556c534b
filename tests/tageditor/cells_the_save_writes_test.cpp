// Tag cells that a save of their row would not write: the ID3v1 grid of rows of the other kinds
// (a WavPack or Musepack file read from its APE tag shows there the ID3v1 tag it carries beside
// it), the main grid of "ID3v1" rows and of rows without tags. They take no typing and no cell
// command and are drawn greyed; a save of a row holding another value there than its file shows is
// refused with the reason and leaves the file byte for byte as it was.

#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "editor_test_grids.h"
#include "platform/grid_appearance.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "tageditor/editor_cell_delegate.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_save_job.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The APE tag's items replaced by three fields, as a tagger writes them, then an ID3v1 tag of other
// values after it.
const char *const kApeAndId3v1 = R"(import sys
from mutagen.apev2 import APEv2, APENoHeaderError
p = sys.argv[1]
try:
    a = APEv2(p)
except APENoHeaderError:
    a = APEv2()
a.clear()
a['Title'] = 'Ape Title'
a['Artist'] = 'Ape Artist'
a['Album'] = 'Ape Album'
a.save(p)
def field(text, n):
    return text.encode('latin-1').ljust(n, b'\0')
with open(p, 'ab') as f:
    f.write(b'TAG' + field('V1 Title', 30) + field('V1 Artist', 30) + field('', 30) + b'1998'
            + field('V1 comment', 28) + b'\0\x05\x11')
)";

class CellsTheSaveWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::mutagenAvailable())
            GTEST_SKIP() << "python3-mutagen is not installed";
        ASSERT_TRUE(dir.isValid());
    }
    QString fixture(const char *name, const QString &as = QString())
    {
        return testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name), dir, as);
    }
    // A WavPack (plain.wv) or Musepack (tagged.mpc) file with an APE tag and an ID3v1 tag.
    QString apeAndId3v1(const char *name, const QString &as)
    {
        const QString path = fixture(name, as);
        testsupport::runPython(QString::fromLatin1(kApeAndId3v1), {path});
        return path;
    }
    // The window holding an "APE" WavPack row with an ID3v1 tag beside it, an "ID3v1" row and a
    // "No Tags" row, shown.
    void loadThreeKinds(TfrmTagEdit &w)
    {
        const QString ape = apeAndId3v1("plain.wv", "ape.wv");
        RunFillTagEditor(JobRunner::instance(), w, PlainEntries({ape, fixture("id3v1.mp3"), fixture("plain.mp3")}), {});
        ASSERT_EQ(w.mainGrid().cell(EditCol::TagsVersion, 1), "APE");
        ASSERT_EQ(w.mainGrid().cell(EditCol::TagsVersion, 2), "ID3v1");
        ASSERT_EQ(w.mainGrid().cell(EditCol::TagsVersion, 3), "No Tags");
        w.show();
    }
    QTemporaryDir dir;
};

// Tag cells of those three rows, and whether a save of their row writes them.
const struct TagCell {
    bool v1Grid;
    int col, row;
    bool takes;
    std::string name() const
    {
        return QStringLiteral("%1 %2 %3").arg(v1Grid ? "v1" : "main").arg(col).arg(row).toStdString();
    }
} kCells[] = {
    {true, V1Col::Title, 1, false},     {true, V1Col::Comment, 1, false},   {true, V1Col::Title, 2, true},
    {true, V1Col::Title, 3, false},     {false, EditCol::Title, 1, true},   {false, EditCol::Lyrics, 1, true},
    {false, EditCol::Artist, 2, false}, {false, EditCol::Lyrics, 2, false}, {false, EditCol::Title, 3, false},
};

TagWriteResult saveRow(BareEditorTarget &t)
{
    const EditorSaveResult r = RunSaveTagEditor(JobRunner::instance(), TagLayerWriters(), t.a, t.b, 1, 1,
                                                {true, true, false});
    return r.completed() ? TagWriteResult::success() : TagWriteResult::failure(r.failures.join(u'\n'));
}

} // namespace

// The editor shows the ID3v1 tag beside the APE tag it reads; the catalog still reads the APE tag.
// A save of the row writes its main grid into the APE tag and keeps that ID3v1 tag as it was.
TEST_F(CellsTheSaveWrites, ApeRowsShowTheId3v1TagBesideIt)
{
    QStringList before, after;
    for (const char *name : {"plain.wv", "tagged.mpc"}) {
        SCOPED_TRACE(name);
        const QString path = apeAndId3v1(name, QString());
        BareEditorTarget t;
        RunFillTagEditor(JobRunner::instance(), t, PlainEntries({path}), {});
        EXPECT_EQ(t.b.cell(EditCol::TagsVersion, 1), "APE");
        EXPECT_EQ(t.b.cell(EditCol::Title, 1), "Ape Title");
        EXPECT_EQ(t.b.cell(EditCol::Artist, 1), "Ape Artist");
        EXPECT_EQ(t.a.cell(V1Col::Artist, 1), "V1 Artist");
        EXPECT_EQ(t.a.cell(V1Col::Title, 1), "V1 Title");
        EXPECT_EQ(t.a.cell(V1Col::Comment, 1), "V1 comment");
        EXPECT_EQ(t.a.cell(V1Col::Album, 1), "");
        EXPECT_EQ(t.a.cell(V1Col::Year, 1), "1998");
        EXPECT_EQ(t.a.cell(V1Col::Track, 1), "5");
        EXPECT_EQ(t.a.cell(V1Col::Genre, 1), "Rock");
        ReadTagsByExtension(path);
        EXPECT_EQ(CurrentTags.Title, "Ape Title");
        EXPECT_EQ(CurrentTags.Comment, "");
        before << dir.filePath(QStringLiteral("before-") + QLatin1String(name));
        ASSERT_TRUE(testsupport::writeAll(before.last(), testsupport::readAll(path)));
        after << path;
        t.b.setCell(EditCol::Title, 1, "New Title");
        const TagWriteResult r = saveRow(t);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
    }
    const auto dumps = testsupport::mutagenTagDump(before + after);
    for (int i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after.at(i).toStdString());
        QMap<QString, QStringList> was = dumps.value(before.at(i)), now = dumps.value(after.at(i));
        EXPECT_EQ(now.value("v1:title"), QStringList {"V1 Title"});
        EXPECT_EQ(now.value("v1:comment"), QStringList {"V1 comment"});
        EXPECT_TRUE(now.value("TITLE").join(u' ').contains("New Title"));
        was.remove("TITLE");
        now.remove("TITLE");
        EXPECT_EQ(was, now);
    }
}

// A value in a cell the row's save does not write: the save says so and writes nothing.
TEST_F(CellsTheSaveWrites, SaveRefusesARowWhoseValueItWouldDrop)
{
    const struct {
        const char *name;
        const char *fixture;
        bool ape; // given an APE and an ID3v1 tag first
        const char *kind;
        bool v1Grid; // the value is in the ID3v1 grid, else in the main grid
        int col;
        const char *field; // named in the reason
    } cases[] = {
        {"wavpack-ape-row-id3v1-title", "plain.wv", true, "APE", true, V1Col::Title, "ID3v1 field Title"},
        {"musepack-ape-row-id3v1-comment", "tagged.mpc", true, "APE", true, V1Col::Comment, "ID3v1 field Comment"},
        {"wavpack-ape-row-id3v1-album", "plain.wv", true, "APE", true, V1Col::Album, "ID3v1 field Album"},
        {"ogg-row-id3v1-artist", "tagged.ogg", false, "OGG", true, V1Col::Artist, "ID3v1 field Artist"},
        {"id3v1-row-artist", "id3v1.mp3", false, "ID3v1", false, EditCol::Artist, "field Artist"},
        {"id3v1-row-composer", "id3v1.mp3", false, "ID3v1", false, EditCol::Composer, "field Composer"},
        {"no-tags-row-title", "plain.mp3", false, "No Tags", false, EditCol::Title, "field Title"},
        {"no-tags-row-id3v1-year", "plain.mp3", false, "No Tags", true, V1Col::Year, "ID3v1 field Year"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString as = QLatin1String(c.name) + QStringLiteral(".") + QFileInfo(c.fixture).suffix();
        const QString path = c.ape ? apeAndId3v1(c.fixture, as) : fixture(c.fixture, as);
        const QByteArray before = testsupport::readAll(path);
        BareEditorTarget t;
        RunFillTagEditor(JobRunner::instance(), t, PlainEntries({path}), {});
        ASSERT_EQ(t.b.cell(EditCol::TagsVersion, 1), c.kind);
        (c.v1Grid ? t.a : t.b).setCell(c.col, 1, "1999");
        const TagWriteResult r = saveRow(t);
        EXPECT_FALSE(r.ok) << "a dropped value reported as saved";
        EXPECT_TRUE(r.error.contains(QLatin1String(c.field))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String("nothing was written"))) << r.error.toStdString();
        EXPECT_EQ(testsupport::readAll(path), before) << "a refused save changed the file";
    }
}

// In the window: such cells open no editor and are drawn disabled; the cell commands pass them by.
TEST_F(CellsTheSaveWrites, CellsTheSaveDoesNotWriteTakeNoTyping)
{
    TfrmTagEdit w;
    frmTagEdit = &w;
    ASSERT_NO_FATAL_FAILURE(loadThreeKinds(w));
    for (const TagCell &c : kCells) {
        SCOPED_TRACE(c.name());
        w.AdvTabSet->setCurrentIndex(c.v1Grid ? 0 : 1);
        StringGridView *view = c.v1Grid ? w.sgid3v1 : w.sg;
        view->setCurrentGridCell(c.col, c.row);
        const QModelIndex index = view->currentIndex();
        auto *delegate = qobject_cast<EditorCellDelegate *>(view->itemDelegate());
        ASSERT_TRUE(delegate);
        QStyleOptionViewItem option;
        option.state = QStyle::State_Enabled;
        delegate->initStyleOption(&option, index);
        EXPECT_EQ(bool(option.state & QStyle::State_Enabled), c.takes) << "greyed";
        view->edit(index);
        EXPECT_EQ(view->isEditing(), c.takes);
        if (QWidget *editor = view->indexWidget(index))
            QTest::keyClick(editor, Qt::Key_Escape);
    }
    // Clear Selected over all three rows of the ID3v1 grid empties the ID3v1 row alone.
    w.AdvTabSet->setCurrentIndex(0);
    w.sgid3v1->selectRect(QRect(QPoint(V1Col::Artist, 1), QPoint(V1Col::Comment, 3)));
    w.mClearSgClick();
    EXPECT_EQ(w.v1Grid().cell(V1Col::Title, 1), "V1 Title");
    EXPECT_EQ(w.v1Grid().cell(V1Col::Title, 2), "");
    // And of the main grid the APE row alone.
    w.AdvTabSet->setCurrentIndex(1);
    w.mainGrid().setCell(EditCol::Artist, 2, "Kept");
    w.sg->selectRect(QRect(QPoint(EditCol::Artist, 1), QPoint(EditCol::Title, 3)));
    w.mClearSgClick();
    EXPECT_EQ(w.mainGrid().cell(EditCol::Title, 1), "");
    EXPECT_EQ(w.mainGrid().cell(EditCol::Artist, 2), "Kept");
    frmTagEdit = nullptr;
}

int colourDistance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The colour a cell's text is drawn in: of the pixels inside the cell's grid lines in the grab of
// the view, the one farthest from the cell's background (its top left pixel there).
QColor inkOf(const QImage &image, const QRect &cellWithLines)
{
    const QRect cell = cellWithLines.adjusted(2, 2, -2, -2);
    const QColor background = image.pixelColor(cell.topLeft());
    QColor ink = background;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (const QColor c = image.pixelColor(x, y);
                colourDistance(c, background) > colourDistance(ink, background))
                ink = c;
    return ink;
}

// Greyed cells are drawn in the text colour of the disabled panel fields, the others in the
// grid's own, whatever text colour the grid's appearance gives. On the selected row, and as the
// current cell, the others are drawn in the selection's text colour and greyed cells in that colour
// halfway to the selection's colour: apart from them there too. A grid that draws no selection
// draws its selected row as any other.
TEST_F(CellsTheSaveWrites, CellsTheSaveDoesNotWriteAreDrawnGreyed)
{
    TfrmTagEdit w;
    frmTagEdit = &w;
    ASSERT_NO_FATAL_FAILURE(loadThreeKinds(w));
    w.resize(900, 600);
    const QColor greyed = w.edArtist1->palette().color(QPalette::Disabled, QPalette::Text);
    const QColor selection(0xB6, 0xCA, 0xEA);
    enum Place { Elsewhere, RowSelected, CurrentCell };
    const char *const placeNames[] = {"neither selected nor current", "on the selected row", "as the current cell"};
    for (const bool showSelection : {true, false})
        for (const QColor text : {QColor(Qt::black), QColor(0x80, 0x00, 0x40)})
            for (const Place place : {Elsewhere, RowSelected, CurrentCell}) {
                ASSERT_NE(text, greyed);
                const bool selected = place != Elsewhere && showSelection;
                const QColor greyedSelected((text.red() + selection.red()) / 2, (text.green() + selection.green()) / 2,
                                            (text.blue() + selection.blue()) / 2);
                ASSERT_GT(colourDistance(greyedSelected, text), 100);
                for (const TagCell &c : kCells) {
                    SCOPED_TRACE(c.name() + " in " + text.name().toStdString() + " " + placeNames[place]
                                 + (showSelection ? "" : ", no selection drawn"));
                    w.AdvTabSet->setCurrentIndex(c.v1Grid ? 0 : 1);
                    StringGridView *view = c.v1Grid ? w.sgid3v1 : w.sg;
                    GridAppearance::of(view->grid())->change([&](GridAppearanceValues &v) {
                        v.fontColor = text;
                        v.selectionTextColor = text;
                        v.selectionColor = v.selectionColorTo = selection;
                        v.showSelection = showSelection;
                        v.activeRowShow = false;
                    });
                    const int fileName = c.v1Grid ? V1Col::FileName : EditCol::FileName;
                    if (place == CurrentCell) {
                        view->setCurrentGridCell(c.col, c.row);
                    } else {
                        view->setCurrentGridCell(fileName, place == RowSelected ? c.row : c.row == 3 ? 1 : 3);
                        // The whole row selected, from its first cell to its file path.
                        if (place == RowSelected)
                            view->selectRect(QRect(QPoint(0, c.row), QPoint(fileName + 1, c.row)));
                    }
                    view->grid()->setCell(c.col, c.row, QStringLiteral("IIII HHHH"));
                    const QModelIndex index = view->gridModel()->index(view->gridModel()->modelRow(c.row),
                                                                       view->gridModel()->modelColumn(c.col));
                    ASSERT_EQ(view->selectionModel()->isSelected(index), place != Elsewhere);
                    view->scrollTo(index);
                    const QImage image = view->viewport()->grab().toImage();
                    const QRect rect = view->visualRect(index) & image.rect();
                    ASSERT_GT(rect.width(), 20);
                    // The strokes' inner pixels: antialiasing may blend them with the background by
                    // a step.
                    const QColor ink = inkOf(image, rect);
                    const QColor expected = c.takes ? text : selected ? greyedSelected : greyed;
                    EXPECT_LE(colourDistance(ink, expected), 12)
                        << ink.name().toStdString() << " drawn, " << expected.name().toStdString() << " expected";
                }
            }
    frmTagEdit = nullptr;
}

// The cell commands on plain grids: case, paste and the copy between the versions.
TEST(CellsTheSaveWritesCommands, CommandsChangeOnlyCellsTheSaveWrites)
{
    EditorGrids g(EditorRows {{"a.wv", "APE"}, {"b.mp3", "ID3v1"}, {"c.mp3", "No Tags"}, {"d.mp3", "ID3v1, ID3v2"}});
    const auto upper = [](const QString &t) { return t.toUpper(); };
    ChangeTagCells(g.v1, true, QRect(QPoint(0, 1), QPoint(6, 4)), upper);
    EXPECT_EQ(g.v1.cell(0, 1), "v1-0-1");
    EXPECT_EQ(g.v1.cell(0, 2), "V1-0-2");
    EXPECT_EQ(g.v1.cell(0, 3), "v1-0-3");
    EXPECT_EQ(g.v1.cell(0, 4), "V1-0-4");
    ChangeTagCells(g.main, false, QRect(QPoint(0, 1), QPoint(14, 4)), upper);
    EXPECT_EQ(g.main.cell(0, 1), "M-0-1");
    EXPECT_EQ(g.main.cell(12, 1), "M-12-1");
    EXPECT_EQ(g.main.cell(0, 2), "m-0-2");
    EXPECT_EQ(g.main.cell(12, 2), "m-12-2");
    EXPECT_EQ(g.main.cell(0, 3), "m-0-3");
    EXPECT_EQ(g.main.cell(0, 4), "M-0-4");
    PasteCells(g.main, false, EditCol::Composer, 1, "p1\np2\np3\np4");
    EXPECT_EQ(g.main.cell(EditCol::Composer, 1), "p1");
    EXPECT_EQ(g.main.cell(EditCol::Composer, 2), "m-7-2");
    EXPECT_EQ(g.main.cell(EditCol::Composer, 3), "m-7-3");
    // The picture comments belong to ID3v2 rows only.
    PasteCells(g.main, false, EditCol::ImageComment, 1, "c1\nc2\nc3\nc4");
    EXPECT_EQ(g.main.cell(EditCol::ImageComment, 1), "");
    EXPECT_EQ(g.main.cell(EditCol::ImageComment, 4), "c4");
    // "ID3v1 <= ID3v2" into the rows that keep ID3v1 values; "ID3v1 => ID3v2" into the rows with a
    // second tag.
    CopyBetweenTagVersions(g.v1, g.main, 1, 4, false, false);
    EXPECT_EQ(g.v1.cell(V1Col::Title, 1), "v1-1-1");
    EXPECT_EQ(g.v1.cell(V1Col::Title, 2), "m-1-2");
    EXPECT_EQ(g.v1.cell(V1Col::Title, 3), "v1-1-3");
    CopyBetweenTagVersions(g.v1, g.main, 1, 4, true, false);
    EXPECT_EQ(g.main.cell(EditCol::Album, 1), "v1-2-1");
    EXPECT_EQ(g.main.cell(EditCol::Album, 2), "m-2-2");
    EXPECT_EQ(g.main.cell(EditCol::Album, 3), "m-2-3");
}
