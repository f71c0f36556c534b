#include "views/explorer_item_delegate.h"

#include "platform/shown_text.h"

#include <QAbstractItemModel>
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

WidestText FindWidestText(qsizetype count, const std::function<QString(qsizetype)> &textAt, const QFont &font)
{
    WidestText widest;
    if (count <= 0)
        return widest;
    // The texts that come widest by their sums, widest first.
    CharacterAdvances advances(font);
    std::array<std::pair<qreal, qsizetype>, MeasuredInFull> best;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qreal sum = advances.sumOf(textAt(i));
        if (kept == MeasuredInFull && sum <= best[kept - 1].first)
            continue;
        qsizetype at = kept < MeasuredInFull ? kept++ : kept - 1;
        for (; at > 0 && best[at - 1].first < sum; --at)
            best[at] = best[at - 1];
        best[at] = {sum, i};
    }
    // Laid out in full: kerning and shaping move a width a little, so the widest of those and the
    // widest sum bound every text.
    qreal widestInFull = -1;
    for (qsizetype k = 0; k < kept; ++k) {
        const qreal full = advances.fullWidthOf(textAt(best[k].second));
        if (full > widestInFull) {
            widestInFull = full;
            widest.index = best[k].second;
        }
    }
    widest.width = std::max(widestInFull, best[0].first);
    return widest;
}

QString NameInLines(const QString &name, const QFont &font, int width, int maxLines, Qt::TextElideMode elideMode)
{
    if (name.isEmpty() || width <= 0 || maxLines < 1)
        return name;
    QTextLayout layout(name, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    QString shown;
    layout.beginLayout();
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (n > 0)
            shown += QChar::LineSeparator;
        if (n == maxLines - 1) {
            // The last line takes the rest of the name, shortened when the rest is wider.
            shown += QFontMetrics(font).elidedText(name.mid(line.textStart()), elideMode, width);
            break;
        }
        shown += QStringView(name).mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return shown;
}

void ExplorerItemDelegate::setIconStyle(bool icons, const QSize &iconCell)
{
    m_icons = icons;
    m_iconCell = iconCell;
    m_listItemKnown = false;
}

void ExplorerItemDelegate::itemsChanged(qsizetype count, const std::function<QString(qsizetype)> &nameAt,
                                        const QFont &font)
{
    m_listItemKnown = false;
    m_widestKnown = false;
    // In the icon style the widest name is found when the list style is chosen.
    if (m_icons)
        return;
    m_widest = FindWidestText(count, nameAt, font);
    m_widestFont = font;
    m_widestKnown = true;
}

QSize ExplorerItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_icons)
        return m_iconCell.isValid() ? m_iconCell : CellTextDelegate::sizeHint(option, index);
    if (!m_listItemKnown || option.font != m_listFont) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QAbstractItemModel *model = index.model();
        const auto nameAt = [model, &index](qsizetype row) {
            return model->index(int(row), index.column(), index.parent()).data(Qt::DisplayRole).toString();
        };
        if (!m_widestKnown || opt.font != m_widestFont) {
            // Another font, or items filled in the icon style: found from the names the list holds.
            m_widest = FindWidestText(model ? model->rowCount(index.parent()) : 0, nameAt, opt.font);
            m_widestFont = opt.font;
            m_widestKnown = true;
        }
        // The size the style gives the widest name, widened to the bound of every name's width.
        qreal beyond = 0;
        if (model && m_widest.index >= 0 && m_widest.index < model->rowCount(index.parent())) {
            opt.text = CutToShown(nameAt(m_widest.index), LongestShownLine, Qt::ElideMiddle);
            beyond = m_widest.width - QFontMetricsF(opt.font).horizontalAdvance(opt.text);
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
