#include "nametools/name_validation.h"

#include "language/language_ini.h"
#include "nametools/rename_template.h"
#include "platform/freed_aside.h"
#include "platform/string_grid.h"

#include <QFile>
#include <QHash>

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

// What the file system takes of new names: the name limit of each folder asked once.
class NameLimits {
public:
    explicit NameLimits(const RenameFileSystem &fs) : m_fs(fs) {}

    // Whether a rename to folder + name would meet "File name too long": the name's encoded bytes
    // past the folder's limit, or the whole path, its ending zero byte included, past PATH_MAX. A
    // name of more UTF-16 units than the limit is too long without being counted (each unit takes
    // one byte at least).
    bool tooLong(const QString &folder, const QString &name)
    {
        const Folder &f = of(folder);
        if (name.size() > f.nameMax || folder.size() + name.size() >= PATH_MAX)
            return true;
        const qsizetype bytes = utf8Size(name);
        return bytes > f.nameMax || f.bytes + bytes >= PATH_MAX;
    }

private:
    struct Folder {
        long nameMax = NAME_MAX;
        qsizetype bytes = 0;
    };
    // Rows of one folder follow each other: the last folder is kept at hand.
    const Folder &of(const QString &folder)
    {
        if (m_last != m_folders.end() && m_last.key() == folder)
            return *m_last;
        m_last = m_folders.find(folder);
        if (m_last == m_folders.end()) {
            Folder f;
            if (m_fs.nameMax)
                f.nameMax = m_fs.nameMax(folder);
            f.bytes = utf8Size(folder);
            m_last = m_folders.insert(folder, f);
        }
        return *m_last;
    }
    const RenameFileSystem &m_fs;
    QHash<QString, Folder> m_folders;
    QHash<QString, Folder>::iterator m_last = m_folders.end();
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
    // occurs in the rows not yet checked.
    // (The lists of a long range are freed aside: millions of paths take a while to free.)
    const FreedAsideAtEnd<NameLimits> limits(fs);
    std::vector<bool> tooLong(size_t(std::max(0, end - first)));
    const FreedAsideAtEnd<QHash<QString, int>> pending;
    pending->reserve(std::max(0, end - first));
    for (int r = first; r < end; ++r) {
        tooLong[size_t(r - first)] = limits->tooLong(sg.cell(RenameCol::Path, r), sg.cell(RenameCol::NewName, r));
        if (!tooLong[size_t(r - first)])
            ++(*pending)[NewPathOfRow(sg, r)];
        if (between)
            between();
    }

    const QString notFound = RenameStatus::FileNotFound(), exists = RenameStatus::AlreadyExists(),
                  repeating = RenameStatus::Repeating(), illegal = RenameStatus::IllegalCharacter(),
                  invalid = RenameStatus::InvalidName(), ok = RenameStatus::Ok(),
                  tooLongName = RenameStatus::NameTooLong();
    sg.beginUpdate();
    for (int r = first; r < end; ++r) {
        const bool longName = tooLong[size_t(r - first)];
        QString newPath;
        bool repeated = false;
        if (!longName) {
            newPath = NewPathOfRow(sg, r);
            repeated = --pending->find(newPath).value() > 0;
        }
        const QString newName = sg.cell(RenameCol::NewName, r);
        const QString *status = &ok;
        if (!fs.exists(OldPathOfRow(sg, r)))
            status = &notFound;
        else if (longName)
            status = &tooLongName;
        else if (fs.exists(newPath))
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
        ApplyRowColors(sg, 0, colors);
    sg.endUpdate();
}

QString HandEditStatus(const StringGrid &sg, int row, const RenameFileSystem &fs)
{
    const QString newName = sg.cell(RenameCol::NewName, row);
    if (NameLimits(fs).tooLong(sg.cell(RenameCol::Path, row), newName))
        return RenameStatus::NameTooLong();
    const QString newPath = NewPathOfRow(sg, row);
    if (fs.exists(newPath) && !isCaseChangeOfSameFile(sg, row, fs))
        return RenameStatus::AlreadyExists();
    for (int r = 1; r < sg.rowCount(); ++r)
        if (r != row && NewPathOfRow(sg, r) == newPath)
            return RenameStatus::Repeating();
    if (hasIllegalCharacter(newName))
        return RenameStatus::IllegalCharacter();
    if (isDotName(newName))
        return RenameStatus::InvalidName();
    return RenameStatus::ByHand();
}

void ApplyRowColors(StringGrid &sg, int mode, const RenameColors &colors)
{
    sg.beginUpdate();
    for (int r = 1; r < sg.rowCount(); ++r) {
        if (mode != 1) {
            sg.setRowColor(r, QColor());
            continue;
        }
        const QString status = sg.cell(RenameCol::Status, r);
        if (!status.isEmpty())
            colorRow(sg, r, status, colors);
    }
    sg.endUpdate();
}

bool AnyRowRenamable(const StringGrid &sg)
{
    const QString ok = RenameStatus::Ok(), byHand = RenameStatus::ByHand();
    for (int r = 1; r < sg.rowCount(); ++r) {
        const QStringView s = sg.cellView(RenameCol::Status, r);
        if (s == ok || s == byHand)
            return true;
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
