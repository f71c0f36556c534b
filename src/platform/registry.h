#pragma once

// The program's registry: a small store of keys and typed values in the shape of the Windows
// registry, kept in one text file in the .reg export syntax at
// $XDG_CONFIG_HOME/Quavrel/registry.reg (~/.config when the variable is unset).
//
// - Hives: HKEY_CURRENT_USER, and HKEY_CLASSES_ROOT as a view of HKEY_CURRENT_USER\Software\Classes.
// - Keys are addressed with "\" paths. Key and value names compare without regard to letter case,
//   keep the spelling they were created with and keep their insertion order. Value names may hold
//   any character, "/" and "\" included. The empty value name is the key's default value ("@").
// - Values are strings or numbers (DWORD). Values of other types found in the file (hex data) are
//   kept and written back as they were; reading them as a string or number raises RegistryError.
// - Changes are saved once per burst (a zero-interval timer of the event loop), on flush() and when
//   the application quits. Saving goes through QSaveFile.
// - A file that cannot be read completely (a damaged or hand-edited file) loads what it can. Before
//   the first save replaces it, the original is copied beside it as registry.reg.bad (or
//   registry.reg.bad2, .bad3 ... when that name is taken); a file that could neither be read nor
//   copied is never overwritten, and the store then keeps its changes in memory only. Keys nested
//   deeper than MaxKeyDepth and values past MaxValuesPerKey in one key count as unreadable.
//
// TRegistry is the access object the program uses, modelled on the registry class it was designed
// with: RootKey, OpenKey / CloseKey, Read* / Write*, ValueExists, KeyExists, DeleteKey, DeleteValue,
// GetValueNames, GetKeyNames. Everything runs on the user-interface thread.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <stdexcept>

class QTimer;

// Raised by reads of a value of another type, reads of a missing number, and writes that cannot be
// made (no key open, or the open key was deleted).
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString &message);
    QString message() const { return QString::fromStdString(what()); }
};

enum RegRootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER };

enum class RegDataType { Unknown, String, Integer, Other };

class RegistryStore {
public:
    // A store on the given file, loaded at once (a missing file is an empty store).
    explicit RegistryStore(const QString &filePath);
    // Saves pending changes.
    ~RegistryStore();
    RegistryStore(const RegistryStore &) = delete;
    RegistryStore &operator=(const RegistryStore &) = delete;

    // The program's store at defaultFilePath(). When XDG_CONFIG_HOME has changed since the store was
    // made (tests use a temporary folder per test), the old store is dropped without saving and
    // a new one is loaded from the new place.
    static RegistryStore &instance();
    static QString defaultFilePath();

    QString filePath() const;
    // Saves now when anything changed since the last save. False, with lastError(), when the file
    // could not be written (or must not be, see above); the changes stay pending.
    bool flush();
    bool hasPendingChanges() const;
    QString lastError() const;
    // What could not be read from the file ("line 12: ..."); empty for a clean file.
    QStringList loadProblems() const;
    // Where the unreadable original was kept, once it has been copied; else empty.
    QString backupPath() const;
    // Copies a damaged original aside now, as the first save would (a clean store has nothing to
    // keep). False, with lastError(), when it could not be kept: the file is then never overwritten.
    bool keepDamagedOriginal();
    // The whole store in the file's syntax, as the next save would write it.
    QByteArray toRegText() const;

    // Bounds of what a file may hold: deeper keys and further values of one key are load problems
    // and are left out.
    static constexpr qsizetype MaxKeyDepth = 32;
    static constexpr size_t MaxValuesPerKey = 10000;

    struct Data;

private:
    friend class TRegistry;
    void changed();
    bool backupUnreadableOriginal();

    std::unique_ptr<Data> d;
};

// Saves the program's registry now (the same as RegistryStore::instance().flush()).
bool FlushRegistry();

class TRegistry {
public:
    // Works on the program's store (looked up at each call, so it may be made before a test points
    // XDG_CONFIG_HOME elsewhere), or on the given one. RootKey starts as HKEY_CURRENT_USER.
    TRegistry();
    explicit TRegistry(RegistryStore &store);
    ~TRegistry();

    RegRootKey RootKey() const { return m_root; }
    // Changing the root closes the open key.
    void SetRootKey(RegRootKey root);
    // The open key's path below the root, without a leading "\"; empty when none is open.
    QString CurrentPath() const;
    bool HasCurrentKey() const { return m_open; }

    // A path starting with "\" starts at the root; any other path is below the open key (or the root
    // when none is open). Missing levels are created when canCreate is set. False when the key
    // does not exist and may not be created.
    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    bool KeyExists(const QString &key) const;
    // Deletes a key with everything below it; false when it does not exist (or is the root).
    bool DeleteKey(const QString &key);

    // Value operations act on the open key.
    bool ValueExists(const QString &name) const;
    RegDataType GetDataType(const QString &name) const;
    // A missing value reads as empty text; a value of another type raises RegistryError.
    QString ReadString(const QString &name) const;
    // A missing value or a value of another type raises RegistryError.
    int ReadInteger(const QString &name) const;
    bool ReadBool(const QString &name) const;
    // Create or replace the value (a replaced value keeps its place and spelling). Raise RegistryError
    // when no key is open.
    void WriteString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    bool DeleteValue(const QString &name);
    // Names in insertion order.
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;
    bool HasSubKeys() const;

private:
    QStringList resolve(const QString &key) const;
    QStringList absolute(const QStringList &rel) const;
    RegistryStore &store() const;
    // Creates or replaces the value name of the open key.
    void writeValue(const QString &name, RegDataType type, const QString &text, quint32 number);

    RegistryStore *m_store = nullptr; // nullptr: the program's store
    RegRootKey m_root = HKEY_CURRENT_USER;
    bool m_open = false;
    bool m_readOnly = false;
    QStringList m_path; // below the root
};
