/*
 * Shows a list of texts held as one QStringList in a list view. The box passes changes to its
 * model, which brackets them in the reset or insert calls the view relies on, and it reads the
 * selection back as row numbers. Replacing a long list hands the old texts to another owner to be
 * freed, so the cost of the change does not grow with them.
 */
#include "platform/text_list_box.h"

#include "platform/freed_aside.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

int TextListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_texts.size());
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_texts.at(index.row());
    case Qt::DecorationRole:
        return m_icon.isNull() ? QVariant() : QVariant(m_icon);
    default:
        return {};
    }
}

Qt::ItemFlags TextListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void TextListModel::setTexts(QStringList texts, const QIcon &icon)
{
    // Millions of texts take a while to free: the freeing thread does it (where there is memory to
    // hand them over, taken before the reset begins, so that nothing throws between its two ends).
    std::shared_ptr<QStringList> old;
    // Up to 4096 texts are freed right here by the assignment below. The same happens when the
    // allocation fails, since old then stays null.
    if (m_texts.size() > 4096) {
        try {
            old = std::make_shared<QStringList>();
        } catch (const std::bad_alloc &) {
        }
    }
    beginResetModel();
    if (old) {
        // Swapping moves no text and leaves m_texts empty. It has to come after beginResetModel(),
        // as the view may count on the old rows until then.
        old->swap(m_texts);
        FreeAside(std::move(old));
    }
    m_texts = std::move(texts);
    m_icon = icon;
    endResetModel();
}

void TextListModel::addText(const QString &text)
{
    // The new row's number is the size before the append: with 3 texts, row 3 is announced.
    const int row = int(m_texts.size());
    beginInsertRows({}, row, row);
    m_texts << text;
    endInsertRows();
}

TextListBox::TextListBox(QWidget *parent) : QListView(parent), m_model(new TextListModel(this))
{
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
}

void TextListBox::setTexts(QStringList texts, const QIcon &icon)
{
    m_model->setTexts(std::move(texts), icon);
}

void TextListBox::addText(const QString &text)
{
    m_model->addText(text);
}

int TextListBox::count() const
{
    return int(m_model->texts().size());
}

QString TextListBox::text(int row) const
{
    return row >= 0 && row < count() ? m_model->texts().at(row) : QString();
}

const QStringList &TextListBox::texts() const
{
    return m_model->texts();
}

int TextListBox::currentRow() const
{
    // Without a current row the index is invalid, and its row() is -1.
    return currentIndex().row();
}

void TextListBox::setCurrentRow(int row)
{
    // NoSelection moves the current row and selects nothing. SingleSelection clears before it
    // selects. The other modes use SelectCurrent, which has no Clear flag, so rows selected
    // earlier can stay selected.
    const QItemSelectionModel::SelectionFlags command = selectionMode() == NoSelection ? QItemSelectionModel::NoUpdate
                                                        : selectionMode() == SingleSelection
                                                            ? QItemSelectionModel::ClearAndSelect
                                                            : QItemSelectionModel::SelectCurrent;
    setCurrentRow(row, command);
}

void TextListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(m_model->index(row), command);
}

QVector<int> TextListBox::selectedRows() const
{
    const QItemSelection selection = selectionModel()->selection();
    qsizetype size = 0;
    for (const QItemSelectionRange &range : selection)
        size += range.height();
    QVector<int> rows;
    rows.reserve(size);
    for (const QItemSelectionRange &range : selection)
        for (int i = range.top(); i <= range.bottom(); ++i)
            rows << i;
    // Ranges stand in no set row order and may overlap. Ranges 5..6 and 1..2 collect 5, 6, 1, 2
    // and leave as 1, 2, 5, 6; unique() drops only neighbours, so the sort must come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QStringList TextListBox::selectedTexts() const
{
    const QVector<int> rows = selectedRows();
    // Each selected row is listed once, so equal counts mean every row is selected. An empty list
    // passes too and gives an empty result.
    if (rows.size() == count())
        return texts();
    QStringList chosen;
    chosen.reserve(rows.size());
    for (int row : rows)
        chosen << texts().at(row);
    return chosen;
}

bool TextListBox::hasSelectedRows() const
{
    return selectionModel()->hasSelection();
}

void TextListBox::setRowSelected(int row, bool selected)
{
    // This goes straight to the selection model, so other rows keep their state and the current
    // row does not move, whatever the selection mode.
    selectionModel()->select(m_model->index(row),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TextListBox::scrollToRow(int row, ScrollHint hint)
{
    scrollTo(m_model->index(row), hint);
}
