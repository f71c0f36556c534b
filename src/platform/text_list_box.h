#pragma once

// A list box of texts, each shown with the one icon of the list, over a model that holds the texts
// as one list. A list of millions of texts is shown, replaced or emptied in one step that costs
// what handing over a list costs (the texts shown before are freed on a thread of their own), where
// a list of items makes, lays out and frees an object for each text.

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QStringList>
#include <QVector>

class TextListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Shows texts, each with icon, in place of the texts shown (one reset of the model).
    void setTexts(QStringList texts, const QIcon &icon);
    // Adds a text at the end, with the list's icon.
    void addText(const QString &text);
    const QStringList &texts() const { return m_texts; }

private:
    QStringList m_texts;
    QIcon m_icon;
};

class TextListBox : public QListView {
    Q_OBJECT
public:
    explicit TextListBox(QWidget *parent = nullptr);

    // Shows texts, each with icon, in place of the texts shown, nothing selected.
    void setTexts(QStringList texts, const QIcon &icon = {});
    void clearTexts() { setTexts({}); }
    void addText(const QString &text);
    int count() const;
    QString text(int row) const;
    const QStringList &texts() const;

    // The current row (-1 when none); making a row current selects it too, as a click does.
    int currentRow() const;
    void setCurrentRow(int row);
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command);
    // The selected rows in list order, read from the selection's ranges.
    QVector<int> selectedRows() const;
    // The texts of the selected rows in list order (every text selected: the list itself, shared).
    QStringList selectedTexts() const;
    bool hasSelectedRows() const;
    void setRowSelected(int row, bool selected);
    void scrollToRow(int row, ScrollHint hint = EnsureVisible);

private:
    TextListModel *m_model;
};
