#include "platform/registry.h"

#include "platform/fileops.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <vector>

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

struct Value {
    QString name;
    RegDataType type = RegDataType::String;
    QString text;       // String: the text; Other: the data as written after "="
    quint32 number = 0; // Integer
};

// Names are looked up through a hash of their case-folded form, so that loading and filling a key
// with many values or sub-keys stays linear.
QString nameKey(const QString &n)
{
    return n.toCaseFolded();
}

// Removes the entry named n from items and its index; the index is made again for the entries after it.
template<typename Items, typename NameOf>
bool removeIndexed(Items &items, QHash<QString, size_t> &index, const QString &n, NameOf name)
{
    const auto it = index.constFind(nameKey(n));
    if (it == index.cend())
        return false;
    items.erase(items.begin() + qsizetype(*it));
    index.clear();
    for (size_t i = 0; i < items.size(); ++i)
        index.insert(nameKey(name(items[i])), i);
    return true;
}

struct Key {
    QString name;
    std::vector<std::unique_ptr<Key>> keys;
    std::vector<Value> values;
    QHash<QString, size_t> keyIndex;
    QHash<QString, size_t> valueIndex;

    Key *child(const QString &n) const
    {
        const auto it = keyIndex.constFind(nameKey(n));
        return it == keyIndex.cend() ? nullptr : keys[*it].get();
    }
    Key *childOrCreate(const QString &n)
    {
        if (Key *k = child(n))
            return k;
        keyIndex.insert(nameKey(n), keys.size());
        keys.push_back(std::make_unique<Key>());
        keys.back()->name = n;
        return keys.back().get();
    }
    bool removeChild(const QString &n)
    {
        return removeIndexed(keys, keyIndex, n,
                             [](const std::unique_ptr<Key> &k) -> const QString & { return k->name; });
    }
    const Value *value(const QString &n) const
    {
        const auto it = valueIndex.constFind(nameKey(n));
        return it == valueIndex.cend() ? nullptr : &values[*it];
    }
    Value &valueOrCreate(const QString &n)
    {
        if (const Value *v = value(n))
            return values[size_t(v - values.data())];
        valueIndex.insert(nameKey(n), values.size());
        values.push_back(Value {n, RegDataType::String, QString(), 0});
        return values.back();
    }
    bool removeValue(const QString &n)
    {
        return removeIndexed(values, valueIndex, n, [](const Value &v) -> const QString & { return v.name; });
    }
};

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

QString decodeFileText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xff\xfe"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252(bytes);
    return QString::fromLatin1(bytes);
}

class Parser {
public:
    // No key of the program lies more than a few levels deep or holds more than a few hundred
    // values; these bounds keep a damaged file from costing gigabytes or minutes.
    static constexpr qsizetype MaxKeyDepth = RegistryStore::MaxKeyDepth;
    static constexpr size_t MaxValuesPerKey = RegistryStore::MaxValuesPerKey;
    static constexpr qsizetype MaxProblems = 100;

    Parser(Key &root, QStringList &problems) : m_root(root), m_problems(problems) {}

    void parse(const QString &text)
    {
        QStringList lines = text.split(u'\n');
        for (QString &l : lines)
            if (l.endsWith(u'\r'))
                l.chop(1);
        bool headerSeen = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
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
        m_current = nullptr;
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
            Key *k = &m_root;
            const QString last = parts.takeLast();
            for (const QString &p : parts) {
                k = k->child(p);
                if (!k)
                    return;
            }
            k->removeChild(last);
            return;
        }
        Key *k = &m_root;
        for (const QString &p : std::as_const(parts))
            k = k->childOrCreate(p);
        m_current = k;
        m_skipping = false;
    }

    void valueLine(qsizetype &index, const QString &first, const QStringList &lines)
    {
        QString line = first;
        // Hex data continues on the next lines after a trailing backslash.
        while (line.endsWith(u'\\') && line.contains(QLatin1String("=hex"), Qt::CaseInsensitive)
               && index + 1 < lines.size()) {
            line.chop(1);
            line += lines.at(++index).trimmed();
        }
        if (!m_current) {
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
            m_current->removeValue(name);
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
        if (m_current->values.size() >= MaxValuesPerKey && !m_current->value(name)) {
            problem(index, QStringLiteral("more than %1 values in one key").arg(MaxValuesPerKey));
            return;
        }
        Value &v = m_current->valueOrCreate(name);
        v.type = type;
        v.text = text;
        v.number = number;
    }

    Key &m_root;
    QStringList &m_problems;
    Key *m_current = nullptr;
    bool m_skipping = false;
    qsizetype m_moreProblems = 0;
};

void writeValue(QString &out, const Value &v)
{
    QString line = v.name.isEmpty() ? QStringLiteral("@=") : u'"' + escapeQuoted(v.name) + QStringLiteral("\"=");
    switch (v.type) {
    case RegDataType::String:
        if (v.text.contains(u'\n') || v.text.contains(u'\r')) {
            // Line breaks cannot stand in a quoted string of this syntax: the UTF-16 form it has for them.
            QByteArray bytes(reinterpret_cast<const char *>(v.text.utf16()), v.text.size() * 2);
            bytes.append(2, '\0');
            line += QStringLiteral("hex(1):");
            line += hexBytes(bytes, int(line.size()));
        } else {
            line += u'"' + escapeQuoted(v.text) + u'"';
        }
        break;
    case RegDataType::Integer:
        line += QStringLiteral("dword:") + QString::asprintf("%08x", v.number);
        break;
    case RegDataType::Other:
    case RegDataType::Unknown:
        line += v.text;
        break;
    }
    out += line;
    out += u'\n';
}

void writeKey(QString &out, const Key &key, const QString &path)
{
    out += u'[' + path + QStringLiteral("]\n");
    for (const Value &v : key.values)
        writeValue(out, v);
    out += u'\n';
    for (const auto &k : key.keys)
        writeKey(out, *k, path + u'\\' + k->name);
}

} // namespace

// ---- the store ----

struct RegistryStore::Data {
    QString filePath;
    Key root;
    bool dirty = false;
    bool isInstance = false;
    QString lastError;
    QStringList problems;
    bool damaged = false; // the file on disk is not what we would write: keep it before replacing
    bool originalUnreadable = false;
    QByteArray originalBytes;
    QString backupPath;
    std::unique_ptr<QTimer> timer;

    Key *walk(const QStringList &path, bool create)
    {
        Key *k = &root;
        for (const QString &p : path) {
            Key *next = create ? k->childOrCreate(p) : k->child(p);
            if (!next)
                return nullptr;
            k = next;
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
                Parser(d->root, d->problems).parse(decodeFileText(d->originalBytes));
            }
        } else {
            d->originalUnreadable = true;
            d->problems << QStringLiteral("cannot read the file: %1").arg(file.errorString());
        }
        d->damaged = !d->problems.isEmpty();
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
    QString out = kHeader + QStringLiteral("\n\n");
    for (const auto &k : d->root.keys)
        writeKey(out, *k, kCurrentUser + u'\\' + k->name);
    return out.toUtf8();
}

void RegistryStore::changed()
{
    d->dirty = true;
    if (d->timer && !d->timer->isActive())
        d->timer->start();
}

bool RegistryStore::backupUnreadableOriginal()
{
    if (d->originalUnreadable) {
        d->lastError = QStringLiteral("The registry file %1 could not be read; it is left as it is.").arg(d->filePath);
        return false;
    }
    QString target = d->filePath + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = d->filePath + QStringLiteral(".bad%1").arg(n);
    const FileResult kept = fileops::saveWholeFile(target, d->originalBytes);
    if (!kept) {
        d->lastError = QStringLiteral("The damaged registry file %1 could not be kept as %2: %3")
                           .arg(d->filePath, target, kept.error);
        return false;
    }
    d->backupPath = target;
    qWarning().noquote() << "The damaged registry file was kept as" << target;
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
    if (d->damaged) {
        if (!backupUnreadableOriginal())
            return false;
        d->damaged = false;
    }
    QDir().mkpath(QFileInfo(d->filePath).absolutePath());
    const FileResult saved = fileops::saveWholeFile(d->filePath, toRegText());
    if (!saved) {
        d->lastError = QStringLiteral("The registry file %1 could not be written: %2").arg(d->filePath, saved.error);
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
    Key *k = store().d->walk(absolute(rel), false);
    if (!k && canCreate) {
        store().d->walk(absolute(rel), true);
        store().changed();
        k = store().d->walk(absolute(rel), false);
    }
    if (!k)
        return false;
    // Keep the stored spelling of each level.
    QStringList spelled;
    Key *walker = store().d->walk(absolute({}), false);
    for (const QString &p : rel) {
        walker = walker->child(p);
        spelled << walker->name;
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
    return store().d->walk(absolute(resolve(key)), false) != nullptr;
}

bool TRegistry::DeleteKey(const QString &key)
{
    QStringList path = absolute(resolve(key));
    if (path.isEmpty() || (m_root == HKEY_CLASSES_ROOT && path.size() <= 2))
        return false;
    const QString last = path.takeLast();
    Key *parent = store().d->walk(path, false);
    if (!parent || !parent->removeChild(last))
        return false;
    store().changed();
    return true;
}

namespace {
const Value *findValue(RegistryStore::Data &d, const QStringList &path, bool open, const QString &name)
{
    if (!open)
        return nullptr;
    const Key *k = d.walk(path, false);
    return k ? k->value(name) : nullptr;
}
} // namespace

bool TRegistry::ValueExists(const QString &name) const
{
    return findValue(*store().d, absolute(m_path), m_open, name) != nullptr;
}

RegDataType TRegistry::GetDataType(const QString &name) const
{
    const Value *v = findValue(*store().d, absolute(m_path), m_open, name);
    return v ? v->type : RegDataType::Unknown;
}

QString TRegistry::ReadString(const QString &name) const
{
    const Value *v = findValue(*store().d, absolute(m_path), m_open, name);
    if (!v)
        return QString();
    if (v->type != RegDataType::String)
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v->text;
}

int TRegistry::ReadInteger(const QString &name) const
{
    const Value *v = findValue(*store().d, absolute(m_path), m_open, name);
    if (!v)
        throw RegistryError(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v->type != RegDataType::Integer)
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return int(v->number);
}

bool TRegistry::ReadBool(const QString &name) const
{
    return ReadInteger(name) != 0;
}

namespace {
// The value to write, created when missing; *created tells whether it is new.
Value &writableValue(RegistryStore::Data &d, const QStringList &path, bool open, bool readOnly, const QString &name,
                     bool *created)
{
    Key *k = open && !readOnly ? d.walk(path, false) : nullptr;
    if (!k)
        throw RegistryError(QStringLiteral("Failed to set data for '%1'").arg(name));
    *created = k->value(name) == nullptr;
    return k->valueOrCreate(name);
}
} // namespace

void TRegistry::WriteString(const QString &name, const QString &value)
{
    bool created = false;
    Value &v = writableValue(*store().d, absolute(m_path), m_open, m_readOnly, name, &created);
    if (!created && v.type == RegDataType::String && v.text == value)
        return;
    v.type = RegDataType::String;
    v.text = value;
    v.number = 0;
    store().changed();
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    bool created = false;
    Value &v = writableValue(*store().d, absolute(m_path), m_open, m_readOnly, name, &created);
    if (!created && v.type == RegDataType::Integer && v.number == quint32(value))
        return;
    v.type = RegDataType::Integer;
    v.text.clear();
    v.number = quint32(value);
    store().changed();
}

void TRegistry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::DeleteValue(const QString &name)
{
    if (!m_open || m_readOnly)
        return false;
    Key *k = store().d->walk(absolute(m_path), false);
    if (!k || !k->removeValue(name))
        return false;
    store().changed();
    return true;
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    if (!m_open)
        return names;
    if (const Key *k = store().d->walk(absolute(m_path), false))
        for (const Value &v : k->values)
            names << v.name;
    return names;
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    if (const Key *k = store().d->walk(absolute(m_open ? m_path : QStringList()), false))
        for (const auto &c : k->keys)
            names << c->name;
    return names;
}

bool TRegistry::HasSubKeys() const
{
    return !GetKeyNames().isEmpty();
}
