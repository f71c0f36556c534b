#include "document/catalog_sort.h"

#include "platform/shared_routines.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0xA0);
}

// A plain decimal number with either decimal separator: [sign] digits [(. or ,) digits].
std::optional<double> parsePlainNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    double value = 0;
    int digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i++].unicode() - u'0');
        ++digits;
    }
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        double scale = 0.1;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            value += (text[i++].unicode() - u'0') * scale;
            scale /= 10;
            ++digits;
        }
    }
    if (i != n || digits == 0)
        return std::nullopt;
    return negative ? -value : value;
}

// The text without blanks and line breaks anywhere, and without suffix at its end.
QString compact(QStringView text, QStringView suffix)
{
    QStringView t = text.trimmed();
    if (!suffix.trimmed().isEmpty()) {
        const QStringView s = suffix.trimmed();
        if (t.endsWith(s, Qt::CaseInsensitive))
            t.chop(s.size());
    }
    QString out;
    out.reserve(t.size());
    for (QChar c : t)
        if (!isBlank(c))
            out.append(c);
    return out;
}

std::optional<double> readNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (const auto plain = parsePlainNumber(text))
        return plain;
    try {
        return double(StrToFloatAnySep(text));
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

struct NumericKey {
    bool valid;
    double value;
};

template<typename Less>
QVector<int> stableOrder(int count, Qt::SortOrder order, Less less)
{
    std::vector<int> idx(static_cast<size_t>(count));
    std::iota(idx.begin(), idx.end(), 0);
    if (order == Qt::AscendingOrder)
        std::stable_sort(idx.begin(), idx.end(), less);
    else
        std::stable_sort(idx.begin(), idx.end(), [&less](int a, int b) { return less(b, a); });
    QVector<int> rows;
    rows.reserve(count);
    for (int i : idx)
        rows.append(i + 1);
    return rows;
}

QVector<int> numericOrder(const std::vector<NumericKey> &keys, Qt::SortOrder order)
{
    return stableOrder(int(keys.size()), order, [&keys](int a, int b) {
        const NumericKey &x = keys[size_t(a)];
        const NumericKey &y = keys[size_t(b)];
        if (x.valid != y.valid)
            return !x.valid;
        return x.valid && x.value < y.value;
    });
}

QVector<int> alphanumericOrder(const StringGrid &grid, int column, int count, Qt::SortOrder order,
                               const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    std::vector<QCollatorSortKey> keys;
    std::vector<bool> filled(static_cast<size_t>(count));
    keys.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QStringView text = grid.cellView(column, i + 1);
        filled[size_t(i)] = !text.trimmed().isEmpty();
        keys.push_back(collator.sortKey(text.toString()));
    }
    return stableOrder(count, order, [&](int a, int b) {
        if (filled[size_t(a)] != filled[size_t(b)])
            return !filled[size_t(a)];
        return filled[size_t(a)] && keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
}

} // namespace

SortFormat CatalogSortFormat(int catalogColumn)
{
    switch (catalogColumn) {
    case ColArtist:
    case ColTitle:
    case ColAlbum:
    case ColYear:
    case ColGenre:
    case ColComment:
        return {SortStyle::Alphanumeric, {}};
    case ColTrack:
    case ColRating:
    case ColBitrate:
        return {SortStyle::Numeric, {}};
    case ColDuration:
        return {SortStyle::Duration, QStringLiteral(":")};
    case ColFileSize:
        return {SortStyle::Numeric, QStringLiteral(" MB")};
    default:
        return {SortStyle::Automatic, {}};
    }
}

std::optional<double> NumericSortValue(QStringView text, QStringView suffix)
{
    QString t = compact(text, suffix);
    // A track "3/12" sorts as its number.
    const qsizetype slash = t.indexOf(u'/');
    if (slash > 0)
        t.truncate(slash);
    return readNumber(t);
}

std::optional<double> DurationSortValue(QStringView text)
{
    const QString t = compact(text, {});
    if (t.isEmpty())
        return std::nullopt;
    double total = 0;
    for (QStringView part : QStringView(t).split(u':')) {
        const auto v = parsePlainNumber(part);
        if (!v || *v < 0)
            return std::nullopt;
        total = total * 60 + *v;
    }
    return total;
}

QVector<int> CatalogSortOrder(const StringGrid &grid, int column, Qt::SortOrder order, const QLocale &locale)
{
    const int count = std::max(grid.rowCount() - 1, 0);
    const SortFormat format = CatalogSortFormat(column);
    SortStyle style = format.style;

    std::vector<NumericKey> keys;
    if (style != SortStyle::Alphanumeric) {
        keys.resize(static_cast<size_t>(count));
        bool allNumbers = true;
        for (int i = 0; i < count; ++i) {
            const QStringView text = grid.cellView(column, i + 1);
            const std::optional<double> v = style == SortStyle::Duration ? DurationSortValue(text)
                                                                         : NumericSortValue(text, format.suffix);
            keys[size_t(i)] = {v.has_value(), v.value_or(0)};
            if (style == SortStyle::Automatic && !v && !text.trimmed().isEmpty()) {
                allNumbers = false;
                break;
            }
        }
        if (style == SortStyle::Automatic && !allNumbers)
            style = SortStyle::Alphanumeric;
    }
    if (style == SortStyle::Alphanumeric)
        return alphanumericOrder(grid, column, count, order, locale);
    return numericOrder(keys, order);
}

QVector<int> SortCatalogRows(StringGrid &grid, int column, Qt::SortOrder order, const QLocale &locale)
{
    const QVector<int> rows = CatalogSortOrder(grid, column, order, locale);
    if (!rows.isEmpty())
        grid.permuteRows(1, rows);
    return rows;
}
