#pragma once

#include <QString>

#include <initializer_list>
#include <type_traits>

// One value handed to LangFormat: a whole number, a floating-point number or a text.
class LangArg {
public:
    enum class Kind { Int, UInt, Double, Text };

    template<typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) LangArg(T v)
        : m_kind(Kind::Int)
        , m_int(v)
    {
    }
    template<typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) LangArg(T v)
        : m_kind(Kind::UInt)
        , m_uint(v)
    {
    }
    LangArg(double v) : m_kind(Kind::Double), m_double(v) {}
    LangArg(const QString &v) : m_kind(Kind::Text), m_text(v) {}
    LangArg(const char *utf8) : m_kind(Kind::Text), m_text(QString::fromUtf8(utf8)) {}

    Kind kind() const { return m_kind; }
    qint64 intValue() const { return m_int; }
    quint64 uintValue() const { return m_uint; }
    double doubleValue() const { return m_double; }
    const QString &textValue() const { return m_text; }

private:
    Kind m_kind;
    qint64 m_int = 0;
    quint64 m_uint = 0;
    double m_double = 0;
    QString m_text;
};

// Fills a pattern such as "%d Folders Scanned" or "File '%s' Not Found" with values, in one pass
// from left to right. The pattern usually comes from a language file, so it may not fit the
// values; this never fails and never reads a value that was not passed.
//
// Placeholders: "%" [ "-" ] [ width ] [ "." precision ] type, with type (either case)
//   d  whole number; precision = least number of digits (zero-padded)
//   u  whole number, unsigned
//   x  whole number in upper-case hexadecimal
//   f  number with two decimals (or precision decimals) in the user's locale, no digit grouping
//   s  text; precision = most characters taken
// Width pads with blanks on the left ("-": on the right). "%%" gives one "%".
// Placeholders take the values in order. When the kinds differ, a number given to "%s" shows as
// its "%d" or "%f" text, a text given to a number placeholder shows as written, a floating-point
// number given to "%d", "%u" or "%x" is rounded.
// Anything else after "%" (an unknown type letter, an index like "%0:s", a lone "%", a "%"
// followed by a blank) is left in the result as written. A placeholder for which no value is
// left is also left as written, so a faulty translation shows its fault instead of hiding text.
// Values beyond the last placeholder are ignored. Width and precision are capped at 1000.
QString LangFormat(const QString &pattern, std::initializer_list<LangArg> args);
