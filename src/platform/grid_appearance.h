#pragma once

// The appearance of one grid: fonts, colours, bands, a background picture, grid lines, scroll bars,
// hints, navigation keys and row heights. Every StringGrid has at most one appearance object (a child
// found or made by GridAppearance::of); the views over the grid paint by it, and the grid's cell
// look (grid_cell_look.h) reads it for the page export, so the page shows what the grid shows.
//
// Some values have no counterpart in a Qt table view (the look, scroll hints, the selection resizer,
// sizing while typing, the cursor walk, the hint switches): they are kept here all the same, so the
// settings reach every grid as they are routed, and a view uses what it can.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>

#include <functional>

class StringGrid;

struct GridAppearanceValues {
    enum BackgroundCells { bcAll, bcFixed, bcNormal };
    enum BackgroundDisplay { bdFixed, bdTile };
    enum ScrollBars { ssBoth, ssNone, ssVertical, ssHorizontal };
    enum HomeEndKey { heFirstLastColumn, heFirstLastRow };
    enum ScrollHints { shBoth, shNone, shVertical, shHorizontal };
    enum Look { glClassic, glListView, glSoft, glXP };
    // The grid's option set (only those the grid options touch).
    enum Option {
        goFixedVertLine = 0x01,
        goFixedHorzLine = 0x02,
        goVertLine = 0x04,
        goHorzLine = 0x08,
        goRangeSelect = 0x10,
        goColSizing = 0x20,
        goDrawFocusSelected = 0x40,
    };

    // Fonts of the normal and the fixed (header) cells; a font's colour and character set go beside
    // it, as a QFont holds neither.
    QFont font = defaultFont(false);
    QColor fontColor = Qt::black;
    int fontCharset = 1;
    QFont fixedFont = defaultFont(true);
    QColor fixedFontColor = Qt::black;
    int fixedFontCharset = 1;

    QColor color = Qt::white; // background of the normal cells
    QColor selectionColor = QColor(0xB6, 0xCA, 0xEA);
    QColor selectionColorTo = QColor(0xB6, 0xCA, 0xEA);
    QColor selectionTextColor = Qt::black;
    QColor activeRowColor = QColor(0xB7, 0xC1, 0xC8);
    QColor hintColor = QColor(0xFF, 0xFF, 0xE1);
    QColor gridLineColor = QColor(0xBD, 0xC8, 0xD0);

    bool bandsActive = false;
    QColor bandsPrimaryColor = QColor(0xE8, 0xEF, 0xF7);
    QColor bandsSecondaryColor = Qt::white;

    QImage backgroundBitmap; // null: no picture
    int backgroundLeft = 0;
    int backgroundTop = 0;
    BackgroundCells backgroundCells = bcNormal;
    BackgroundDisplay backgroundDisplay = bdTile;

    ScrollBars scrollBars = ssBoth;
    HomeEndKey homeEndKey = heFirstLastRow;
    ScrollHints scrollHints = shNone;
    Look look = glXP;

    bool activeRowShow = false;
    bool sizeHeightWhileTyping = false;
    bool sizeWidthWhileTyping = false;
    bool wordWrap = false;
    bool showSelection = true;
    bool selectionRectangle = false;
    bool selectionResizer = false;
    bool hintShowSizing = false;
    bool hintShowLargeText = true;
    bool hintShowCells = false;
    bool hideFocusRect = true;
    bool cursorWalkEditor = false;

    int options = goFixedVertLine | goFixedHorzLine | goVertLine | goRangeSelect | goColSizing;
    int gridLineWidth = 1;

    int fixedRowHeight = 20;
    int defaultRowHeight = 19;

    // Header gradient and the search footer's colours (the grid style).
    QColor fixedGradientFrom = QColor(0xE5, 0xEC, 0xEC);
    QColor fixedGradientTo = QColor(0xB4, 0xBB, 0xC5);
    QColor searchFooterColor = QColor(0xE5, 0xEC, 0xEC);
    QColor searchFooterColorTo = QColor(0xB4, 0xBB, 0xC5);

    static QFont defaultFont(bool bold);
};

class GridAppearance : public QObject {
    Q_OBJECT
public:
    using Values = GridAppearanceValues;

    // The appearance of a grid, made on first use (a child of the grid).
    static GridAppearance *of(StringGrid *grid);
    // The appearance of a grid when it has one.
    static GridAppearance *find(const StringGrid *grid);

    const Values &values() const { return m_values; }
    // Changes values and tells the views.
    void change(const std::function<void(Values &)> &edit);

Q_SIGNALS:
    void changed();

private:
    explicit GridAppearance(StringGrid *grid);
    Values m_values;
};
