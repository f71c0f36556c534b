#pragma once

// The search footer of a grid: a bar under the cells with a close button, a search field, buttons
// for the next and the previous match, a highlight button and a match-case box. One footer belongs
// to one StringGridView (StringGridView::searchFooter() makes it on first use); the view keeps room
// for it under its cells while it is shown. The bar and its parts take names made from the grid's
// name ("sgSearchFooter", "sgSfClose", "sgSfSearch", "sgSfFindNext", "sgSfFindPrev",
// "sgSfHighlight", "sgSfMatchCase"), so they never share a name with another component of the
// window.
//
// Find next and previous walk the cells from the grid's current cell through the shown columns
// (only the current column with searchActiveColumnOnly, only the bound column when one is set),
// match substrings, follow the match-case box while it is shown and wrap once. A match becomes the
// current cell; no match colours the field and keeps the selection. With auto search the first
// match from the top is found while the user types. Highlight only paints: cell texts never change.

#include "platform/grid_text_search.h"
#include "platform/inputless_pump.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class StringGridView;

// The footer's captions and hints (the language replaces them).
struct GridSearchFooterTexts {
    QString findNext = QStringLiteral("Find next");
    QString findPrevious = QStringLiteral("Find previous");
    QString highlight = QStringLiteral("Highlight");
    QString matchCase = QStringLiteral("Match case");
    QString hintFindNext = QStringLiteral("Find next occurence");
    QString hintFindPrevious = QStringLiteral("Find previous occurence");
    QString hintHighlight = QStringLiteral("Highlight occurences");
    QString hintClose = QStringLiteral("Close");
};

class GridSearchFooter : public QFrame {
    Q_OBJECT
public:
    // The bar's height under the cells.
    static constexpr int BarHeight = 31;

    explicit GridSearchFooter(StringGridView *view);

    StringGridView *view() const { return m_view; }

    // Whether the footer is shown under its grid (also while the grid's window is hidden).
    bool isShown() const { return !isHidden(); }

    // Options.
    bool autoSearch() const { return m_autoSearch; }
    void setAutoSearch(bool on) { m_autoSearch = on; }
    bool searchActiveColumnOnly() const { return m_activeColumnOnly; }
    void setSearchActiveColumnOnly(bool on) { m_activeColumnOnly = on; }
    bool showMatchCase() const { return m_showMatchCase; }
    void setShowMatchCase(bool on);
    bool showHighlight() const { return m_showHighlight; }
    void setShowHighlight(bool on);
    // A grid column that alone is searched (-1: the shown columns).
    int boundColumn() const { return m_boundColumn; }
    void setBoundColumn(int gridColumn) { m_boundColumn = gridColumn; }

    void setTexts(const GridSearchFooterTexts &texts);
    // The texts of every footer of the program: new footers start with them, and setting them
    // renews the footers there are.
    static GridSearchFooterTexts programTexts();
    static void setProgramTexts(const GridSearchFooterTexts &texts);

    // The bar's parts.
    QToolButton *btnClose = nullptr;
    QLineEdit *edSearch = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnFindPrev = nullptr;
    QPushButton *btnHighlight = nullptr;
    QCheckBox *cbMatchCase = nullptr;

    // The search as the footer stands now: text, case and the columns searched.
    GridTextQuery query() const;

    // Searching; true when a match became the current cell. A long search lets the events through
    // now and then, but no input, while the guard the program gave lives (setSearchGuard).
    bool findNext();
    bool findPrevious();
    // Auto search: the first match from the top (run as the text is edited).
    bool findFromTop();
    // The last search found nothing (the field shows it).
    bool noMatch() const { return m_noMatch; }

    // What the program holds for as long as a search runs (the catalog counts as busy meanwhile).
    void setSearchGuard(std::function<std::shared_ptr<void>()> guard) { m_guard = std::move(guard); }

    // Highlighting of every cell that holds the text (the highlight button's state).
    bool highlighting() const;
    void setHighlighting(bool on);

Q_SIGNALS:
    // The close button or Escape asks to hide the footer.
    void closeRequested();
    // Shown or hidden.
    void shownChanged(bool shown);

protected:
    bool event(QEvent *event) override;
    // The bar is drawn in the grid style's footer colours when the grid has an appearance.
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nameParts();
    bool findFromCurrent(bool forward);
    // query(), letting the events through during a long search.
    GridTextQuery pumpingQuery(InputlessPump &pump) const;
    bool goTo(const QPoint &cell);
    void setNoMatch(bool on);
    void placeMatchCase();
    void refreshHighlight();
    void onTextEdited();

    QPointer<StringGridView> m_view;
    bool m_autoSearch = false;
    bool m_activeColumnOnly = false;
    bool m_showMatchCase = false;
    bool m_showHighlight = true;
    int m_boundColumn = -1;
    bool m_noMatch = false;
    std::function<std::shared_ptr<void>()> m_guard;
};
