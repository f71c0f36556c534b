/*
 * Presents the catalog's flat rows as a browsable tree of drives, folders and files, with back,
 * forward and up. No tree is stored: each move rescans the File Path column, and a folder's
 * content is whatever follows its path as a prefix, so folder paths must end in a slash.
 * showFolder and showRoot gather a FolderListing or a list of drives and turn it into m_items,
 * m_address and m_select. The navigation methods call these and then set the history and the
 * button flags, in that order because showing a place changes the flags too.
 */
#include "views/explorer_model.h"

#include "document/catalog_busy_scope.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_navigation.h"
#include "views/catalog_row_parts.h"
#include "views/text_rules.h"

#include <QSet>

// Adds the closing slash only where it is missing, so "C:" gives "C:/" while "/" stays "/". The
// prefix tests rely on that slash.
QString DriveFolder(QStringView drive)
{
    return drive.endsWith(QLatin1Char('/')) ? drive.toString() : drive.toString() + QLatin1Char('/');
}

namespace {

QString PathDrive(QStringView path)
{
    return CatalogPathDrive(path);
}

bool CatalogSpansSeveralDrives(const StringGrid &sg)
{
    return CatalogSpansSeveralRoots(sg);
}

} // namespace

// The sub-folders and the files lying directly in one folder, gathered row by row. The folders are
// views into the grid's cells, each spelling once.
class ExplorerModel::FolderListing {
public:
    // Keeps references to both arguments, so the grid and the path string must outlive the
    // listing.
    FolderListing(const StringGrid &sg, const QString &path) : m_sg(sg), m_path(path) {}

    void add(int row, QStringView filePath)
    {
        // With the path "C:/Music/", a row in "C:/Music/Rock/Live/" leaves "Rock/Live/" and yields
        // the folder "Rock"; a row in "C:/Music/" itself leaves nothing and is a file of this
        // folder.
        if (!filePath.startsWith(m_path))
            return;
        const QStringView rest = filePath.mid(m_path.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        const QStringView piece = slash < 0 ? rest : rest.left(slash);
        if (piece.isEmpty()) {
            // The File Name lies next to the File Path in the row: read it while that is at hand.
            fileNames << m_sg.cell(ColFileName, row);
            return;
        }
        // Rows of one folder mostly follow each other: the folder met last needs no look-up.
        if (piece.size() == m_lastPiece.size() && piece == m_lastPiece)
            return;
        m_lastPiece = piece;
        addFolder(piece);
    }

    // Adds the folders and files of the listing of the rows that follow.
    void append(const FolderListing &next)
    {
        // Goes through addFolder because both listings may have met the same folder; file names
        // are joined as they are, duplicates included.
        for (const QStringView f : next.folders)
            addFolder(f);
        fileNames += next.fileNames;
    }

    std::vector<QStringView> folders; // in the order met
    QStringList fileNames;            // in catalog order

private:
    // An open-addressing table of the folders' exact texts: per slot, the folder + 1 (0 = free)
    // in the low half and the high half of its hash above.
    void addFolder(QStringView piece)
    {
        // The low bits of the hash choose the slot and the high half is kept as a tag, so most
        // differing texts are told apart without comparing characters.
        const quint64 hash = TextRules::hashText(piece);
        const quint64 tag = hash & 0xFFFFFFFF00000000ull;
        size_t mask = m_slots.size() - 1;
        size_t s = size_t(hash) & mask;
        for (; m_slots[s] != 0; s = (s + 1) & mask)
            if ((m_slots[s] & 0xFFFFFFFF00000000ull) == tag && folders[size_t(quint32(m_slots[s])) - 1] == piece)
                return;
        folders.push_back(piece);
        m_hashes.push_back(hash);
        m_slots[s] = tag | quint64(folders.size());
        // Growing once more than half the slots are taken keeps a free slot, which the probing
        // loops need to end: the 129th folder turns 256 slots into 512. The size must stay a power
        // of two for the mask to work.
        if (folders.size() * 2 > m_slots.size()) {
            std::vector<quint64> bigger(m_slots.size() * 2, 0);
            mask = bigger.size() - 1;
            // The kept hashes place each folder again without reading its text; no equality test
            // is needed since the folders are already distinct.
            for (size_t f = 0; f < m_hashes.size(); ++f) {
                size_t b = size_t(m_hashes[f]) & mask;
                while (bigger[b] != 0)
                    b = (b + 1) & mask;
                bigger[b] = (m_hashes[f] & 0xFFFFFFFF00000000ull) | quint64(f + 1);
            }
            m_slots = std::move(bigger);
        }
    }

    const StringGrid &m_sg;
    const QString &m_path;
    std::vector<quint64> m_slots = std::vector<quint64>(256, 0);
    std::vector<quint64> m_hashes; // of each folder
    QStringView m_lastPiece;
};

void ExplorerModel::reset()
{
    m_address.clear();
    m_items.clear();
    m_select = -1;
    m_history.clear();
    m_pos = 0;
    m_back = m_forward = m_up = false;
}

// severalDrives is 1 or 0 when the caller already knows whether the catalog spans several drives,
// and negative when it does not; only then, and only at a drive's own folder, is the catalog
// scanned for it.
void ExplorerModel::setUpFromAddress(int severalDrives)
{
    if (m_address.isEmpty() || atDriveList())
        m_up = false;
    else if (DriveFolder(PathDrive(m_address)) == m_address)
        m_up = severalDrives < 0 ? CatalogSpansSeveralDrives(*m_sg) : severalDrives == 1;
    else
        m_up = true;
}

void ExplorerModel::showRoot(const QString &selectName)
{
    m_items.clear();
    m_select = -1;
    const StringGrid &sg = *m_sg;
    if (sg.rowCount() < 2 || sg.isCellEmpty(ColFilePath, 1)) {
        m_address.clear();
        setUpFromAddress();
        return;
    }
    // One pass: the first row's drive folder is listed while the rows are checked for another drive;
    // from the first row on another drive on, the pass gathers the drives instead, in catalog order.
    const QStringView firstDrive = CatalogPathDriveView(sg.cellView(ColFilePath, 1));
    const QString rootFolder = DriveFolder(firstDrive);
    FolderListing listing(sg, rootFolder);
    QSet<QStringView> seen;
    QStringList drives;
    const CatalogBusyScope busy;
    const auto pause = pieces.pause();
    // At least one row per piece, or the loop below would not advance.
    const int piece = std::max(pieces.rows, 1);
    const auto addRow = [&](int r, QStringView p) {
        if (p.isEmpty())
            return;
        const QStringView d = CatalogPathDriveView(p);
        // An empty drives list means that every row so far lies on the first drive. The first row
        // from elsewhere enters the first drive before its own, and from then on the listing is no
        // longer filled or used.
        if (drives.isEmpty()) {
            if (d == firstDrive) {
                listing.add(r, p);
                return;
            }
            seen.insert(firstDrive);
            drives << firstDrive.toString();
        }
        if (!seen.contains(d)) {
            seen.insert(d);
            drives << d.toString();
        }
    };
    // Counted in 64 bits because from + piece could overflow an int when the piece is very large.
    for (qint64 from = 1; from < sg.rowCount(); from += piece) {
        if (from > 1)
            pause();
        sg.forEachInColumn(ColFilePath, int(from), int(std::min<qint64>(sg.rowCount(), from + piece)), addRow);
    }
    // No second drive was met, so the listing is complete and is shown directly; the 0 spares
    // another scan for drives.
    if (drives.isEmpty()) {
        showListing(rootFolder, listing, selectName, 0);
        return;
    }
    if (rootText.isEmpty())
        rootText = QStringLiteral("Local catalog");
    m_address = rootText;
    TextRules::sortForDisplay(drives);
    for (const QString &d : drives) {
        m_items.push_back({ExplorerItem::Drive, d});
        // Matched while the sorted drives are added, so m_select is an index in display order.
        if (m_select < 0 && !selectName.isEmpty() && d == selectName)
            m_select = int(m_items.size()) - 1;
    }
    setUpFromAddress(1);
}

void ExplorerModel::showFolder(const QString &path, const QString &selectName)
{
    // refresh() passes m_address itself as path, so path must not be read once the address is
    // cleared.
    if (path.isEmpty() || TextRules::equalsIgnoreCase(path, rootText)) {
        m_address.clear();
        showRoot(selectName);
        return;
    }
    listFolder(path, selectName, -1);
}

void ExplorerModel::listFolder(const QString &path, const QString &selectName, int severalDrives)
{
    // The rows are read in a few parts at once, each listed on its own, then joined in order.
    const int rows = m_sg->rowCount();
    // Each part fills only its own listing, so the parts share no table while they are read.
    // Joining them by part number afterwards keeps the file names in catalog order.
    std::vector<FolderListing> parts(size_t(CatalogRowPartsInPieces(rows, pieces.rows)), FolderListing(*m_sg, path));
    const CatalogBusyScope busy;
    ForCatalogRowPartsInPieces(rows, pieces.rows, pieces.pause(), [&](int from, int to, int part) {
        m_sg->forEachInColumn(ColFilePath, from, to, [&](int r, QStringView p) { parts[size_t(part)].add(r, p); });
    });
    for (size_t p = 1; p < parts.size(); ++p)
        parts[0].append(parts[p]);
    showListing(path, parts[0], selectName, severalDrives);
}

void ExplorerModel::showListing(const QString &path, FolderListing &listing, const QString &selectName,
                                int severalDrives)
{
    m_address = path;
    m_items.clear();
    m_select = -1;
    // Copies the folder texts out of the grid's cells; up to here the listing holds views, so the
    // cells must not change before this.
    const QStringList folders = TextRules::sortedForDisplay(listing.folders);
    m_items.reserve(folders.size() + listing.fileNames.size());
    for (const QString &f : folders)
        m_items.push_back({ExplorerItem::Folder, f});
    for (const QString &name : listing.fileNames)
        m_items.push_back({ExplorerItem::File, name});
    if (!selectName.isEmpty()) {
        // An exact match anywhere wins over one that differs in case: with "live" before "Live",
        // selecting "Live" takes the second. The looser search runs only when the first found
        // nothing.
        for (int i = 0; i < m_items.size() && m_select < 0; ++i)
            if (m_items[i].caption == selectName)
                m_select = i;
        for (int i = 0; i < m_items.size() && m_select < 0; ++i)
            if (TextRules::equalsIgnoreCase(m_items[i].caption, selectName))
                m_select = i;
    }
    // With a history present the two flags are left alone, and the navigation methods set them
    // after this returns.
    if (m_history.isEmpty()) {
        m_back = m_forward = false;
        m_pos = 0;
    }
    setUpFromAddress(severalDrives);
}

void ExplorerModel::refresh()
{
    showFolder(m_address);
    // A folder whose rows are all gone: up until something is left.
    int guard = 0;
    // Stops at the first place with items, or where there is no way up; the guard limits the climb
    // to 256 steps.
    while (m_items.isEmpty() && m_up && guard++ < 256)
        up();
}

// Gives an empty string for a file or an index out of range. A drive's caption is a whole path
// start, while a folder's caption is only one name and needs the address before it: "C:/Music/"
// and "Rock" give "C:/Music/Rock/".
QString ExplorerModel::folderOf(int item) const
{
    if (item < 0 || item >= m_items.size() || !m_items[item].isFolder())
        return {};
    const ExplorerItem &it = m_items[item];
    if (it.kind == ExplorerItem::Drive || atDriveList())
        return DriveFolder(it.caption);
    return m_address + it.caption + QLatin1Char('/');
}

// Finds the first matching row by scanning from row 1, or gives -1. For a folder, a row lying
// directly in it is preferred to an earlier row in one of its sub-folders.
int ExplorerModel::catalogRowOf(int item) const
{
    if (item < 0 || item >= m_items.size())
        return -1;
    const StringGrid &sg = *m_sg;
    const ExplorerItem &it = m_items[item];
    if (it.isFolder()) {
        const QString folder = folderOf(item);
        for (int r = 1; r < sg.rowCount(); ++r)
            if (sg.cellView(ColFilePath, r) == folder)
                return r;
        // A folder holding only sub-folders: its first row below.
        for (int r = 1; r < sg.rowCount(); ++r)
            if (sg.cellView(ColFilePath, r).startsWith(folder))
                return r;
        return -1;
    }
    for (int r = 1; r < sg.rowCount(); ++r)
        if (sg.cellView(ColFilePath, r) == m_address && sg.cellView(ColFileName, r) == it.caption)
            return r;
    return -1;
}

QVector<int> ExplorerModel::rowsOf(int item) const
{
    QVector<int> rows;
    if (item < 0 || item >= m_items.size())
        return rows;
    const StringGrid &sg = *m_sg;
    if (m_items[item].isFolder()) {
        const QString folder = folderOf(item);
        // Takes in sub-folders at any depth. The closing slash of folder keeps "Rock/" from
        // matching "Rock2/".
        for (int r = 1; r < sg.rowCount(); ++r)
            if (sg.cellView(ColFilePath, r).startsWith(folder))
                rows << r;
        return rows;
    }
    if (const int r = catalogRowOf(item); r >= 1)
        rows << r;
    return rows;
}

// Returns the catalog row of a file, or -1 after entering a folder or for a bad index. The path is
// worked out first because showFolder replaces the items that the index refers to.
int ExplorerModel::open(int item)
{
    if (item < 0 || item >= m_items.size())
        return -1;
    if (!m_items[item].isFolder())
        return catalogRowOf(item);
    const QString path = folderOf(item);
    showFolder(path);
    // m_pos counts the history entries up to the current folder, 0 being the root. Entries beyond
    // it are dropped: with three entries and m_pos 1, one stays, the new path becomes the second
    // and m_pos 2.
    if (m_pos > 0 && m_history.size() >= m_pos)
        m_history = m_history.mid(0, m_pos);
    else if (m_pos == 0)
        m_history.clear();
    m_history << path;
    ++m_pos;
    m_up = true;
    m_back = true;
    m_forward = false;
    return -1;
}

namespace {

// The name of the folder that leads from folder `from` towards `to`: the first component of `to`
// after `from`.
QString nextFolderName(const QString &from, const QString &to)
{
    // From "C:/Music/" to "C:/Music/Rock/Live/" this gives "Rock". When `to` does not lie below
    // `from` the result is empty, which selects nothing.
    if (!to.startsWith(from))
        return {};
    const QStringView rest = QStringView(to).mid(from.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return (slash < 0 ? rest : rest.left(slash)).toString();
}

} // namespace

// Steps back without shortening the history, so forward() can return. From "C:/Music/Rock/" with
// "C:/Music/" before it, m_pos goes from 2 to 1, and "C:/Music/" is shown with "Rock" selected.
void ExplorerModel::back()
{
    if (m_pos <= 0)
        return;
    --m_pos;
    m_forward = true;
    if (m_pos > 0) {
        const QString here = m_history.value(m_pos - 1);
        showFolder(here, nextFolderName(here, m_history.value(m_pos)));
        m_back = true;
        return;
    }
    m_back = false;
    const QString first = m_history.value(0);
    QString select;
    // The root shows either drives or the folders of the only drive, so the name to select is a
    // drive in one case and a folder in the other.
    if (CatalogSpansSeveralDrives(*m_sg))
        select = PathDrive(first);
    else
        select = nextFolderName(DriveFolder(PathDrive(first)), first);
    m_address.clear();
    showRoot(select);
    m_forward = !m_history.isEmpty();
}

void ExplorerModel::forward()
{
    if (m_pos >= m_history.size())
        return;
    ++m_pos;
    // The entry just entered is at m_pos - 1; the one at m_pos, if there is one, is where the next
    // step forward leads, and its folder is selected.
    const QString here = m_history.value(m_pos - 1);
    if (m_pos < m_history.size())
        showFolder(here, nextFolderName(here, m_history.value(m_pos)));
    else
        showFolder(here);
    m_back = true;
    m_forward = m_pos < m_history.size();
    m_up = true;
}

void ExplorerModel::up()
{
    m_forward = false;
    if (m_address.isEmpty() || atDriveList())
        return;
    const QString drive = PathDrive(m_address);
    const QString driveFolder = DriveFolder(drive);
    // Above a drive's folder lies only the root, so the history starts afresh there.
    if (m_address == driveFolder) {
        m_history.clear();
        m_pos = 0;
        m_back = false;
        m_address.clear();
        showRoot(CatalogSpansSeveralDrives(*m_sg) ? drive : QString());
        return;
    }
    QString trimmed = m_address;
    if (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    // "C:/Music/Rock/" splits into the parent "C:/Music/" and "Rock", the name to select there.
    QString parent = trimmed.left(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
    const QString came = trimmed.mid(parent.size());
    if (parent.isEmpty())
        parent = driveFolder;
    // Going up also drops the current entry and those after it, unlike back(), so there is nothing
    // to go forward to.
    if (m_pos > 0) {
        --m_pos;
        m_history = m_history.mid(0, m_pos);
        m_back = m_pos > 0;
    }
    showFolder(parent, came);
}

// Returns the number of rows behind the selected items, folders counted with their sub-folders.
// With countOnly the list is left untouched; otherwise each row adds its path and name, followed
// with withRow by "|" and a row number.
int ExplorerModel::collect(const QVector<int> &selectedItems, QStringList &list, bool withRow, bool countOnly,
                           bool filterActive) const
{
    int count = 0;
    const StringGrid &sg = *m_sg;
    auto add = [&](int r) {
        ++count;
        if (countOnly)
            return;
        QString entry = sg.cell(ColFilePath, r) + sg.cell(ColFileName, r);
        if (withRow) {
            int full = r;
            // Under a filter the number comes from the row's ColRowMap cell instead of its
            // position in the grid; a cell that holds no number gives -1.
            if (filterActive) {
                bool ok = false;
                full = sg.cellView(ColRowMap, r).toInt(&ok);
                if (!ok)
                    full = -1;
            }
            entry += QLatin1Char('|') + QString::number(full);
        }
        list << entry;
    };
    for (int item : selectedItems)
        for (int r : rowsOf(item))
            add(r);
    return count;
}
