#include "platform/registry.h"

#include "platform/fileops.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/registry_tree.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

RegistryError::RegistryError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kHeader4 = QStringLiteral("REGEDIT4");
const QString kCurrentUser = QStringLiteral("HKEY_CURRENT_USER");
const QString kClassesRoot = QStringLiteral("HKEY_CLASSES_ROOT");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList splitPath(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// ---- the file's syntax ----

QString escapeQuoted(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    for (QChar c : s) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool readQuoted(const QString &line, qsizetype &pos, QString &out)
{
    out.clear();
    ++pos;
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c == u'\\' && pos + 1 < line.size()) {
            const QChar n = line.at(pos + 1);
            if (n == u'\\' || n == u'"')
                out += n;
            else if (n == u'n')
                out += u'\n';
            else if (n == u'r')
                out += u'\r';
            else {
                out += c;
                out += n;
            }
            pos += 2;
            continue;
        }
        out += c;
        ++pos;
    }
    return false;
}

// Bytes as "xx,xx,..."; with firstLineUsed >= 0 the list is wrapped as the export syntax does.
QString hexBytes(const QByteArray &bytes, int firstLineUsed)
{
    QString out;
    const bool wrap = firstLineUsed >= 0;
    int col = firstLineUsed;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += QString::asprintf("%02x", quint8(bytes.at(i)));
        col += 2;
        if (i + 1 < bytes.size()) {
            out += u',';
            ++col;
            if (wrap && col > 76) {
                out += QStringLiteral("\\\n  ");
                col = 2;
            }
        }
    }
    return out;
}

bool parseHexBytes(const QString &list, QByteArray &out)
{
    out.clear();
    const QString t = list.trimmed();
    if (t.isEmpty())
        return true;
    for (const QString &part : t.split(u',')) {
        bool ok = false;
        const QString p = part.trimmed();
        const uint b = p.toUInt(&ok, 16);
        if (!ok || p.size() > 2 || b > 0xff)
            return false;
        out.append(char(b));
    }
    return true;
}

// The lines of a registry file, one at a time, without their line breaks (LF, with a CR before it
// dropped). The file is UTF-16 after an FF FE mark, else UTF-8 when it is valid UTF-8 (after an
// optional mark; with the mark, faulty sequences read as replacement characters), else
// Windows-1252. UTF-8 lines are decoded one by one, so that reading costs no second copy of the file.
class LineReader {
public:
    explicit LineReader(const QByteArray &bytes) : m_bytes(bytes)
    {
        if (bytes.startsWith("\xff\xfe")) {
            m_text = QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes).sliced(2));
        } else if (bytes.startsWith("\xef\xbb\xbf")) {
            // The text after the mark is read as QString::fromUtf8 reads it: a second mark goes too.
            m_pos = QByteArrayView(bytes).sliced(3).startsWith("\xef\xbb\xbf") ? 6 : 3;
        } else if (!TextCodec::isValidUtf8(bytes)) {
            QStringDecoder cp1252("windows-1252");
            m_text = cp1252.isValid() ? cp1252(bytes) : QString::fromLatin1(bytes);
        }
        m_utf8 = m_text.isNull();
        m_size = m_utf8 ? bytes.size() : m_text.size();
        m_atEnd = m_pos > m_size;
    }

    // The next line, false after the last one (a file ending in a line break has an empty last line).
    bool next(QString &line)
    {
        if (m_atEnd)
            return false;
        qsizetype end = m_utf8 ? m_bytes.indexOf('\n', m_pos) : m_text.indexOf(u'\n', m_pos);
        if (end < 0) {
            end = m_size;
            m_atEnd = true;
        }
        qsizetype stop = end;
        if (stop > m_pos && (m_utf8 ? m_bytes.at(stop - 1) == '\r' : m_text.at(stop - 1) == u'\r'))
            --stop;
        line = m_utf8 ? TextCodec::decodeUtf8Piece(QByteArrayView(m_bytes).sliced(m_pos, stop - m_pos))
                      : m_text.sliced(m_pos, stop - m_pos);
        m_pos = end + 1;
        return true;
    }

private:
    const QByteArray &m_bytes;
    QString m_text; // the decoded file, when it is not UTF-8
    bool m_utf8 = true;
    qsizetype m_pos = 0;
    qsizetype m_size = 0;
    bool m_atEnd = false;
};

class Parser {
public:
    // No key of the program lies more than a few levels deep or holds more than a few hundred
    // values; these bounds keep a damaged file from costing gigabytes or minutes.
    static constexpr qsizetype MaxKeyDepth = RegistryStore::MaxKeyDepth;
    static constexpr size_t MaxValuesPerKey = RegistryStore::MaxValuesPerKey;
    static constexpr qsizetype MaxProblems = 100;

    Parser(RegistryTree &tree, QStringList &problems) : m_tree(tree), m_problems(problems) {}

    void parse(const QByteArray &bytes)
    {
        LineReader lines(bytes);
        bool headerSeen = false;
        QString read;
        for (qsizetype i = 0; lines.next(read); ++i) {
            const QString line = read.trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (!headerSeen) {
                headerSeen = true;
                if (line == kHeader || line == kHeader4)
                    continue;
                problem(i, QStringLiteral("no \"%1\" header").arg(kHeader));
            }
            if (line.startsWith(u'['))
                keyLine(i, line);
            else if (line.startsWith(u'"') || line.startsWith(u'@'))
                valueLine(i, line, lines);
            else
                problem(i, QStringLiteral("unreadable line"));
        }
        if (m_moreProblems > 0)
            m_problems << QStringLiteral("%1 more problems").arg(m_moreProblems);
    }

private:
    void problem(qsizetype index, const QString &what)
    {
        if (m_problems.size() < MaxProblems)
            m_problems << QStringLiteral("line %1: %2").arg(index + 1).arg(what);
        else
            ++m_moreProblems;
    }

    void keyLine(qsizetype index, const QString &line)
    {
        m_current = RegistryTree::None;
        m_skipping = true;
        const qsizetype close = line.lastIndexOf(u']');
        if (close < 0) {
            problem(index, QStringLiteral("key without \"]\""));
            return;
        }
        QString path = line.mid(1, close - 1);
        const bool remove = path.startsWith(u'-');
        if (remove)
            path.remove(0, 1);
        QStringList parts = splitPath(path);
        if (parts.isEmpty()) {
            problem(index, QStringLiteral("empty key"));
            return;
        }
        const QString hive = parts.takeFirst();
        if (sameName(hive, kClassesRoot))
            parts = QStringList {QStringLiteral("Software"), QStringLiteral("Classes")} + parts;
        else if (!sameName(hive, kCurrentUser)) {
            problem(index, QStringLiteral("key of another hive: %1").arg(hive));
            return;
        }
        if (parts.size() > MaxKeyDepth) {
            problem(index, QStringLiteral("key more than %1 levels deep").arg(MaxKeyDepth));
            return;
        }
        if (remove) {
            if (parts.isEmpty())
                return;
            RegistryTree::Id k = RegistryTree::Root;
            const QString last = parts.takeLast();
            for (const QString &p : parts) {
                k = m_tree.child(k, p);
                if (k == RegistryTree::None)
                    return;
            }
            m_tree.removeChild(k, last);
            return;
        }
        RegistryTree::Id k = RegistryTree::Root;
        for (const QString &p : std::as_const(parts))
            k = m_tree.childOrCreate(k, p);
        m_current = k;
        m_skipping = false;
    }

    void valueLine(qsizetype &index, const QString &first, LineReader &lines)
    {
        QString line = first;
        // Hex data continues on the next lines after a trailing backslash.
        QString more;
        while (line.endsWith(u'\\') && line.contains(QLatin1String("=hex"), Qt::CaseInsensitive) && lines.next(more)) {
            ++index;
            line.chop(1);
            line += more.trimmed();
        }
        if (m_current == RegistryTree::None) {
            // The values of a key that could not be read were counted with its header line.
            if (!m_skipping)
                problem(index, QStringLiteral("value outside a key"));
            return;
        }
        QString name;
        qsizetype pos = 0;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (!readQuoted(line, pos, name)) {
            problem(index, QStringLiteral("value name without closing quote"));
            return;
        }
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size() || line.at(pos) != u'=') {
            problem(index, QStringLiteral("value without \"=\""));
            return;
        }
        const QString data = line.mid(pos + 1).trimmed();
        if (data == QLatin1String("-")) {
            m_tree.removeValue(m_current, name);
            return;
        }
        if (data.startsWith(u'"')) {
            qsizetype p = 0;
            QString text;
            if (!readQuoted(data, p, text) || !data.mid(p).trimmed().isEmpty()) {
                problem(index, QStringLiteral("unreadable string value"));
                return;
            }
            set(index, name, RegDataType::String, text, 0);
            return;
        }
        if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QString digits = data.mid(6).trimmed();
            bool ok = false;
            const quint32 n = digits.toUInt(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > 8) {
                problem(index, QStringLiteral("unreadable number value"));
                return;
            }
            set(index, name, RegDataType::Integer, QString(), n);
            return;
        }
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            const qsizetype colon = data.indexOf(u':');
            QByteArray bytes;
            if (colon < 0 || !parseHexBytes(data.mid(colon + 1), bytes)) {
                problem(index, QStringLiteral("unreadable hex value"));
                return;
            }
            const QString kind = data.left(colon).toLower();
            if (kind == QLatin1String("hex(1)") && bytes.size() % 2 == 0) {
                QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes);
                while (text.endsWith(QChar(0)))
                    text.chop(1);
                set(index, name, RegDataType::String, text, 0);
            } else if (kind == QLatin1String("hex(4)") && bytes.size() == 4) {
                const quint32 n = quint8(bytes[0]) | quint8(bytes[1]) << 8 | quint8(bytes[2]) << 16
                                  | quint32(quint8(bytes[3])) << 24;
                set(index, name, RegDataType::Integer, QString(), n);
            } else {
                set(index, name, RegDataType::Other, kind + u':' + hexBytes(bytes, -1), 0);
            }
            return;
        }
        problem(index, QStringLiteral("value of unknown type"));
    }

    void set(qsizetype index, const QString &name, RegDataType type, const QString &text, quint32 number)
    {
        if (size_t(m_tree.valueCount(m_current)) >= MaxValuesPerKey
            && m_tree.value(m_current, name) == RegistryTree::None) {
            problem(index, QStringLiteral("more than %1 values in one key").arg(MaxValuesPerKey));
            return;
        }
        m_tree.setValue(m_tree.valueOrCreate(m_current, name), type, text, number);
    }

    RegistryTree &m_tree;
    QStringList &m_problems;
    RegistryTree::Id m_current = RegistryTree::None;
    bool m_skipping = false;
    qsizetype m_moreProblems = 0;
};

void writeValue(QByteArray &out, const RegistryTree &tree, RegistryTree::Id v)
{
    const QString name = tree.valueName(v);
    const QString text = tree.valueText(v);
    QString line = name.isEmpty() ? QStringLiteral("@=") : u'"' + escapeQuoted(name) + QStringLiteral("\"=");
    switch (tree.valueType(v)) {
    case RegDataType::String:
        if (text.contains(u'\n') || text.contains(u'\r')) {
            // Line breaks cannot stand in a quoted string of this syntax: the UTF-16 form it has for them.
            QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            bytes.append(2, '\0');
            line += QStringLiteral("hex(1):");
            line += hexBytes(bytes, int(line.size()));
        } else {
            line += u'"' + escapeQuoted(text) + u'"';
        }
        break;
    case RegDataType::Integer:
        line += QStringLiteral("dword:") + QString::asprintf("%08x", tree.valueNumber(v));
        break;
    case RegDataType::Other:
    case RegDataType::Unknown:
        line += text;
        break;
    }
    TextCodec::appendUtf8(out, line);
    out += '\n';
}

void writeKey(QByteArray &out, const RegistryTree &tree, RegistryTree::Id key, const QString &path)
{
    out += '[';
    TextCodec::appendUtf8(out, path);
    out += "]\n";
    for (RegistryTree::Id v = tree.firstValue(key); v != RegistryTree::None; v = tree.nextValue(key, v))
        writeValue(out, tree, v);
    out += '\n';
    for (RegistryTree::Id k = tree.firstChild(key); k != RegistryTree::None; k = tree.nextChild(key, k))
        writeKey(out, tree, k, path + u'\\' + tree.keyName(k));
}

} // namespace

// ---- the store ----

struct RegistryStore::Data {
    QString filePath;
    RegistryTree tree;
    bool dirty = false;
    bool isInstance = false;
    QString lastError;
    QStringList problems;
    bool damaged = false; // the file on disk is not what we would write: keep it before replacing
    bool originalUnreadable = false;
    QByteArray originalBytes;
    QString backupPath;
    std::unique_ptr<QTimer> timer;

    RegistryTree::Id walk(const QStringList &path, bool create)
    {
        RegistryTree::Id k = RegistryTree::Root;
        for (const QString &p : path) {
            k = create ? tree.childOrCreate(k, p) : tree.child(k, p);
            if (k == RegistryTree::None)
                break;
        }
        return k;
    }
};

RegistryStore::RegistryStore(const QString &filePath) : d(std::make_unique<Data>())
{
    d->filePath = filePath;
    QFile file(filePath);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            d->originalBytes = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                d->originalUnreadable = true;
                d->problems << QStringLiteral("cannot read the file: %1").arg(file.errorString());
            } else {
                Parser(d->tree, d->problems).parse(d->originalBytes);
            }
        } else {
            d->originalUnreadable = true;
            d->problems << QStringLiteral("cannot read the file: %1").arg(file.errorString());
        }
        d->damaged = !d->problems.isEmpty();
        // The original is kept only to be copied aside before a save replaces it.
        if (!d->damaged || d->originalUnreadable)
            d->originalBytes.clear();
        if (d->damaged)
            qWarning().noquote() << "Registry file" << filePath
                                 << "could not be read completely:" << d->problems.join(QStringLiteral("; "));
    }
    if (QCoreApplication::instance()) {
        d->timer = std::make_unique<QTimer>();
        d->timer->setSingleShot(true);
        d->timer->setInterval(0);
        QObject::connect(d->timer.get(), &QTimer::timeout, [this] { flush(); });
    }
}

RegistryStore::~RegistryStore()
{
    if (d->dirty)
        flush();
}

QString RegistryStore::defaultFilePath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Quavrel/registry.reg");
}

namespace {
std::unique_ptr<RegistryStore> &instanceSlot()
{
    static std::unique_ptr<RegistryStore> store;
    return store;
}
} // namespace

RegistryStore &RegistryStore::instance()
{
    auto &slot = instanceSlot();
    const QString path = defaultFilePath();
    if (!slot || slot->filePath() != path) {
        if (slot)
            slot->d->dirty = false; // its folder is gone or no longer ours: drop it
        slot = std::make_unique<RegistryStore>(path);
        slot->d->isInstance = true;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            RegistryStore *store = slot.get();
            QObject::connect(app, &QCoreApplication::aboutToQuit, store->d->timer.get(), [store] { store->flush(); });
        }
    }
    return *slot;
}

bool FlushRegistry()
{
    return RegistryStore::instance().flush();
}

QString RegistryStore::filePath() const
{
    return d->filePath;
}
bool RegistryStore::hasPendingChanges() const
{
    return d->dirty;
}
QString RegistryStore::lastError() const
{
    return d->lastError;
}
QStringList RegistryStore::loadProblems() const
{
    return d->problems;
}
QString RegistryStore::backupPath() const
{
    return d->backupPath;
}

QByteArray RegistryStore::toRegText() const
{
    QByteArray out = kHeader.toUtf8() + "\n\n";
    const RegistryTree &tree = d->tree;
    for (RegistryTree::Id k = tree.firstChild(RegistryTree::Root); k != RegistryTree::None;
         k = tree.nextChild(RegistryTree::Root, k))
        writeKey(out, tree, k, kCurrentUser + u'\\' + tree.keyName(k));
    return out;
}

void RegistryStore::changed()
{
    d->tree.compactWhenWasteful();
    d->dirty = true;
    if (d->timer && !d->timer->isActive())
        d->timer->start();
}

bool RegistryStore::backupUnreadableOriginal()
{
    if (d->originalUnreadable) {
        d->lastError = LangFormat(
            LanguageText("SettingsFile", 1, "The settings file \"%s\" could not be read; it is left as it is."),
            {d->filePath});
        return false;
    }
    QString target = d->filePath + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = d->filePath + QStringLiteral(".bad%1").arg(n);
    const FileResult kept = fileops::saveWholeFile(target, d->originalBytes);
    if (!kept) {
        d->lastError = LangFormat(
            LanguageText("SettingsFile", 2, "The damaged settings file \"%s\" could not be kept as \"%s\": %s"),
            {d->filePath, target, kept.error});
        return false;
    }
    d->backupPath = target;
    qWarning().noquote() << "The damaged registry file was kept as" << target;
    return true;
}

bool RegistryStore::keepDamagedOriginal()
{
    if (!d->damaged)
        return true;
    if (!backupUnreadableOriginal())
        return false;
    d->damaged = false;
    return true;
}

bool RegistryStore::flush()
{
    if (d->timer)
        d->timer->stop();
    if (!d->dirty)
        return true;
    if (d->isInstance && defaultFilePath() != d->filePath) {
        d->dirty = false; // the configuration folder changed under us (tests): nothing to save here
        return false;
    }
    if (!keepDamagedOriginal())
        return false;
    QDir().mkpath(QFileInfo(d->filePath).absolutePath());
    const FileResult saved = fileops::saveWholeFile(d->filePath, toRegText());
    if (!saved) {
        d->lastError = LangFormat(LanguageText("SettingsFile", 3, "The settings file \"%s\" could not be written: %s"),
                                  {d->filePath, saved.error});
        qWarning().noquote() << d->lastError;
        return false;
    }
    d->dirty = false;
    d->lastError.clear();
    return true;
}

// ---- TRegistry ----

TRegistry::TRegistry() = default;
TRegistry::TRegistry(RegistryStore &store) : m_store(&store) {}
TRegistry::~TRegistry() = default;

RegistryStore &TRegistry::store() const
{
    return m_store ? *m_store : RegistryStore::instance();
}

void TRegistry::SetRootKey(RegRootKey root)
{
    CloseKey();
    m_root = root;
}

QString TRegistry::CurrentPath() const
{
    return m_open ? m_path.join(u'\\') : QString();
}

QStringList TRegistry::resolve(const QString &key) const
{
    QStringList parts = splitPath(key);
    if (m_open && !key.startsWith(u'\\'))
        parts = m_path + parts;
    return parts;
}

QStringList TRegistry::absolute(const QStringList &rel) const
{
    if (m_root == HKEY_CLASSES_ROOT)
        return QStringList {QStringLiteral("Software"), QStringLiteral("Classes")} + rel;
    return rel;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    const QStringList rel = resolve(key);
    RegistryStore::Data &d = *store().d;
    RegistryTree::Id k = d.walk(absolute(rel), false);
    if (k == RegistryTree::None && canCreate) {
        d.walk(absolute(rel), true);
        store().changed();
        k = d.walk(absolute(rel), false);
    }
    if (k == RegistryTree::None)
        return false;
    // Keep the stored spelling of each level.
    QStringList spelled;
    RegistryTree::Id walker = d.walk(absolute({}), false);
    for (const QString &p : rel) {
        walker = d.tree.child(walker, p);
        spelled << d.tree.keyName(walker);
    }
    m_path = spelled;
    m_open = true;
    m_readOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    if (!OpenKey(key, false))
        return false;
    m_readOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    m_open = false;
    m_readOnly = false;
    m_path.clear();
}

bool TRegistry::KeyExists(const QString &key) const
{
    return store().d->walk(absolute(resolve(key)), false) != RegistryTree::None;
}

bool TRegistry::DeleteKey(const QString &key)
{
    QStringList path = absolute(resolve(key));
    if (path.isEmpty() || (m_root == HKEY_CLASSES_ROOT && path.size() <= 2))
        return false;
    const QString last = path.takeLast();
    const RegistryTree::Id parent = store().d->walk(path, false);
    if (parent == RegistryTree::None || !store().d->tree.removeChild(parent, last))
        return false;
    store().changed();
    return true;
}

namespace {
// The value name of the open key, or None.
RegistryTree::Id findValue(RegistryStore::Data &d, const QStringList &path, bool open, const QString &name)
{
    if (!open)
        return RegistryTree::None;
    const RegistryTree::Id k = d.walk(path, false);
    return k == RegistryTree::None ? RegistryTree::None : d.tree.value(k, name);
}
} // namespace

bool TRegistry::ValueExists(const QString &name) const
{
    return findValue(*store().d, absolute(m_path), m_open, name) != RegistryTree::None;
}

RegDataType TRegistry::GetDataType(const QString &name) const
{
    const RegistryTree::Id v = findValue(*store().d, absolute(m_path), m_open, name);
    return v == RegistryTree::None ? RegDataType::Unknown : store().d->tree.valueType(v);
}

QString TRegistry::ReadString(const QString &name) const
{
    const RegistryTree::Id v = findValue(*store().d, absolute(m_path), m_open, name);
    if (v == RegistryTree::None)
        return QString();
    const RegistryTree &tree = store().d->tree;
    if (tree.valueType(v) != RegDataType::String)
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return tree.valueText(v);
}

int TRegistry::ReadInteger(const QString &name) const
{
    const RegistryTree::Id v = findValue(*store().d, absolute(m_path), m_open, name);
    if (v == RegistryTree::None)
        throw RegistryError(QStringLiteral("Failed to get data for '%1'").arg(name));
    const RegistryTree &tree = store().d->tree;
    if (tree.valueType(v) != RegDataType::Integer)
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return int(tree.valueNumber(v));
}

bool TRegistry::ReadBool(const QString &name) const
{
    return ReadInteger(name) != 0;
}

void TRegistry::writeValue(const QString &name, RegDataType type, const QString &text, quint32 number)
{
    RegistryStore::Data &d = *store().d;
    const RegistryTree::Id k = m_open && !m_readOnly ? d.walk(absolute(m_path), false) : RegistryTree::None;
    if (k == RegistryTree::None)
        throw RegistryError(QStringLiteral("Failed to set data for '%1'").arg(name));
    bool created = false;
    const RegistryTree::Id v = d.tree.valueOrCreate(k, name, &created);
    // Nothing changes, and no save is due, when the value holds that already.
    if (!created && d.tree.valueEquals(v, type, text, number))
        return;
    d.tree.setValue(v, type, text, number);
    store().changed();
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    writeValue(name, RegDataType::String, value, 0);
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    writeValue(name, RegDataType::Integer, QString(), quint32(value));
}

void TRegistry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::DeleteValue(const QString &name)
{
    if (!m_open || m_readOnly)
        return false;
    const RegistryTree::Id k = store().d->walk(absolute(m_path), false);
    if (k == RegistryTree::None || !store().d->tree.removeValue(k, name))
        return false;
    store().changed();
    return true;
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    if (!m_open)
        return names;
    const RegistryTree &tree = store().d->tree;
    const RegistryTree::Id k = store().d->walk(absolute(m_path), false);
    if (k != RegistryTree::None)
        for (RegistryTree::Id v = tree.firstValue(k); v != RegistryTree::None; v = tree.nextValue(k, v))
            names << tree.valueName(v);
    return names;
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    const RegistryTree &tree = store().d->tree;
    const RegistryTree::Id k = store().d->walk(absolute(m_open ? m_path : QStringList()), false);
    if (k != RegistryTree::None)
        for (RegistryTree::Id c = tree.firstChild(k); c != RegistryTree::None; c = tree.nextChild(k, c))
            names << tree.keyName(c);
    return names;
}

bool TRegistry::HasSubKeys() const
{
    return !GetKeyNames().isEmpty();
}
