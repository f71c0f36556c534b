#include "views/explorer_item_delegate.h"

#include "platform/shown_text.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

// How many of the texts that come widest by their summed advances are laid out in full.
constexpr qsizetype MeasuredInFull = 8;

// The advances of the characters of one font, each looked up once: Latin-1 in a table, the others
// by code point.
class CharacterAdvances {
public:
    explicit CharacterAdvances(const QFont &font) : m_metrics(font) { m_latin.fill(-1); }

    // The sum of the advances of the characters of text (the first LongestShownLine of them, as
    // much as a line shows).
    qreal sumOf(const QString &text)
    {
        const qsizetype n = std::min(text.size(), LongestShownLine);
        const QChar *p = text.constData();
        qreal sum = 0;
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t u = p[k].unicode();
            if (u < m_latin.size()) {
                qreal &a = m_latin[u];
                if (a < 0)
                    a = m_metrics.horizontalAdvance(QChar(u));
                sum += a;
                continue;
            }
            char32_t c = u;
            if (QChar::isHighSurrogate(u) && k + 1 < n && p[k + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(u, p[++k].unicode());
            auto it = m_others.constFind(c);
            if (it == m_others.constEnd())
                it = m_others.insert(c, c > 0xFFFF ? m_metrics.horizontalAdvance(QString::fromUcs4(&c, 1))
                                                   : m_metrics.horizontalAdvance(QChar(char16_t(c))));
            sum += *it;
        }
        return sum;
    }
    qreal fullWidthOf(const QString &text) const
    {
        return m_metrics.horizontalAdvance(CutToShown(text, LongestShownLine, Qt::ElideMiddle));
    }

private:
    QFontMetricsF m_metrics;
    std::array<qreal, 256> m_latin;
    QHash<char32_t, qreal> m_others;
};

} // namespace

WidestText FindWidestText(const QStringList &texts, const QFont &font)
{
    WidestText widest;
    if (texts.isEmpty())
        return widest;
    CharacterAdvances advances(font);
    std::vector<qreal> sums(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        sums[size_t(i)] = advances.sumOf(texts.at(i));
    // The widest by their sums, laid out in full: kerning and shaping move a width a little, so the
    // widest of those and the widest sum bound every text.
    std::vector<qsizetype> order(sums.size());
    std::iota(order.begin(), order.end(), 0);
    const auto measured = order.begin() + std::min<qsizetype>(MeasuredInFull, qsizetype(order.size()));
    std::partial_sort(order.begin(), measured, order.end(),
                      [&sums](qsizetype a, qsizetype b) { return sums[size_t(a)] > sums[size_t(b)]; });
    qreal widestInFull = -1;
    for (auto it = order.begin(); it != measured; ++it) {
        const qreal full = advances.fullWidthOf(texts.at(*it));
        if (full > widestInFull) {
            widestInFull = full;
            widest.index = *it;
        }
    }
    widest.width = std::max(widestInFull, sums[size_t(order.front())]);
    return widest;
}

namespace {

// Where the lines of text start when it is laid out in lines of width pixels, broken by mode; at
// most maxLines + 1 lines are laid out (one more says the text needs more than maxLines).
QList<qsizetype> lineStarts(const QString &text, const QFont &font, int width, int maxLines, QTextOption::WrapMode mode)
{
    QTextLayout layout(text, font);
    QTextOption wrapping;
    wrapping.setWrapMode(mode);
    layout.setTextOption(wrapping);
    QList<qsizetype> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && starts.size() <= maxLines;
         line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

} // namespace

QString NameInLines(const QString &name, const QFont &font, int width, int maxLines, Qt::TextElideMode elideMode)
{
    if (name.isEmpty() || width <= 0 || maxLines < 1)
        return name;
    // Broken between words; a name that takes more lines so, but fits when broken anywhere (a long
    // word), fills its lines. A name that fits neither way keeps its lines broken between words.
    QList<qsizetype> starts = lineStarts(name, font, width, maxLines, QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (starts.size() > maxLines) {
        const QList<qsizetype> filled = lineStarts(name, font, width, maxLines, QTextOption::WrapAnywhere);
        if (filled.size() <= maxLines)
            starts = filled;
    }
    QString shown;
    for (qsizetype n = 0; n < starts.size() && n < maxLines; ++n) {
        if (n > 0)
            shown += QChar::LineSeparator;
        if (n == maxLines - 1) {
            // The last line takes the rest of the name, shortened when the rest is wider.
            shown += QFontMetrics(font).elidedText(name.mid(starts[n]), elideMode, width);
            break;
        }
        const qsizetype end = n + 1 < starts.size() ? starts[n + 1] : name.size();
        shown += QStringView(name).sliced(starts[n], end - starts[n]);
    }
    return shown;
}

void ExplorerItemDelegate::setIconStyle(bool icons, const QSize &iconCell)
{
    m_icons = icons;
    m_iconCell = iconCell;
    m_listItemKnown = false;
}

void ExplorerItemDelegate::setNames(const QStringList &names)
{
    m_names = names;
    m_listItemKnown = false;
}

QSize ExplorerItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_icons)
        return m_iconCell.isValid() ? m_iconCell : CellTextDelegate::sizeHint(option, index);
    if (!m_listItemKnown || option.font != m_listFont) {
        // The size the style gives the widest name, widened to the bound of every name's width.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const WidestText widest = FindWidestText(m_names, opt.font);
        qreal beyond = 0;
        if (widest.index >= 0) {
            opt.text = CutToShown(m_names.at(widest.index), LongestShownLine, Qt::ElideMiddle);
            beyond = widest.width - QFontMetricsF(opt.font).horizontalAdvance(opt.text);
        }
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        m_listItem = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget);
        m_listItem.rwidth() += qCeil(std::max<qreal>(beyond, 0));
        m_listFont = opt.font;
        m_listItemKnown = true;
    }
    QSize size = m_listItem;
    // A name wider than the whole list is shortened, rather than a column made wider than the list.
    if (const auto *view = qobject_cast<const QAbstractScrollArea *>(option.widget))
        size.setWidth(std::min(size.width(), std::max(1, view->viewport()->width())));
    return size;
}

QString ExplorerItemDelegate::shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    prepareShownText(opt);
    return opt.text;
}

void ExplorerItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    CellTextDelegate::initStyleOption(option, index);
    // An icon's name starts right below it, as in a file manager.
    if (m_icons)
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
}

void ExplorerItemDelegate::prepareShownText(QStyleOptionViewItem &option) const
{
    CellTextDelegate::prepareShownText(option);
    if (!m_icons || option.text.isEmpty())
        return;
    // The room below the icon, as the style lays out an item whose decoration is on top.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 1;
    const int width = option.rect.width() - 2 * margin - 1; // a pixel for the rounding of the layouts
    const int height = option.rect.height() - option.decorationSize.height() - margin;
    const int lines = std::max(1, height / std::max(1, option.fontMetrics.lineSpacing()));
    option.text = NameInLines(option.text, option.font, width, lines, option.textElideMode);
}
