/*
 * Helpers that build test files, read back what a write left behind, and wait on the event loop.
 * Fixtures are copied from the source tree or assembled byte by byte, with Ogg checksums computed
 * by oggPageCrc. Checks compare snapshots taken before and after: folderContents for a tree, or
 * mutagenFields, which goes through runPython and python3, with changedFields to tell the
 * difference. ScopedXdgHome changes the environment of the whole process and puts it back when
 * destroyed.
 */
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace testsupport {

void appendLe16(QByteArray &bytes, quint16 value)
{
    char d[2];
    qToLittleEndian(value, d);
    bytes.append(d, 2);
}

void appendLe32(QByteArray &bytes, quint32 value)
{
    char d[4];
    qToLittleEndian(value, d);
    bytes.append(d, 4);
}

QString python3()
{
    const QString debian = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return debian.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : debian;
}

bool mutagenAvailable()
{
    // The probe runs at the first call and its answer is kept for the life of the process.
    static const bool available = [] {
        const QString python = python3();
        if (python.isEmpty())
            return false;
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import mutagen")});
        return probe.waitForFinished(-1) && probe.exitCode() == 0;
    }();
    return available;
}

QByteArray runPython(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(python3(), QStringList {QStringLiteral("-c"), script} + args);
    // A program that could not start also ends up here. The failure is recorded without stopping
    // the test, so the caller goes on with empty output and mutagenFields returns an empty map.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << p.readAllStandardError().toStdString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

QMap<QString, QString> mutagenFields(const QString &path)
{
    // The script prints one field a line as key, tab, value. Line breaks inside a value are
    // written as a backslash and n, since the caller splits the output at line breaks.
    static const char *kScript = R"(import re, sys, mutagen
from mutagen.apev2 import APEv2
p = sys.argv[1]
def shown(v):
    return re.sub(r'encoding=<Encoding\.\w+: \d+>, ', '', repr(v))
out = []
f = mutagen.File(p)
if f is not None and f.tags is not None:
    t = f.tags
    if hasattr(t, 'version'):
        out.append(('id3v2.version', repr(t.version)))
    for k, v in t.items():
        out.append((str(k), shown(v)))
if not isinstance(getattr(f, 'tags', None), APEv2):
    try:
        for k, v in APEv2(p).items():
            out.append(('APE:' + k, shown(v)))
    except Exception:
        pass
with open(p, 'rb') as h:
    h.seek(0, 2)
    if h.tell() >= 128:
        h.seek(-128, 2)
        end = h.read(128)
        if end[:3] == b'TAG':
            out.append(('id3v1', repr(end)))
for k, v in sorted(out):
    sys.stdout.buffer.write(('%s\t%s\n' % (k, v.replace('\n', '\\n'))).encode('utf-8'))
)";
    QMap<QString, QString> fields;
    const QString text = QString::fromUtf8(runPython(QString::fromLatin1(kScript), {path}));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Split at the first tab only, so a later one would stay in the value. A key printed twice
        // keeps its last value.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        fields.insert(line.left(tab), line.mid(tab + 1));
    }
    return fields;
}

QStringList changedFields(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    keys.sort();
    QStringList changed;
    for (const QString &k : keys)
        if (before.value(k, QStringLiteral("<none>")) != after.value(k, QStringLiteral("<none>")))
            changed << k;
    return changed;
}

QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(QUAVREL_TEST_SOURCE_DIR)).filePath(relative);
}

QString copyInto(const QString &source, const QTemporaryDir &dir, const QString &newName)
{
    const QString name = newName.isEmpty() ? QFileInfo(source).fileName() : newName;
    const QString target = QDir(dir.path()).filePath(name);
    // QFile::copy does not overwrite, so a copy left from an earlier call has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return QString();
    // The copy takes over the source's permissions; a read-only fixture would otherwise give a
    // copy the test cannot write.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return target;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

std::map<std::string, std::string> folderContents(const QString &folder)
{
    std::map<std::string, std::string> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray held = QByteArrayLiteral("/");
        if (!it.fileInfo().isDir()) {
            held = readAll(path);
            if (held.size() > 64)
                held = QByteArray::number(held.size()) + " bytes, SHA-256 "
                       + QCryptographicHash::hash(held, QCryptographicHash::Sha256).toHex();
        }
        // The key keeps the separator: with folder "/tmp/t", the file "/tmp/t/a/b" is listed as
        // "/a/b".
        out.emplace(path.mid(folder.size()).toStdString(), held.toStdString());
    }
    return out;
}

int descriptorsInto(const QString &folder)
{
    // The closing slash keeps a sibling out: "/tmp/a/" does not match "/tmp/ab/x".
    const QString prefix = QDir(folder).absolutePath() + u'/';
    int found = 0;
    // QDir::System also lists broken links, which is how the descriptor of a removed file appears
    // here.
    const QStringList fds =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        char target[4096];
        const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + fd.toLatin1();
        // readlink writes no terminating zero, so the name is built from the length it returns.
        const ssize_t n = ::readlink(link.constData(), target, sizeof target);
        if (n > 0 && QFile::decodeName(QByteArray(target, n)).startsWith(prefix))
            ++found;
    }
    return found;
}

quint32 oggPageCrc(const QByteArray &page)
{
    // Polynomial 0x04C11DB7, no reflection.
    quint32 crc = 0;
    for (const char c : page) {
        // Each byte enters at the top of the register, highest bit first. Going through quint8
        // stops a byte of 0x80 or more from being sign-extended over the other bits.
        crc ^= quint32(quint8(c)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

QByteArray oggPage(quint8 flags, qint64 granule, quint32 serial, quint32 sequence, const QByteArray &laces,
                   const QByteArray &body)
{
    QByteArray page("OggS", 4);
    page += char(0);
    page += char(flags);
    // The fixed header is 27 bytes. resize leaves the added ones uninitialised, and the writes
    // below fill each of them, offsets 6 to 26.
    page.resize(27);
    qToLittleEndian<qint64>(granule, page.data() + 6);
    qToLittleEndian<quint32>(serial, page.data() + 14);
    qToLittleEndian<quint32>(sequence, page.data() + 18);
    // The checksum is computed with its own field at zero, so it can be stored only after laces
    // and body are in place.
    qToLittleEndian<quint32>(0, page.data() + 22);
    // The segment count is a single byte, so laces can hold at most 255 entries.
    page[26] = char(laces.size());
    page += laces + body;
    qToLittleEndian<quint32>(oggPageCrc(page), page.data() + 22);
    return page;
}

void mendOggPageCrc(QByteArray &bytes, qint64 pageStart)
{
    const int segs = quint8(bytes[pageStart + 26]);
    // Page length is the header, the segment table and the sum of its entries: two segments of 255
    // and 10 give 27 + 2 + 265 = 294.
    qint64 length = 27 + segs;
    for (int i = 0; i < segs; ++i)
        length += quint8(bytes[pageStart + 27 + i]);
    // The field is zeroed in a copy; in bytes itself only the four checksum bytes change.
    QByteArray page = bytes.mid(pageStart, length);
    qToLittleEndian<quint32>(0, page.data() + 22);
    qToLittleEndian<quint32>(oggPageCrc(page), bytes.data() + pageStart + 22);
}

QByteArray pngPictureBytes()
{
    return QByteArray::fromHex("89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

ScopedXdgHome::ScopedXdgHome()
{
    // Recorded apart from the value, because qgetenv returns an empty array for an unset variable
    // too.
    m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
}

ScopedXdgHome::~ScopedXdgHome()
{
    // The variables go back first; m_dir is destroyed after this body and removes the folder then.
    if (m_hadConfig)
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (m_hadData)
        qputenv("XDG_DATA_HOME", m_oldData);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString ScopedXdgHome::configHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("config"));
}
QString ScopedXdgHome::dataHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data"));
}

} // namespace testsupport

bool testsupport::waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(WaitLimitMilliseconds);
    // The condition is tested before the deadline, so one that came true during the last wait
    // still counts.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

void testsupport::waitUntil(const std::function<bool()> &done)
{
    while (!done())
        QTest::qWait(5);
}

bool testsupport::waitForPostedWork()
{
    // A marker posted behind the work already waiting: the event loop delivers in order.
    auto reached = std::make_shared<bool>(false);
    QTimer::singleShot(0, [reached] { *reached = true; });
    // This wait has no deadline, so the function returns only once the marker has run, and its
    // result is always true.
    waitUntil([reached] { return *reached; });
    return true;
}
