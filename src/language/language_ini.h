#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One language file held in memory: sections of numbered texts that replace the program's
// built-in English texts. Lookups never touch the disk; an empty object answers every lookup
// with its default.
//
// File syntax (read as UTF-8, an optional UTF-8 byte-order mark skipped):
//   - lines end with CR LF, LF or CR; characters below code 33 are trimmed from both ends;
//   - empty lines and lines starting with ";" are ignored;
//   - "[name]" opens a block of the section "name" (trimmed); lines before the first block are dropped;
//   - "key=text" inside a block is an entry (key and text trimmed); a line without "=" is no entry;
//   - section names and keys match without regard to case; when a section heads several blocks
//     only the last block counts, and inside a block the last line of a key counts;
//   - a file holding any byte sequence that is not valid UTF-8, and a file of 4 GiB or more, give no
//     texts at all.
//
// The object keeps the file's bytes and two tables of line offsets into them: the sections (each at
// the header of its last block) and the entries of those blocks, found by section and case-folded
// key. A text is decoded when it is looked up. So the object takes a few times its file at most,
// however small the file's lines are, and reading it takes time in proportion to the file.
class TLanguageIni {
public:
    // An empty object: every lookup yields its default.
    TLanguageIni() = default;

    // Reads the file once. An empty path, a missing or unreadable file, or a file that is not
    // valid UTF-8 gives an empty object.
    static std::unique_ptr<TLanguageIni> fromFile(const QString &fileName);
    // Parses the bytes of a language file (the same rules as fromFile).
    static std::unique_ptr<TLanguageIni> fromBytes(const QByteArray &bytes);

    // The text of key in section, or defaultText when the object has no such section or key.
    // An entry with nothing after its "=" yields the empty text, not the default. A text longer
    // than any line shows (LongestShownLine characters) comes back cut there, ending in "…", so
    // that no label, menu, header or message is handed more than it can show.
    QString ReadString(const QString &section, const QString &key, const QString &defaultText) const;
    bool SectionExists(const QString &section) const;

    bool isEmpty() const { return m_sectionCount == 0; }
    // The file the object was read from (empty for an object made without a file).
    QString fileName() const { return m_fileName; }

private:
    struct Entry {
        quint32 block = 0; // offset of its block's header line, plus one; 0: a free slot
        quint32 line = 0;  // offset of its line
    };
    void parse();
    qsizetype findSection(QStringView folded, size_t hash) const;
    qsizetype findEntry(quint32 block, QStringView folded, size_t hash) const;

    QString m_fileName;
    // The file's text (a leading byte-order mark included): every table points into it.
    QByteArray m_text;
    // Open-addressing tables: the header line offset plus one of each section's last block (0: a
    // free slot), and that block's entries.
    QList<quint32> m_sections;
    QList<Entry> m_entries;
    QByteArray m_sectionTags; // a few bits of each slot's hash
    QByteArray m_entryTags;
    qsizetype m_sectionCount = 0;
};

// The current language. Never null: until a language is applied it points at an empty object,
// so every lookup yields its English default. Read it at the moment of the lookup; keep no
// reference to the object, since applying a language replaces it.
extern TLanguageIni *LanguageIni;

// Makes object the current language and releases the previous one. A null object makes the
// current language empty again (the English defaults).
void SetLanguageIni(std::unique_ptr<TLanguageIni> object);

// Reads fileName and makes it the current language; the name "0", an empty name or a missing
// file give the English defaults.
void LoadLanguageFile(const QString &fileName);

// Releases the current language at close; lookups afterwards yield their defaults.
void ReleaseLanguageIni();

// The lookup every visible text goes through: section, decimal key, English default.
QString Lang(const QString &section, int key, const QString &englishDefault);
QString Lang(const QString &section, const QString &key, const QString &englishDefault);
// The same lookup under the name the windows' code uses.
QString LangText(const QString &section, int key, const QString &englishDefault);

// The marker that some lookups use as their default to learn whether the file provides a text.
inline constexpr const char *LangNotFound = "not found";

// The file's text for (section, key), or nothing when the file lacks the key or its text is
// exactly "not found" (case counts). Targets keep the texts they have when nothing comes back.
std::optional<QString> LangProvided(const QString &section, int key);
