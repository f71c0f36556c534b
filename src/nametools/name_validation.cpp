#include "nametools/name_validation.h"

#include "language/language_ini.h"
#include "nametools/rename_template.h"
#include "platform/string_grid.h"
#include "platform/row_text_slots.h"
#include "platform/zeroed_array.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace RenameStatus {
namespace {
QString text(int key, const char *english)
{
    return Lang(QStringLiteral("Strings"), key, QString::fromLatin1(english));
}
} // namespace

QString FileNotFound()
{
    return text(31, "File Not Found");
}
QString AlreadyExists()
{
    return text(32, "File Already Exist");
}
QString Repeating()
{
    return text(33, "Repeating");
}
QString IllegalCharacter()
{
    return text(34, "Illegal Character");
}
QString InvalidName()
{
    return text(43, "Invalid Name");
}
QString Ok()
{
    return text(35, "OK");
}
QString ByHand()
{
    return text(36, "By Hand");
}
QString Renamed()
{
    return text(37, "Renamed");
}
QString Fail()
{
    return text(66, "Fail");
}
QString NameTooLong()
{
    return InvalidName() + QStringLiteral(": ") + FileResult::fromErrno(ENAMETOOLONG).error;
}

bool IsSuccess(const QString &status)
{
    return status == Ok() || status == ByHand() || status == Renamed();
}

bool IsCandidate(const QString &status)
{
    return CandidateTexts().holds(status);
}
} // namespace RenameStatus

namespace {

bool regularFileExists(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Characters no new name may hold: the eight that no file name on any system the catalogs travel to
// may hold, and control characters.
bool hasIllegalCharacter(const QString &name)
{
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u':':
        case u'\\':
        case u'/':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
            return true;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return true;
        }
    }
    return false;
}

bool isDotName(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// A same-file change of letter case only (the one existing target that may be renamed to).
bool isCaseChangeOfSameFile(const StringGrid &sg, int row, const RenameFileSystem &fs)
{
    const QString oldName = sg.cell(RenameCol::OldName, row);
    const QString newName = sg.cell(RenameCol::NewName, row);
    return newName != oldName && newName.compare(oldName, Qt::CaseInsensitive) == 0
           && fs.sameFile(OldPathOfRow(sg, row), NewPathOfRow(sg, row));
}

// The bytes of a text in UTF-8, the encoding of file names here, counted without encoding it.
qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// The new path of a names-grid row (NewPathOfRow) in its two parts.
TextParts newPathParts(const StringGrid &sg, int row)
{
    return {sg.cellView(RenameCol::Path, row), sg.cellView(RenameCol::NewName, row)};
}

// What the file system takes of the new names of rows first .. end-1 of the names grid: the name
// limit of each folder asked once.
class NameLimits {
public:
    NameLimits(const RenameFileSystem &fs, const StringGrid &sg, int first, int end)
        : m_fs(fs)
        , m_sg(sg)
        , m_folders(std::max(0, end - first))
    {
    }

    // Whether a rename of row to its new name would meet "File name too long": the name's encoded
    // bytes past the folder's limit, or the whole path, its ending zero byte included, past PATH_MAX.
    // A name of more UTF-16 units than the limit is too long without being counted (each unit takes
    // one byte at least).
    bool tooLong(int row)
    {
        const QStringView folder = m_sg.cellView(RenameCol::Path, row);
        const QStringView name = m_sg.cellView(RenameCol::NewName, row);
        const long nameMax = nameMaxOf(row, folder);
        if (name.size() > nameMax || folder.size() + name.size() >= PATH_MAX)
            return true;
        const qsizetype bytes = utf8Size(name);
        return bytes > nameMax || utf8Size(folder) + bytes >= PATH_MAX;
    }

private:
    long nameMaxOf(int row, QStringView folder)
    {
        if (!m_fs.nameMax)
            return NAME_MAX;
        // Rows of one folder follow each other: the last folder is kept at hand.
        if (m_last && folder == m_sg.cellView(RenameCol::Path, m_lastRow)) {
            m_lastRow = row;
            return *m_last;
        }
        bool added = false;
        m_last = &m_folders.of(
            row, [this](int r) { return TextParts(m_sg.cellView(RenameCol::Path, r), QStringView()); }, added);
        m_lastRow = row;
        if (added)
            *m_last = qint32(std::clamp<long>(m_fs.nameMax(folder.toString()), 0, INT_MAX));
        return *m_last;
    }

    using Folders = RowTextSlots<qint32>; // each folder's name limit
    const RenameFileSystem &m_fs;
    const StringGrid &m_sg;
    Folders m_folders;
    qint32 *m_last = nullptr;
    int m_lastRow = -1;
};

// The name limit of the file system a folder lies on.
long folderNameMax(const QString &folder)
{
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

void colorRow(StringGrid &sg, int row, const QString &status, const RenameColors &colors)
{
    sg.setRowColor(row, RenameStatus::IsSuccess(status) ? colors.success : colors.error);
}

} // namespace

RenameFileSystem RenameFileSystem::real()
{
    RenameFileSystem fs;
    fs.exists = regularFileExists;
    fs.sameFile = fileops::isSameFile;
    fs.rename = fileops::renameNoReplace;
    fs.nameMax = folderNameMax;
    return fs;
}

QString OldPathOfRow(const StringGrid &sg, int row)
{
    return sg.cell(RenameCol::Path, row) + sg.cell(RenameCol::OldName, row);
}

QString NewPathOfRow(const StringGrid &sg, int row)
{
    return sg.cell(RenameCol::Path, row) + sg.cell(RenameCol::NewName, row);
}

void ValidateNewNames(StringGrid &sg, int first, int end, const RenameFileSystem &fs, const RenameColors &colors,
                      const std::function<void()> &between)
{
    first = std::max(first, 1);
    end = std::min(end, sg.rowCount());
    // The rows whose new name the file system does not take, and how often each other new path
    // occurs in the rows not yet checked (counted in the slot of its first row).
    const int rows = std::max(0, end - first);
    const ZeroedArray<qint32 *> pending {size_t(rows)}; // none: the name is too long
    RowTextSlots<qint32> paths(rows);
    {
        NameLimits limits(fs, sg, first, end);
        const auto newPath = [&sg](int r) { return newPathParts(sg, r); };
        for (int r = first; r < end; ++r) {
            if (!limits.tooLong(r)) {
                bool added = false;
                qint32 &count = paths.of(r, newPath, added);
                ++count;
                pending[size_t(r - first)] = &count;
            }
            if (between)
                between();
        }
    }

    const QString notFound = RenameStatus::FileNotFound(), exists = RenameStatus::AlreadyExists(),
                  repeating = RenameStatus::Repeating(), illegal = RenameStatus::IllegalCharacter(),
                  invalid = RenameStatus::InvalidName(), ok = RenameStatus::Ok(),
                  tooLongName = RenameStatus::NameTooLong();
    sg.beginUpdate();
    for (int r = first; r < end; ++r) {
        qint32 *const count = pending[size_t(r - first)];
        const bool longName = !count;
        const bool repeated = !longName && --*count > 0;
        const QString newName = sg.cell(RenameCol::NewName, r);
        const QString *status = &ok;
        if (!fs.exists(OldPathOfRow(sg, r)))
            status = &notFound;
        else if (longName)
            status = &tooLongName;
        else if (fs.exists(NewPathOfRow(sg, r)))
            status = isCaseChangeOfSameFile(sg, r, fs) ? &ok : &exists;
        else if (repeated)
            status = &repeating;
        else if (hasIllegalCharacter(newName))
            status = &illegal;
        else if (NameWithoutExtension(newName).isEmpty() || isDotName(newName))
            status = &invalid;
        sg.setCell(RenameCol::Status, r, *status);
        if (colors.enabled)
            sg.setRowColor(r, status == &ok ? colors.success : colors.error);
        if (between)
            between();
    }
    if (!colors.enabled)
        ApplyRowColors(sg, 0, colors, between);
    sg.endUpdate();
}

QString HandEditStatus(const StringGrid &sg, int row, const RenameFileSystem &fs)
{
    const QString newName = sg.cell(RenameCol::NewName, row);
    if (NameLimits(fs, sg, row, row + 1).tooLong(row))
        return RenameStatus::NameTooLong();
    const QString newPath = NewPathOfRow(sg, row);
    if (fs.exists(newPath) && !isCaseChangeOfSameFile(sg, row, fs))
        return RenameStatus::AlreadyExists();
    // (Compared where they lie: a hand edit in a list of millions makes no path per row.)
    const TextParts edited = newPathParts(sg, row);
    for (int r = 1; r < sg.rowCount(); ++r)
        if (r != row && SameText(newPathParts(sg, r), edited))
            return RenameStatus::Repeating();
    if (hasIllegalCharacter(newName))
        return RenameStatus::IllegalCharacter();
    if (isDotName(newName))
        return RenameStatus::InvalidName();
    return RenameStatus::ByHand();
}

void ApplyRowColors(StringGrid &sg, int mode, const RenameColors &colors, const std::function<void()> &between)
{
    sg.beginUpdate();
    for (int r = 1; r < sg.rowCount(); ++r) {
        if (mode != 1) {
            sg.setRowColor(r, QColor());
        } else {
            const QString status = sg.cell(RenameCol::Status, r);
            if (!status.isEmpty())
                colorRow(sg, r, status, colors);
        }
        if (between)
            between();
    }
    sg.endUpdate();
}

bool AnyRowRenamable(const StringGrid &sg, const std::function<void()> &between)
{
    const QString ok = RenameStatus::Ok(), byHand = RenameStatus::ByHand();
    for (int r = 1; r < sg.rowCount(); ++r) {
        const QStringView s = sg.cellView(RenameCol::Status, r);
        if (s == ok || s == byHand)
            return true;
        if (between)
            between();
    }
    return false;
}

namespace {

// Renames the file of one candidate row (RenameRows); count goes up when it was renamed.
void renameRow(StringGrid &sg, int r, const QString &oldPath, const RenameFileSystem &fs, const RenameColors &colors,
               const std::function<void(int row, const QString &oldPath, const QString &newName)> &renamed, int &count)
{
    const QString newPath = NewPathOfRow(sg, r);
    const QString oldName = sg.cell(RenameCol::OldName, r);
    const QString newName = sg.cell(RenameCol::NewName, r);
    QString status;
    if (!fs.exists(oldPath)) {
        status = RenameStatus::FileNotFound();
    } else if (fs.exists(newPath) && newName == oldName) {
        status = RenameStatus::AlreadyExists();
    } else {
        // The new file always lies in the old one's folder.
        const FileResult result = newName.contains(u'/') || newName.contains(QChar(0)) || isDotName(newName)
                                      ? FileResult::fromErrno(EINVAL)
                                      : fs.rename(oldPath, newPath);
        if (result.ok) {
            status = RenameStatus::Renamed();
            sg.setCell(RenameCol::OldName, r, newName);
            ++count;
        } else {
            status = RenameStatus::Fail() + QStringLiteral(": ") + result.error;
        }
        sg.setCell(RenameCol::Status, r, status);
        colorRow(sg, r, status, colors);
        if (result.ok && renamed)
            renamed(r, oldPath, newName);
        return;
    }
    sg.setCell(RenameCol::Status, r, status);
    colorRow(sg, r, status, colors);
}

} // namespace

int RenameRows(StringGrid &sg, const RenameFileSystem &fs, const RenameColors &colors,
               const std::function<void(int row, const QString &oldPath, const QString &newName)> &renamed,
               const RenameStep &afterRow, const std::function<void()> &between)
{
    QList<int> candidates;
    const RenameStatus::CandidateTexts texts;
    for (int r = 1; r < sg.rowCount(); ++r) {
        if (texts.holds(sg.cellView(RenameCol::Status, r)))
            candidates << r;
        if (between)
            between();
    }
    const int total = int(candidates.size());
    int count = 0;
    for (int index = 0; index < total; ++index) {
        const int r = candidates.at(index);
        if (r >= sg.rowCount())
            break;
        const QString oldPath = OldPathOfRow(sg, r);
        renameRow(sg, r, oldPath, fs, colors, renamed, count);
        if (afterRow && !afterRow(index, total, oldPath))
            break;
    }
    return count;
}
