#include "document/catalog_document.h"
#include "document/catalog_busy_scope.h"

#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "formats/grid_text_file.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "language/catalog_column_captions.h"
#include "document/catalog_data_folder.h"
#include "formats/catalog_file.h"
#include "document/catalog_hooks.h"
#include "document/catalog_part_of_file.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "formats/data_file_kind.h"
#include "platform/input_hold_filter.h"
#include "platform/inputless_pump.h"
#include "platform/out_of_memory.h"
#include "platform/pump_clock.h"
#include "document/recent_catalogs.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <new>

namespace {

bool s_busy = false;
bool s_jobRunning = false;
CatalogDocument *s_current = nullptr;
bool s_partOfFile = false; // the catalog is the part of a file cut short

// Keeps a second load or save from starting while one runs (the grid reader pumps events).
class BusyGuard {
public:
    explicit BusyGuard(const QString &text) : m_hold(text), m_was(s_busy) { s_busy = true; }
    ~BusyGuard() { s_busy = m_was; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    InputHold m_hold;
    bool m_was;
};

using CellsLock = CellsChangeLock;

using UpdateBracket = GridUpdateBracket;

QWidget *dialogParent()
{
    return catalogHooks().dialogParent ? catalogHooks().dialogParent() : nullptr;
}

void statusText(int panel, const QString &text)
{
    if (catalogHooks().statusText)
        catalogHooks().statusText(panel, text);
}

// Gives grid rows rows (fewer than it holds) without asking memory where there is none: the rows
// dropped go aside to be freed a few at a time, or, out of memory, are freed here at once.
void dropRowsFrom(StringGrid &grid, int rows, const std::function<void()> &between)
{
    if (grid.rowCount() <= rows)
        return;
    try {
        grid.setRowCountInSteps(rows, between);
    } catch (...) {
        grid.setRowCount(rows);
    }
}

// Frees every row of grid but one here and now, where memory has run out: no memory is asked for
// it, and what is freed stays with the process for the work that follows (a give-back to the system
// then could find the allocator without memory for its own work).
void freeRowsForWantOfMemory(StringGrid &grid)
{
    try {
        FreeRowsHere(grid.releaseRows(), FreedRowsMemory::KeptForReuse);
    } catch (...) {
        grid.setRowCount(1);
    }
}

// Renews columns 0 .. CatalogColumnCount-1 of every row of to from from, which to's rows become (the
// rating column's cell images are not copied: they are a property of the view), whole or not at
// all: false, where there is not memory enough, with to's rows as they were. The memory the copy
// takes is taken first, to's rows untouched meanwhile (rows added below them, room for each row's
// cell table); the copy itself then asks for none, taking each text over shared. The rows added
// are copied as they are made (their copy is their room: a failure gives them up alone). A piece of piece
// rows at a time, between() after each piece and within() within one while no part runs; the rows
// a shorter copy leaves go aside once it is whole. With growAside, the list of a longer to is made
// on a thread of its own (StringGrid::setRowCountInSteps) however few rows it held. Rows holding
// cells right of the catalog's columns (other than a view's row map) are copied into fresh rows that
// take the place of to's whole; their colours and images stay behind with them.
bool renewCatalogColumns(StringGrid &to, const StringGrid &from, const std::function<void()> &between, int piece,
                         const std::function<void()> &within, bool growAside = false)
{
    if (&to == &from)
        return true;
    piece = std::max(piece, 1);
    const auto goOn = [&between] {
        if (between)
            between();
        return true;
    };
    const int had = to.rowCount(), rows = from.rowCount(), kept = std::min(had, rows);
    bool plain = true, changed = false;
    // The room is made on a few threads, each of whose memory is the allocator's for that thread
    // alone: where one of them finds none left, the room made is given up and made once more, the
    // threads taking up what each gave back.
    for (int attempt = 0;; ++attempt) {
        plain = true;
        changed = false;
        try {
            if (rows > had && growAside)
                to.setRowCountInSteps(rows, between);
            else if (rows > had)
                SetRowCountInPieces(to, rows, goOn, piece);
            for (int r = 0; r < kept; r += piece) {
                if (r > 0)
                    goOn();
                plain &= to.reserveForCopyOfRows(from, CatalogColumnCount, r, std::min(kept, r + piece), within);
            }
            for (int r = kept; plain && r < rows; r += piece) {
                if (r > 0)
                    goOn();
                changed |= to.copyCellsOfRows(from, CatalogColumnCount, r, std::min(rows, r + piece), within);
            }
            break;
        } catch (...) {
            // The rows added are freed here and now, their list with them (blank but for the room made in
            // them); what they held stays with the process for the work that follows.
            try {
                FreeRowsHere(to.releaseRowsFrom(had), FreedRowsMemory::KeptForReuse);
            } catch (...) {
                to.setRowCount(had);
            }
            if (!IsOutOfMemory(std::current_exception()))
                throw;
            if (attempt > 0)
                return false;
        }
    }
    if (!plain) {
        dropRowsFrom(to, had, between);
        StringGrid apart;
        try {
            CopyCellsInPieces(apart, from, CatalogColumnCount, goOn, piece, within);
        } catch (...) {
            if (!IsOutOfMemory(std::current_exception()))
                throw;
            return false; // the rows made apart are freed here and now
        }
        to.exchangeRowsWith(apart);
        to.reportCellsChanged(QRect(0, 0, CatalogColumnCount, to.rowCount()));
        try {
            FreeRowsAside(apart.releaseRows());
        } catch (...) {
        }
        return true;
    }
    try {
        for (int r = 0; r < kept; r += piece) {
            if (r > 0)
                goOn();
            changed |= to.copyCellsOfRows(from, CatalogColumnCount, r, std::min(kept, r + piece), within);
        }
    } catch (...) {
        // Only the passes' own bookkeeping asks memory now: what is left is copied here, row by row.
        for (int r = 0; r < kept; ++r)
            to.copyRowFrom(from, r, r, CatalogColumnCount);
        changed = true;
    }
    dropRowsFrom(to, rows, between);
    if (changed)
        to.reportCellsChanged(QRect(0, 0, CatalogColumnCount, to.rowCount()));
    return true;
}

// Lets the events through as often as the grid text reader does (every PumpGapMs): the steps of a
// catalog's reading, which has no Cancel; the user's input waits meanwhile (the open holds it). Its
// first look lets them through at once (a step of the reading came before).
class ReadingPump {
public:
    bool operator()()
    {
        m_clock.pumpWhenDue([] { InputHold::letEventsThrough(); });
        return true;
    }

private:
    PumpClock m_clock {PumpClock::First::Now, GridTextFile::eventInterval()};
};

// Copies the catalog's columns of every row of from into to, which gets from's rows, a piece at a
// time, letting the events through as the reading does (a catalog just read may hold millions of
// rows).
void copyCatalogColumnsLettingEventsThrough(const StringGrid &from, StringGrid &to)
{
    CopyCellsInPieces(to, from, CatalogColumnCount, ReadingPump());
}

// The same on this thread alone, a row at a time: after memory ran out, the memory just freed here
// is what there is (the threads of the parts would each ask fresh memory of their own).
void copyCatalogColumnsOnThisThread(const StringGrid &from, StringGrid &to)
{
    ReadingPump pump;
    SetRowCountInPieces(to, from.rowCount(), pump);
    for (int r = 0; r < from.rowCount(); ++r) {
        if (r > 0 && r % StringGrid::RowsPerPiece == 0)
            pump();
        to.copyCellsOfRows(from, CatalogColumnCount, r, r + 1);
    }
    to.reportCellsChanged(QRect(0, 0, CatalogColumnCount, to.rowCount()));
}

QString formatCount(QString text, int count)
{
    return text.replace(QStringLiteral("%d"), QString::number(count));
}

// Brings a catalog read from a file of another column count to 25 columns; with offerSave the user
// is asked whether to write it back to path at once.
void upgradeColumns(StringGrid &sg, const QString &path, int fileColumns, bool offerSave)
{
    if (!UpgradeCatalogColumns(sg, fileColumns, CatalogColumnCaption(ColRating)) || !offerSave)
        return;
    const int answer = Dialogs::messageBox(
        LangText(QStringLiteral("Strings"), 55, QStringLiteral("Catalog updated to new version. Save it now?")),
        Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::NoButton, dialogParent());
    QString error;
    if (answer == Dialogs::Yes && !WriteCatalogGrid(sg, path, &error))
        Dialogs::messageBox(
            LangFormat(LanguageText("CatalogFile", 4, "Cannot save the catalog \"%s\": %s"), {path, error}),
            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, dialogParent());
}

// Makes the catalog read from a file cut short unnamed and modified, and says what is missing.
void takePartOfFile(const QString &path, const CatalogFileShortfall &shortfall)
{
    CatalogFileName.clear();
    statusText(StatusPanelName, CatalogFileName);
    CatalogSaved = false;
    s_partOfFile = true;
    Dialogs::messageBox(CatalogShortfallMessage(path, shortfall), Dialogs::Icon::Warning, Dialogs::Ok,
                        Dialogs::NoButton, dialogParent());
}

// The version test and upgrade for a catalog the start-up has read into sg already.
void checkCatalogVersion(CatalogDocument &doc, const QString &path, const CatalogFileShortfall &shortfall)
{
    StringGrid &sg = doc.sg();
    const CatalogFileHeader header = ReadCatalogFileHeader(path);
    if (header.status == CatalogFileHeader::UnknownFormat) {
        Dialogs::messageBox(LanguageText("CatalogFile", 6, "Unknown catalog format"), Dialogs::Icon::Error, Dialogs::Ok,
                            Dialogs::NoButton, dialogParent());
        return;
    }
    {
        CellsChangeLock lock;
        if (header.status == CatalogFileHeader::Ok)
            upgradeColumns(sg, path, header.columns, !shortfall.cut);
        if (sg.totalColCount() < CatalogColumnCount)
            sg.setColCount(CatalogColumnCount - sg.hiddenColCount());
        NormalizeCatalogPaths(sg);
        sg.hideColumn(ColFileDate);
        sg.hideColumn(ColEditedMark);
    }
    ExplorerStale = true;
    doc.updateItemCount();
    // Where there is not memory enough for the full copy, the caller makes the empty catalog.
    if (!doc.backupGridAfterReading())
        throw std::bad_alloc();
    s_partOfFile = false;
    if (shortfall.cut)
        takePartOfFile(path, shortfall);
}

} // namespace

CatalogHooks &catalogHooks()
{
    static CatalogHooks hooks;
    return hooks;
}

CatalogDocument::CatalogDocument(StringGrid &sg, StringGrid &sgtmp, QObject *parent)
    : QObject(parent)
    , m_sg(sg)
    , m_sgtmp(sgtmp)
{
    if (!s_current)
        s_current = this;
    // Long work on the catalog keeps the user's input out of the windows meanwhile.
    InstallInputHoldFilter();
    m_sg.setMultilineCells(true);
    m_sgtmp.setMultilineCells(true);
    connect(&m_sg, &StringGrid::cellsChanged, this, &CatalogDocument::cellsChanged);
    connect(&m_sg, &StringGrid::columnWidthsChanged, this, [this] {
        if (!busy() && m_saveDepth == 0)
            CatalogSaved = false;
    });
}

CatalogDocument::~CatalogDocument()
{
    if (s_current == this) {
        s_current = nullptr;
        s_partOfFile = false; // the program's catalog is gone
    }
}

CatalogDocument *CatalogDocument::current()
{
    return s_current;
}

void CatalogDocument::setCurrent(CatalogDocument *doc)
{
    s_current = doc;
}

// Open, save and close wait for a running progress job as they wait for a load.
static bool commandRefused()
{
    return CatalogDocument::busy() || CatalogJobRunning();
}

CatalogBusyScope::CatalogBusyScope(const QString &text, InputHold::Progress progress)
    : m_hold(text, progress)
    , m_was(s_busy)
{
    s_busy = true;
}

CatalogBusyScope::~CatalogBusyScope()
{
    s_busy = m_was;
}

CatalogJobScope::CatalogJobScope() : m_was(s_jobRunning)
{
    s_jobRunning = true;
}

CatalogJobScope::~CatalogJobScope()
{
    s_jobRunning = m_was;
}

bool CatalogJobRunning()
{
    return s_jobRunning;
}

bool CatalogDocument::busy()
{
    return s_busy || GridTextFile::isBusy();
}

// ---------------------------------------------------------------------------------------------
// The grid model

bool CatalogDocument::IsBlankRow(const StringGrid &grid, int row)
{
    for (int c = 0; c < CatalogColumnCount; ++c)
        if (!grid.isCellEmpty(c, row))
            return false;
    return true;
}

bool CatalogDocument::IsEmptyCatalog(const StringGrid &grid)
{
    return grid.rowCount() <= 1 || (grid.rowCount() == 2 && IsBlankRow(grid, 1));
}

int CatalogDocument::ItemCount(const StringGrid &grid)
{
    return IsEmptyCatalog(grid) ? 0 : grid.rowCount() - 1;
}

void CatalogDocument::InitCatalogGrid(StringGrid &grid)
{
    CellsLock lock;
    UpdateBracket bracket(grid);
    grid.unhideAllColumns();
    grid.setColCount(CatalogColumnCount);
    grid.setRowCount(2);
    grid.clear();
    grid.clearCellImages();
    grid.clearRowColors();
    WriteCatalogColumnCaptions(grid);
    grid.hideColumn(ColFileDate);
    grid.hideColumn(ColEditedMark);
    grid.setMultilineCells(true);
}

int CatalogDocument::FullCopyRow(const StringGrid &sg, int viewRow)
{
    if (!FilterActive)
        return viewRow;
    bool ok = false;
    const int row = sg.cellView(ColRowMap, viewRow).trimmed().toInt(&ok);
    return ok ? row : -1;
}

void CatalogDocument::ensureDataRow()
{
    if (m_sg.rowCount() != 1)
        return;
    CellsLock lock;
    m_sg.setRowCount(2);
    m_sg.clearRow(1);
}

void CatalogDocument::removeRowsQuiet(int firstRow, int count)
{
    CellsLock lock;
    m_sg.removeRows(firstRow, count);
}

bool CatalogDocument::renewFullCopy(const std::function<void()> &between, int piece,
                                    const std::function<void()> &within)
{
    UpdateBracket bracket(m_sgtmp);
    try {
        if (m_sgtmp.totalColCount() < CatalogColumnCount)
            m_sgtmp.setColCount(CatalogColumnCount - m_sgtmp.hiddenColCount());
    } catch (...) {
        if (!IsOutOfMemory(std::current_exception()))
            throw;
        return false;
    }
    return renewCatalogColumns(m_sgtmp, m_sg, between, piece, within);
}

bool CatalogDocument::putBackFromFullCopy()
{
    try {
        CellsLock lock;
        UpdateBracket bracket(m_sg);
        FilterActive = false;
        ExplorerStale = true;
        // The rows of sg are freed here and now: the catalog comes back on this thread into the
        // memory they give back (the threads of the parts would each ask fresh memory of their own).
        freeRowsForWantOfMemory(m_sg);
        copyCatalogColumnsOnThisThread(m_sgtmp, m_sg);
        return true;
    } catch (...) {
        if (!IsOutOfMemory(std::current_exception()))
            throw;
    }
    emptyForWantOfMemory();
    return false;
}

void CatalogDocument::emptyForWantOfMemory()
{
    {
        CellsLock lock;
        // Every row of both grids is freed here and now.
        freeRowsForWantOfMemory(m_sg);
        freeRowsForWantOfMemory(m_sgtmp);
    }
    InitCatalogGrid(m_sg);
    FilterActive = false;
    ExplorerStale = true;
    renewFullCopy({}, StringGrid::RowsPerPiece, {});
    CatalogFileName.clear();
    showName();
    CatalogSaved = true;
    s_partOfFile = false;
}

bool CatalogDocument::keepChangesOrPutBack()
{
    const bool putBack = putBackFromFullCopy();
    TellOutOfMemory(putBack ? MemoryTask::KeepChanges : MemoryTask::KeepCatalog, QString(), dialogParent());
    return false;
}

bool CatalogDocument::backupGrid()
{
    return renewFullCopy({}, StringGrid::RowsPerPiece, {}) || keepChangesOrPutBack();
}

bool CatalogDocument::backupGridAfterReading()
{
    ReadingPump pump;
    return renewFullCopy([&pump] { pump(); }, StringGrid::RowsPerPiece, {});
}

bool CatalogDocument::backupGridInPieces()
{
    bool renewed = false;
    {
        const CatalogBusyScope busy;
        InputlessPump pump;
        const std::function<void()> between = [&pump] { pump(); };
        renewed = renewFullCopy(between, pieceRows, between);
    }
    return renewed || keepChangesOrPutBack();
}

int CatalogDocument::pieceRows = StringGrid::RowsPerPiece;

bool CatalogDocument::restoreFullGrid()
{
    CellsLock lock;
    // The events go through between the pieces, but no input: the catalog counts as busy, so that
    // no other command changes it meanwhile.
    const CatalogBusyScope busy;
    UpdateBracket bracket(m_sg);
    InputlessPump pump;
    const std::function<void()> between = [&pump] { pump(); };
    // The view's rows are kept for the first rows of the catalog (their texts shared with the full
    // copy's, their row map kept in their tails): the rows a shorter view lacks are made aside (their
    // memory, fresh to the process, may come slowly), those of a longer one go aside to be freed;
    // no step moves or makes many rows. Where there is not memory enough, the view stays as it was.
    return renewCatalogColumns(m_sg, m_sgtmp, between, pieceRows, between, true);
}

void CatalogDocument::beginCatalogSave()
{
    if (m_saveDepth++ > 0)
        return;
    m_savedSelection = catalogHooks().selection ? catalogHooks().selection() : QRect();
    m_sg.unhideAllColumns();
    m_sg.setColCount(CatalogColumnCount);
    m_sg.hideColumn(ColFileDate);
    m_sg.hideColumn(ColEditedMark);
}

void CatalogDocument::endCatalogSave()
{
    if (m_saveDepth == 0 || --m_saveDepth > 0)
        return;
    hideUntickedColumns();
    if (catalogHooks().setSelection && m_savedSelection.isValid())
        catalogHooks().setSelection(m_savedSelection);
}

void CatalogDocument::hideUntickedColumns()
{
    if (!catalogHooks().untickedColumns)
        return;
    const QVector<int> unticked = catalogHooks().untickedColumns();
    for (int col : unticked)
        if (col >= 0 && col < m_sg.totalColCount())
            m_sg.hideColumn(col);
}

void CatalogDocument::showRatingImages()
{
    if (m_sg.isHiddenColumn(ColRating))
        return;
    // A piece of rows at a time, the events let through between the pieces (but no input) when due,
    // the catalog busy meanwhile; the columns are as shown whenever the events go through.
    const CatalogBusyScope busy;
    UpdateBracket bracket(m_sg);
    InputlessPump pump;
    const int piece = std::max(pieceRows, 1);
    // Within a piece that runs long, the events go through while no part of it runs.
    const std::function<void()> within = [&] {
        endCatalogSave();
        pump();
        beginCatalogSave();
    };
    for (int from = 1;;) {
        const int end = int(std::min<qint64>(m_sg.rowCount(), qint64(from) + piece));
        beginCatalogSave();
        SetRatingImages(m_sg, from, end, within);
        endCatalogSave();
        if (end >= m_sg.rowCount())
            break;
        from = end;
        pump();
    }
}

void CatalogDocument::SetRatingImages(StringGrid &grid, int firstRow, int endRow, const std::function<void()> &between)
{
    UpdateBracket bracket(grid);
    // A long catalog's rows are looked at on a few threads at once.
    grid.setCellImagesOfRows(
        ColRating, std::max(firstRow, 1), endRow,
        [](QStringView text) {
            if (text.isEmpty())
                return -1;
            for (char digit = '1'; digit <= '5'; ++digit)
                if (text.contains(QLatin1Char(digit)))
                    return digit - '1';
            return -2; // no star: the image stays
        },
        between);
}

void CatalogDocument::updateItemCount()
{
    const int count = ItemCount(m_sg);
    statusText(StatusPanelItems,
               formatCount(LangText(QStringLiteral("Strings"), 11, QStringLiteral("Items in database: %d")), count));
    if (catalogHooks().itemCountChanged)
        catalogHooks().itemCountChanged(count);
}

void CatalogDocument::cellsChanged(const QRect &area)
{
    if (CellsChangeLocked || area.top() <= 0)
        return;
    CellsLock lock; // the edited mark written below is no change to report
    const int bottom = std::min(area.bottom(), m_sg.rowCount() - 1);
    for (int r = area.top(); r <= bottom; ++r) {
        const int target = FullCopyRow(m_sg, r);
        if (FilterActive) {
            if (target < 1 || target >= m_sgtmp.rowCount())
                continue;
        } else if (r >= m_sgtmp.rowCount()) {
            m_sgtmp.setRowCount(r + 1);
        }
        m_sg.setCell(ColEditedMark, r, QStringLiteral("+"));
        for (int c = 0; c < CatalogColumnCount; ++c)
            m_sgtmp.setCell(c, target, m_sg.cellView(c, r));
    }
    CatalogSaved = false;
}

// ---------------------------------------------------------------------------------------------
// The catalog file

void CatalogDocument::showName()
{
    statusText(StatusPanelName, CatalogFileName);
}

bool CatalogDocument::load(const QString &path)
{
    if (commandRefused())
        return false;
    BusyGuard guard(LanguageText("CatalogStep", 1, "Opening the catalog..."));

    const CatalogFileHeader header = ReadCatalogFileHeader(path);
    switch (header.status) {
    case CatalogFileHeader::Ok:
        break;
    case CatalogFileHeader::Unreadable:
        Dialogs::messageBox(
            LangFormat(LanguageText("CatalogFile", 5, "Cannot open the catalog \"%s\": %s"), {path, header.error}),
            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, dialogParent());
        return false;
    case CatalogFileHeader::NotACatalog:
    case CatalogFileHeader::UnknownFormat:
        Dialogs::messageBox(LanguageText("CatalogFile", 6, "Unknown catalog format"), Dialogs::Icon::Error, Dialogs::Ok,
                            Dialogs::NoButton, dialogParent());
        return false;
    }

    if (catalogHooks().catalogLoading)
        catalogHooks().catalogLoading();
    bool opened = false;
    bool outOfMemory = false;
    bool lost = false; // out of memory even for the catalog that was open: the empty one
    // The steps after the catalog is whole (its fonts, stars, groups and colours): a want of memory
    // there stops them, the catalog as it is, and is told.
    bool stopped = false;
    const auto stepsAfter = [&stopped](auto &&steps) {
        if (stopped)
            return;
        try {
            steps();
        } catch (...) {
            if (!IsOutOfMemory(std::current_exception()))
                throw;
            stopped = true;
        }
    };
    CatalogFileShortfall shortfall;
    {
        CellsLock lock;
        UpdateBracket bracket(m_sg);
        FilterActive = false;
        m_sg.unhideAllColumns();
        // The rows held are emptied whole a piece at a time (a long catalog takes a while) and kept
        // for the reading; a file of more rows would move them all in one step as it grows the
        // grid, so they are freed aside then and the reading makes fresh ones.
        ReadingPump pump;
        if (header.rows > m_sg.rowCount())
            FreeRowsAside(m_sg.releaseRows());
        for (int r = 0; r < m_sg.rowCount(); r += StringGrid::RowsPerPiece) {
            if (r > 0)
                pump();
            m_sg.resetRows(r, r + StringGrid::RowsPerPiece);
        }
        m_sg.setMultilineCells(true);
        QString error;
        bool cancelled = false;
        // Memory that runs out on the way, in the reading or in the work on the rows read, gives the
        // rows up as a failed reading does; the user is told once the catalog is back.
        try {
            // While the file is read, Cancel (of the progress window a long reading shows) keeps the
            // catalog that was open.
            InputHold::setCancellable(true);
            opened = ReadCatalogGrid(m_sg, path, &error, &shortfall);
            cancelled = !opened && InputHold::cancelRequested();
            InputHold::setCancellable(false);
            if (opened) {
                upgradeColumns(m_sg, path, header.columns, !shortfall.cut);
                NormalizeCatalogPaths(m_sg, [&pump] { pump(); });
            }
        } catch (...) {
            InputHold::setCancellable(false);
            if (!IsOutOfMemory(std::current_exception()))
                throw;
            opened = false;
            outOfMemory = true;
        }
        // The catalog read takes the full copy's place only once its copy is whole: where there is not
        // memory enough for that, the copy of the catalog that was open is kept as it was, and that
        // catalog comes back from it as after a failed reading.
        if (opened && !backupGridAfterReading()) {
            opened = false;
            outOfMemory = true;
        }
        if (!opened) {
            // The file went bad between the first look and the reading, the reading was cancelled,
            // or there was not memory enough for it: the previous catalog comes back from the full
            // copy, into the rows the reading had (their memory serves again). Out of memory, the rows
            // read are freed first, here and now: the copy needs their memory to come back. Where
            // even that memory is not enough, the catalog becomes the empty one.
            try {
                if (outOfMemory)
                    freeRowsForWantOfMemory(m_sg);
                m_sg.dropCellsRightOf(CatalogColumnCount, 0, m_sg.rowCount());
                m_sg.setColCount(CatalogColumnCount);
                if (outOfMemory)
                    copyCatalogColumnsOnThisThread(m_sgtmp, m_sg);
                else
                    copyCatalogColumnsLettingEventsThrough(m_sgtmp, m_sg);
                m_sg.hideColumn(ColFileDate);
                m_sg.hideColumn(ColEditedMark);
                hideUntickedColumns();
            } catch (...) {
                if (!IsOutOfMemory(std::current_exception()))
                    throw;
                outOfMemory = true;
                lost = true;
            }
            if (!cancelled && !outOfMemory)
                Dialogs::messageBox(
                    LangFormat(LanguageText("CatalogFile", 5, "Cannot open the catalog \"%s\": %s"), {path, error}),
                    Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, dialogParent());
        } else {
            m_sg.hideColumn(ColFileDate);
            m_sg.hideColumn(ColEditedMark);
            hideUntickedColumns();
            CatalogFileName = shortfall.cut ? QString() : path;
            showName();
            // The view takes the rows once the bracket ends: the fonts of its first screen are
            // found first, letting the events through in between (a screen of texts of many
            // scripts held the first paint for seconds).
            if (catalogHooks().findFontsForRows)
                stepsAfter([&] { catalogHooks().findFontsForRows(m_sg, [&pump] { return pump(); }); });
        }
        ExplorerStale = true;
    }
    if (lost)
        emptyForWantOfMemory();
    if (opened) {
        CatalogSaved = true;
        s_partOfFile = false;
    } else if (!lost) {
        // The catalog kept came back from the full copy: its rating stars are shown again.
        stepsAfter([&] { showRatingImages(); });
    }
    stepsAfter([&] {
        if (catalogHooks().catalogLoaded)
            catalogHooks().catalogLoaded(opened);
        updateItemCount();
    });
    if (shortfall.cut && opened)
        takePartOfFile(path, shortfall);
    if (lost)
        TellOutOfMemory(MemoryTask::OpenEmptied, path, dialogParent());
    else if (outOfMemory)
        TellOutOfMemory(MemoryTask::OpenCatalog, path, dialogParent());
    else if (stopped)
        TellOutOfMemory(MemoryTask::RunJob, QString(), dialogParent());
    return opened;
}

void CatalogDocument::checkVersion(const QString &path)
{
    checkCatalogVersion(*this, path, CatalogFileShortfall());
}

void CheckCutCatalogVersion(CatalogDocument &doc, const QString &path, const CatalogFileShortfall &shortfall)
{
    checkCatalogVersion(doc, path, shortfall);
}

bool CatalogHoldsPartOfFile()
{
    return s_partOfFile;
}

bool CatalogDocument::writeTo(const QString &path)
{
    if (commandRefused())
        return false;
    BusyGuard guard(LanguageText("CatalogStep", 2, "Saving the catalog..."));
    QString error;
    bool written = false;
    bool outOfMemory = false;
    {
        UpdateBracket bracket(m_sg);
        beginCatalogSave();
        // A long catalog is written with the events let through now and then, but no input (the
        // catalog busy meanwhile): the columns are as shown again once the file's head is written,
        // since the rows' cells are written by their column index.
        bool saving = true;
        const auto endSave = [this, &saving] {
            if (saving)
                endCatalogSave();
            saving = false;
        };
        InputlessPump pump(PumpClock::First::AfterGap, GridTextFile::eventInterval());
        GridTextFile::SaveSteps steps;
        steps.head = endSave;
        steps.between = [&pump] { pump(); };
        // Memory that runs out while the file is made leaves the file as it was (the new one is
        // given up unfinished).
        const auto write = [&](StringGrid &grid) {
            try {
                return WriteCatalogGrid(grid, path, &error, steps);
            } catch (...) {
                if (!IsOutOfMemory(std::current_exception()))
                    throw;
                outOfMemory = true;
                return false;
            }
        };
        if (FilterActive) {
            // The shown rows are one group; the whole catalog is in the full copy, whose row-map
            // column (when it has one) is hidden so that the file gets the 25 catalog columns.
            UpdateBracket tmpBracket(m_sgtmp);
            m_sgtmp.unhideAllColumns();
            if (m_sgtmp.colCount() > CatalogColumnCount) {
                for (int c = CatalogColumnCount; c < m_sgtmp.totalColCount(); ++c)
                    m_sgtmp.hideColumn(c);
            } else if (m_sgtmp.colCount() < CatalogColumnCount) {
                m_sgtmp.setColCount(CatalogColumnCount);
            }
            for (int p = 0; p < CatalogColumnCount; ++p)
                m_sgtmp.setColWidth(p, m_sg.colWidth(p));
            written = write(m_sgtmp);
            m_sgtmp.unhideAllColumns();
        } else {
            // The hidden columns are written by switching the grid's hidden-cells switch on for
            // this one write only, so exports keep their own setting.
            written = write(m_sg);
        }
        endSave();
    }
    if (outOfMemory)
        TellOutOfMemory(MemoryTask::SaveCatalog, path, dialogParent());
    else if (!written)
        Dialogs::messageBox(
            LangFormat(LanguageText("CatalogFile", 4, "Cannot save the catalog \"%s\": %s"), {path, error}),
            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, dialogParent());
    return written;
}

bool CatalogDocument::saveUnder(const QString &path)
{
    if (!writeTo(path))
        return false;
    UpdateRecent(path);
    CatalogFileName = path;
    showName();
    CatalogSaved = true;
    s_partOfFile = false;
    return true;
}

bool CatalogDocument::save()
{
    if (commandRefused())
        return false;
    if (CatalogFileName.isEmpty())
        return saveAs();
    return saveUnder(CatalogFileName);
}

bool CatalogDocument::saveAs()
{
    if (commandRefused())
        return false;
    QString path = Dialogs::getSaveFileName(dialogParent(), catalogHooks().saveDialogTitle, CatalogFileName,
                                            catalogHooks().dialogFilter);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty()) {
        // The catalog extension is added to a bare name; the dialog did not see that name, so the
        // question before replacing a file is asked here.
        path += QStringLiteral(".qv");
        if (QFileInfo::exists(path)) {
            const int answer = Dialogs::messageBox(
                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path), Dialogs::Icon::Warning,
                Dialogs::Yes | Dialogs::No, Dialogs::No, dialogParent());
            if (answer != Dialogs::Yes)
                return false;
        }
    }
    return saveUnder(path);
}

bool CatalogDocument::querySave()
{
    if (commandRefused())
        return false;
    if (CatalogSaved)
        return true;
    const CatalogOptions options = catalogHooks().options ? catalogHooks().options() : CatalogOptions();
    if (options.autoSave) {
        if (!CatalogFileName.isEmpty())
            return save();
        // An unnamed catalog is kept as "main.qv" in the data folder; it stays unnamed and unsaved,
        // so the next settling writes it again.
        return writeTo(DataFolder() + QStringLiteral("main.qv"));
    }
    const QString text = CatalogFileName.isEmpty()
                             ? LangText(QStringLiteral("Strings"), 57, QStringLiteral("Save changes to catalog?"))
                             : LangText(QStringLiteral("Strings"), 56, QStringLiteral("Save changes to catalog: '%s'?"))
                                   .replace(QStringLiteral("%s"), CatalogFileName);
    const int answer = Dialogs::messageBox(text, Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No | Dialogs::Cancel,
                                           Dialogs::NoButton, dialogParent());
    if (answer == Dialogs::Yes)
        return save();
    return answer == Dialogs::No;
}

void CatalogDocument::open()
{
    if (commandRefused() || !querySave())
        return;
    const QString path = Dialogs::getOpenFileName(dialogParent(), catalogHooks().openDialogTitle, CatalogFileName,
                                                  catalogHooks().dialogFilter);
    if (path.isEmpty())
        return;
    const QString ext = QFileInfo(path).suffix().toLower();
    CatalogHooks &hooks = catalogHooks();
    if (ext == QLatin1String("qv")) {
        openCatalog(path);
    } else if (ext == QLatin1String("qvp")) {
        if (hooks.openPlaylist)
            hooks.openPlaylist(path);
    } else if (DataFileKindOf(path) != DataFileKind::None) {
        if (hooks.importDataFile)
            hooks.importDataFile(path);
    } else if (ext == QLatin1String("m3u") || ext == QLatin1String("pls")) {
        if (hooks.importPlaylist)
            hooks.importPlaylist(path, ext == QLatin1String("m3u") ? 3 : 4);
    } else {
        Dialogs::messageBox(LangText(QStringLiteral("Main"), 96, QStringLiteral("Unknown File Format")),
                            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, dialogParent());
    }
}

void CatalogDocument::openRecent(const QString &path)
{
    if (commandRefused() || !querySave())
        return;
    openCatalog(path);
}

void CatalogDocument::openCatalog(const QString &path)
{
    // The opening tells a want of memory itself, having put back the catalog or taken the new one
    // whole; this tells one of the steps after it, which leaves the catalog open as it is.
    if (load(path))
        RunWithinMemory(MemoryTask::RunJob, QString(), dialogParent(), [&] {
            UpdateRecent(path);
            showRatingImages();
        });
}

bool CatalogDocument::newEmpty()
{
    if (commandRefused() || !querySave())
        return false;
    // The header row takes the catalog's captions in the language in force, whatever header an
    // imported file brought along.
    InitCatalogGrid(m_sg);
    FilterActive = false;
    CatalogFileName.clear();
    showName();
    ExplorerStale = true;
    backupGrid();
    CatalogSaved = true;
    s_partOfFile = false;
    updateItemCount();
    return true;
}
