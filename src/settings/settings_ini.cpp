/*
 * Keeps the settings as registry values below one key. Each method that touches the registry makes
 * its own TRegistry, so the key path is the only state an object holds. The typed reads and writes
 * go through ReadString and WriteString, with ParseSettingsInteger turning text into numbers,
 * while ReadNumber and WriteNumber go by the type of the registry value. CreateSettingsIni must
 * run before SettingsIni is used.
 */
#include "settings/settings_ini.h"

#include "platform/registry.h"

#include <limits>

TSettingsIni *SettingsIni = nullptr;

// The whole text must fit: "-12" and "+5" convert, while "-" alone, " 5" and "5.0" give nullopt.
std::optional<int> ParseSettingsInteger(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    const bool negative = text.at(0) == QLatin1Char('-');
    if (negative || text.at(0) == QLatin1Char('+'))
        i = 1;
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // The bound is 2147483648, one more than the largest int, so that "-2147483648" gets
        // through; without the minus sign the range test below refuses it. Leaving inside the loop
        // also keeps a long row of digits from overflowing the qint64.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(value);
}

TSettingsIni::TSettingsIni(const QString &key) : m_key(key)
{
    // Brings the key to the form with a backslash at both ends, since sectionPath appends the
    // section name directly.
    if (!m_key.startsWith(QLatin1Char('\\')))
        m_key.prepend(QLatin1Char('\\'));
    if (!m_key.endsWith(QLatin1Char('\\')))
        m_key.append(QLatin1Char('\\'));
    TRegistry reg;
    reg.OpenKey(m_key.chopped(1), true);
}

QString TSettingsIni::sectionPath(const QString &section) const
{
    return m_key + section;
}

QString TSettingsIni::ReadString(const QString &section, const QString &name, const QString &def) const
{
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(sectionPath(section)) || !reg.ValueExists(name))
        return def;
    return reg.ReadString(name); // another type raises the registry's error
}

int TSettingsIni::ReadInteger(const QString &section, const QString &name, int def) const
{
    // A missing value comes back as a null QString, which does not parse, so it ends in def just
    // like a text that is no number.
    const QString text = ReadString(section, name, QString());
    return ParseSettingsInteger(text).value_or(def);
}

bool TSettingsIni::ReadBool(const QString &section, const QString &name, bool def) const
{
    // Any number but 0 counts as true, so "2" is true, whereas the text "true" gives def.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void TSettingsIni::WriteString(const QString &section, const QString &name, const QString &text)
{
    TRegistry reg;
    if (!reg.OpenKey(sectionPath(section), true))
        throw RegistryError(QStringLiteral("Failed to create key ") + sectionPath(section));
    reg.WriteString(name, text);
}

void TSettingsIni::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteString(section, name, QString::number(value));
}

void TSettingsIni::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TSettingsIni::KeyExists(const QString &section) const
{
    TRegistry reg;
    return reg.KeyExists(sectionPath(section));
}

void TSettingsIni::EraseSection(const QString &section)
{
    TRegistry reg;
    if (!reg.OpenKey(sectionPath(section), false))
        return;
    // The names are collected before the first deletion, so removing values cannot disturb the
    // listing. The sub-key itself stays, and KeyExists still finds it.
    const QStringList names = reg.GetValueNames();
    for (const QString &n : names)
        reg.DeleteValue(n);
}

QStringList TSettingsIni::ReadSectionValueNames(const QString &section) const
{
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(sectionPath(section)))
        return {};
    return reg.GetValueNames();
}

std::optional<int> TSettingsIni::ReadNumber(const QString &section, const QString &name) const
{
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(sectionPath(section)) || !reg.ValueExists(name))
        return std::nullopt;
    // The type is asked first, so a value of another type gives nullopt here instead of the error
    // ReadString would raise.
    switch (reg.GetDataType(name)) {
    case RegDataType::Integer:
        return reg.ReadInteger(name);
    case RegDataType::String:
        return ParseSettingsInteger(reg.ReadString(name));
    default:
        return std::nullopt;
    }
}

void TSettingsIni::WriteNumber(const QString &section, const QString &name, int value)
{
    TRegistry reg;
    if (!reg.OpenKey(sectionPath(section), true))
        throw RegistryError(QStringLiteral("Failed to create key ") + sectionPath(section));
    // An existing string stays a string, which keeps it readable through ReadString and
    // ReadInteger.
    if (reg.ValueExists(name) && reg.GetDataType(name) == RegDataType::String)
        reg.WriteString(name, QString::number(value));
    else
        reg.WriteInteger(name, value);
}

void TSettingsIni::Flush()
{
    FlushRegistry();
}

void CreateSettingsIni()
{
    // A repeated call keeps the existing store, so pointers to it stay valid.
    if (!SettingsIni)
        SettingsIni = new TSettingsIni;
}

void ReleaseSettingsIni()
{
    delete SettingsIni;
    // Cleared so that a later CreateSettingsIni builds a new store and a second release does
    // nothing.
    SettingsIni = nullptr;
}
