#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The settings store: one key of the user's registry ("\Software\Quavrel\" under
// HKEY_CURRENT_USER), one sub-key per section, every value a registry string (integers as decimal
// text, booleans "1"/"0"). Reads never create anything and fall back to the default for a missing
// section or value, an empty text and a text that is no whole number. A value stored under another
// registry type makes its read throw the registry's error, which the callers contain.
class TSettingsIni {
public:
    // Opens the settings key, creating it when it is missing.
    explicit TSettingsIni(const QString &key = QStringLiteral("\\Software\\Quavrel\\"));

    QString key() const { return m_key; }

    QString ReadString(const QString &section, const QString &name, const QString &def) const;
    int ReadInteger(const QString &section, const QString &name, int def) const;
    bool ReadBool(const QString &section, const QString &name, bool def) const;

    // Create the section's sub-key when missing, then store the value as a string. Throw the
    // registry's error when the sub-key cannot be created or written.
    void WriteString(const QString &section, const QString &name, const QString &text);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteBool(const QString &section, const QString &name, bool value);

    // Whether the sub-key named section exists under the settings key.
    bool KeyExists(const QString &section) const;
    bool SectionExists(const QString &section) const { return KeyExists(section); }
    // Deletes every value of a section.
    void EraseSection(const QString &section);
    // The value names of a section in the registry's order (empty when the section is missing).
    QStringList ReadSectionValueNames(const QString &section) const;

    // Numbers kept by the grids' column-size store: a value stored as a number is taken as it is,
    // a string is converted as decimal text; nothing, or a text that is no number, gives nullopt.
    std::optional<int> ReadNumber(const QString &section, const QString &name) const;
    // Writes a registry number, or decimal text when a string value of that name already exists.
    void WriteNumber(const QString &section, const QString &name, int value);

    // Makes pending changes durable now (the registry also saves by itself).
    void Flush();

private:
    QString sectionPath(const QString &section) const;
    QString m_key;
};

// The store in force from start-up to the end of the close; null before and after.
extern TSettingsIni *SettingsIni;
// Creates the store (start-up), and releases it (end of the close).
void CreateSettingsIni();
void ReleaseSettingsIni();

// Converts a whole decimal number, "-" allowed before it; anything else (an empty text, blanks,
// other characters, a number beyond 32 bits) gives nullopt.
std::optional<int> ParseSettingsInteger(const QString &text);
