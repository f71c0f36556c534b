/*
 * Puts the translated column header texts into the grids, check boxes and chooser list that show
 * them. ColumnHeaderTexts builds one list in the order of ColumnHeaderKeys, and the rest picks
 * from it by position. RegisterColumnHeaderBlocks registers two steps: the first builds the list
 * and fills the main window's grids, the second takes the list over, clears it and fills the
 * chooser and the tool windows. The list passes between them in RunHeaderTexts.
 */
#include "language/column_header_texts.h"

#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_table.h"
#include "platform/program_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QWidget>

namespace {

const QString HeadersSection = QStringLiteral("ColumnsHeaders");

// Entry indexes of the list that the tool windows use beyond the catalog columns.
enum : int {
    // Positions in ColumnHeaderKeys, not key numbers: HArtist is 0 while its key is 1. Reordering
    // that list without these constants would compile and show wrong headers.
    HArtist = 0,
    HTitle = 1,
    HAlbum = 2,
    HYear = 3,
    HTrack = 4,
    HGenre = 5,
    HComment = 6,
    HComposer = 7,
    HOriginal = 8,
    HCopyright = 9,
    HURL = 10,
    HEncoded = 11,
    HLyrics = 12,
    HImage = 13,
    HImageComment = 14,
    // From here on position and key drift apart: entry 15 has key 26, and HBitrate, entry 17, has
    // key 16. Entry 16, Rating, has no constant, as no tool window here names it.
    HUserField = 15,
    HBitrate = 17,
    HFrequency = 18,
    HDuration = 19,
    HFileName = 20,
    HFilePath = 21,
    HFileSize = 22,
    HTagsVersion = 23,
    HNewName = 24,
    HOldName = 25,
    HStatus = 26,
    HFoundAt = 27,
};

// Covers only the fixed texts of the chooser; its column names come from ApplyColumnChooserItems.
constexpr LangRow ChooserRows[] = {
    LangKey("frmColumns", LangProp::Caption, "Columns", 1, "Column editor"),
    LangCopy("lblCaption", LangProp::Caption, "frmColumns"),
    LangKey("lblCaptionExt", LangProp::Caption, "Columns", 2, "Select the desired columns"),
    LangKey("btnOK", LangProp::Caption, "Columns", 3, "OK"),
    LangKey("btnClose", LangProp::Caption, "Columns", 4, "Cancel"),
};

// The list a run builds in its first column block and spreads in its last one.
QStringList RunHeaderTexts;

// The component that carries the name is the view; this goes on to the grid behind it. Null when
// there is no such view, which setHeaderCell accepts, so callers need no check.
StringGrid *gridOf(QWidget *window, const char *name)
{
    auto *view = FindWindowComponent<StringGridView>(window, QString::fromLatin1(name));
    return view ? view->grid() : nullptr;
}

// One header cell. The cells are written one by one, not in a batch: a batch ends in a change of
// the grid's whole layout, which drops the selection and the current cell of its view, and a
// language switch keeps them.
void setHeaderCell(StringGrid *grid, int col, const QString &text)
{
    if (grid && grid->cell(col, 0) != text)
        grid->setCell(col, 0, text);
}

// Writes header cell c of grid to headers[index] for each (cell, index) pair.
void setHeaders(StringGrid *grid, const QStringList &headers, std::initializer_list<std::pair<int, int>> cells)
{
    // value() gives an empty text for an index beyond the list, so a short list blanks a header
    // instead of reading out of range.
    for (const auto &[cell, index] : cells)
        setHeaderCell(grid, cell, headers.value(index));
}

// Header cells firstCell.. get the count entries from firstIndex on.
void setHeaderRun(StringGrid *grid, const QStringList &headers, int firstCell, int firstIndex, int count)
{
    // For example, firstCell 2, firstIndex 0 and count 7 write entries 0 to 6 into cells 2 to 8.
    for (int i = 0; i < count; ++i)
        setHeaderCell(grid, firstCell + i, headers.value(firstIndex + i));
}

// A box that is not found is skipped silently, so one renamed in its window simply keeps its old
// text.
void setBoxes(QWidget *window, const QStringList &headers, std::initializer_list<std::pair<const char *, int>> boxes)
{
    if (!window)
        return;
    for (const auto &[name, index] : boxes)
        if (auto *box = FindWindowComponent<QAbstractButton>(window, QString::fromLatin1(name)))
            box->setText(headers.value(index));
}

} // namespace

QStringList ColumnHeaderTexts()
{
    QStringList texts;
    texts.reserve(ColumnHeaderCount);
    for (const ColumnHeaderKey &k : ColumnHeaderKeys())
        texts << Lang(HeadersSection, k.key, QString::fromLatin1(k.englishDefault));
    return texts;
}

void ApplyCatalogColumnHeaders(QWidget *mainWindow, const QStringList &headers)
{
    if (!mainWindow)
        return;
    StringGrid *sg = gridOf(mainWindow, "sg");
    // sgtmp is looked up as a grid itself, while sg is a view whose grid gridOf fetches.
    auto *sgtmp = FindWindowComponent<StringGrid>(mainWindow, QStringLiteral("sgtmp"));
    // HFileSize is 22, so the run covers the 23 cells 0 to 22 and leaves the later ones alone.
    for (StringGrid *g : {sg, sgtmp})
        setHeaderRun(g, headers, 0, 0, HFileSize + 1);
}

std::span<const LangRow> ColumnChooserRows()
{
    return ChooserRows;
}

void ApplyColumnChooserTexts(QWidget *chooser)
{
    ApplyLanguageTable(chooser, ChooserRows);
}

// List row i takes entry i, so the rows must stand in the order of the header list. Rows beyond
// the end of headers keep their text.
void ApplyColumnChooserItems(QWidget *chooser, const QStringList &headers)
{
    auto *clb = chooser ? chooser->findChild<QListWidget *>(QStringLiteral("clb")) : nullptr;
    if (!clb)
        return;
    // Item texts only: the check marks and the selected item stay.
    for (int i = 0; i < clb->count() && i < headers.size(); ++i)
        clb->item(i)->setText(headers[i]);
}

// Fills the tool windows that FindProgramWindow returns and skips the others. Each grid has its
// own column order: runs cover the stretches that follow the header list, pairs the rest, so
// moving a column in one of these grids means changing its cell number here.
void SpreadColumnHeaders(const QStringList &h)
{
    if (QWidget *w = FindProgramWindow(QStringLiteral("frmTagEdit"))) {
        StringGrid *sg = gridOf(w, "sg");
        // HImageComment is 14, so 15 cells are written. An index plus one serves as the count only
        // because the run starts at entry 0.
        setHeaderRun(sg, h, 0, HArtist, HImageComment + 1);
        setHeaders(sg, h, {{15, HTagsVersion}, {16, HFileName}, {17, HFilePath}});
        setHeaders(gridOf(w, "sgid3v1"), h,
                   {{0, HArtist},
                    {1, HTitle},
                    {2, HAlbum},
                    {3, HYear},
                    {4, HTrack},
                    {5, HGenre},
                    {6, HComment},
                    {7, HTagsVersion},
                    {8, HFileName},
                    {9, HFilePath}});
    }
    if (QWidget *w = FindProgramWindow(QStringLiteral("frmTagFName"))) {
        StringGrid *tags = gridOf(w, "sgTmp");
        // Twelve entries fill cells 0 to 11; the pairs go on at 12.
        setHeaderRun(tags, h, 0, HArtist, HEncoded + 1);
        setHeaders(tags, h, {{12, HDuration}, {13, HFileSize}, {14, HBitrate}, {15, HFrequency}});
        setHeaders(gridOf(w, "sg"), h, {{0, HFilePath}, {1, HNewName}, {2, HOldName}, {3, HStatus}});
    }
    if (QWidget *w = FindProgramWindow(QStringLiteral("frmFNameTag"))) {
        StringGrid *sg1 = gridOf(w, "sg1");
        setHeaders(sg1, h, {{0, HFilePath}, {1, HFileName}});
        setHeaderRun(sg1, h, 2, HArtist, HComment + 1);
        StringGrid *sg2 = gridOf(w, "sg2");
        setHeaders(sg2, h, {{0, HFileName}});
        // The same twelve entries one cell further right, 1 to 12, since the file name takes cell
        // 0.
        setHeaderRun(sg2, h, 1, HArtist, HEncoded + 1);
    }
    if (QWidget *w = FindProgramWindow(QStringLiteral("frmDupFinder"))) {
        setBoxes(w, h,
                 {{"cbArtist", HArtist},
                  {"cbTitle", HTitle},
                  {"cbAlbum", HAlbum},
                  {"cbYear", HYear},
                  {"cbGenre", HGenre},
                  {"cbBitrate", HBitrate},
                  {"cbFreq", HFrequency},
                  {"cbDuration", HDuration},
                  {"cbFileName", HFileName},
                  {"cbFileSize", HFileSize}});
        StringGrid *sg = gridOf(w, "sg");
        setHeaders(sg, h, {{0, HFilePath}, {1, HFileName}});
        // Artist to Genre are six entries and fill cells 2 to 7.
        setHeaderRun(sg, h, 2, HArtist, HGenre + 1);
        setHeaders(sg, h, {{8, HBitrate}, {9, HFrequency}, {10, HDuration}, {11, HFileSize}});
    }
    if (QWidget *w = FindProgramWindow(QStringLiteral("frmFind"))) {
        // Box names do not always match the entries: cbSongText shows the Lyrics header and
        // cbSongName the Title header.
        setBoxes(w, h,
                 {{"cbFileName", HFileName},
                  {"cbArtist", HArtist},
                  {"cbSongName", HTitle},
                  {"cbAlbum", HAlbum},
                  {"cbComment", HComment},
                  {"cbSongText", HLyrics},
                  {"cbComposer", HComposer},
                  {"cbURL", HURL},
                  {"cbOrigArtist", HOriginal},
                  {"cbCopyright", HCopyright},
                  {"cbCoded", HEncoded},
                  {"cbPicComment", HImageComment},
                  {"cbUserField", HUserField},
                  {"cbImage", HImage}});
        StringGrid *sg = gridOf(w, "sg");
        setHeaderRun(sg, h, 0, HArtist, HGenre + 1);
        const QString join = Lang(QStringLiteral("Strings"), FindHeaderJoinKey,
                                  QString::fromLatin1(FindHeaderJoinDefault));
        setHeaderCell(sg, 6, h.value(HFoundAt));
        // One column with a header made of two, the path and name headers around a translated
        // joining word.
        setHeaderCell(sg, 7, h.value(HFilePath) + QLatin1Char(' ') + join + QLatin1Char(' ') + h.value(HFileName));
    }
}

void RegisterColumnHeaderBlocks(QWidget *owner)
{
    // Has to run before the spreading block for the two to share one lookup of the texts.
    RegisterLanguageBlock(LanguageSlot::ColumnHeaders, owner, QStringLiteral("catalog headers"), [] {
        RunHeaderTexts = ColumnHeaderTexts();
        ApplyCatalogColumnHeaders(FindProgramWindow(QStringLiteral("frmMain")), RunHeaderTexts);
    });
    RegisterLanguageBlock(LanguageSlot::ColumnHeadersSpread, owner, QStringLiteral("tool headers"), [owner] {
        // A block registered after a run runs alone: it builds the list itself.
        const QStringList headers = RunHeaderTexts.isEmpty() ? ColumnHeaderTexts() : RunHeaderTexts;
        // headers is a list of its own and keeps its texts. Were RunHeaderTexts left filled, a
        // later run of this block alone would spread the texts of an earlier language.
        RunHeaderTexts.clear();
        ApplyColumnChooserItems(owner, headers);
        SpreadColumnHeaders(headers);
    });
}
