#include "platform/lang_format.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr int MaxWidth = 1000;

// Reads decimal digits at pos; returns -1 when there are none. Large numbers are capped.
int readNumber(const QString &s, qsizetype &pos)
{
    int value = -1;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
        const int digit = s[pos].unicode() - u'0';
        value = value < 0 ? digit : qMin(MaxWidth, value * 10 + digit);
        ++pos;
    }
    return value;
}

qint64 roundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(std::llround(v));
}

QString withMinDigits(QString digits, int precision)
{
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    if (negative)
        digits.prepend(u'-');
    return digits;
}

QString formatFixed(double v, int precision)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', precision < 0 ? 2 : precision);
}

QString formatWhole(const LangArg &arg, QChar type, int precision)
{
    QString digits;
    const bool hex = type == u'x';
    switch (arg.kind()) {
    case LangArg::Kind::Int:
        if (type == u'u' && arg.intValue() < 0)
            digits = QString::number(quint64(arg.intValue()));
        else if (hex)
            digits = QString::number(quint64(arg.intValue()), 16).toUpper();
        else
            digits = QString::number(arg.intValue());
        break;
    case LangArg::Kind::UInt:
        digits = hex ? QString::number(arg.uintValue(), 16).toUpper() : QString::number(arg.uintValue());
        break;
    case LangArg::Kind::Double: {
        const qint64 v = roundToInt(arg.doubleValue());
        digits = hex ? QString::number(quint64(v), 16).toUpper() : QString::number(v);
        break;
    }
    case LangArg::Kind::Text:
        return arg.textValue();
    }
    return withMinDigits(digits, precision);
}

QString formatValue(const LangArg &arg, QChar type, int precision)
{
    switch (type.unicode()) {
    case u'd':
    case u'u':
    case u'x':
        return formatWhole(arg, type, precision);
    case u'f':
        switch (arg.kind()) {
        case LangArg::Kind::Int:
            return formatFixed(double(arg.intValue()), precision);
        case LangArg::Kind::UInt:
            return formatFixed(double(arg.uintValue()), precision);
        case LangArg::Kind::Double:
            return formatFixed(arg.doubleValue(), precision);
        case LangArg::Kind::Text:
            return arg.textValue();
        }
        break;
    case u's':
        switch (arg.kind()) {
        case LangArg::Kind::Int:
            return QString::number(arg.intValue());
        case LangArg::Kind::UInt:
            return QString::number(arg.uintValue());
        case LangArg::Kind::Double:
            return formatFixed(arg.doubleValue(), 2);
        case LangArg::Kind::Text:
            return precision >= 0 ? arg.textValue().left(precision) : arg.textValue();
        }
        break;
    }
    return QString();
}

} // namespace

QString LangFormat(const QString &pattern, std::initializer_list<LangArg> args)
{
    QString out;
    out.reserve(pattern.size() + 16);
    auto next = args.begin();
    const qsizetype size = pattern.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype percent = pattern.indexOf(u'%', pos);
        if (percent < 0) {
            out += QStringView(pattern).sliced(pos);
            break;
        }
        out += QStringView(pattern).sliced(pos, percent - pos);
        qsizetype p = percent + 1;
        if (p < size && pattern[p] == u'%') {
            out += u'%';
            pos = p + 1;
            continue;
        }
        bool left = false;
        if (p < size && pattern[p] == u'-') {
            left = true;
            ++p;
        }
        const int width = readNumber(pattern, p);
        int precision = -1;
        if (p < size && pattern[p] == u'.') {
            ++p;
            precision = qMax(0, readNumber(pattern, p));
        }
        const QChar type = p < size ? pattern[p].toLower() : QChar();
        const bool known = type == u'd' || type == u'u' || type == u'x' || type == u'f' || type == u's';
        if (!known) {
            // Not a placeholder: keep the "%" and go on with what follows it.
            out += u'%';
            pos = percent + 1;
            continue;
        }
        pos = p + 1;
        if (next == args.end()) {
            out += QStringView(pattern).sliced(percent, pos - percent);
            continue;
        }
        QString value = formatValue(*next++, type, precision);
        if (width > value.size()) {
            const QString pad(width - value.size(), u' ');
            value = left ? value + pad : pad + value;
        }
        out += value;
    }
    return out;
}
