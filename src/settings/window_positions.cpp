/*
 * Gives windows their first size, reloads and saves their places, and lays them out on a first
 * run. GiveDesignedSize() multiplies designed widths and sizes by the ratio of the window's font
 * to the design font. LoadWindowPositions() and SaveWindowPositions() walk one shared table and
 * find each window by object name, so windows not yet made are skipped. Screen measures come
 * through CurrentPlacementScreen(), which an override can replace. Stored places count the frame
 * while minimum sizes do not, so the frame margins are added before the two are compared.
 */
#include "settings/window_positions.h"

#include "settings/setting_binding.h"
#include "settings/settings_ini.h"
#include "settings/window_lookup.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/window_fit.h"
#include "platform/window_frame.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Borrowed, not copied: the object given to SetPlacementScreenOverride() must stay alive until
// another pointer or null replaces it. Null means the real screens are asked.
const PlacementScreen *g_override = nullptr;

// Joins key and value name without a separator: "Find" and "Left" give "FindLeft".
QString V(const StoredWindowPosition &p, const char *what)
{
    return QString::fromLatin1(p.key) + QString::fromLatin1(what);
}

const QString Sec = QStringLiteral("Positions");

// Rounds to the nearest pixel: 807 at 1.25 is 1008.75 and gives 1009.
int scaled(int extent, double factor)
{
    return int(std::lround(extent * factor));
}

QSize scaled(const QSize &size, const FontScale &s)
{
    return QSize(scaled(size.width(), s.x), scaled(size.height(), s.y));
}

// Controls whose designed width holds text: fields, lists, text boxes, labels (those of a status
// bar also before their text arrives) and buttons with a caption. Pictures and icon buttons keep
// their pixel sizes.
bool holdsText(const QWidget *c)
{
    // QPlainTextEdit and QTextEdit do not derive from each other, so each needs its own test.
    if (qobject_cast<const QLineEdit *>(c) || qobject_cast<const QComboBox *>(c)
        || qobject_cast<const QAbstractSpinBox *>(c) || qobject_cast<const QAbstractItemView *>(c)
        || qobject_cast<const QPlainTextEdit *>(c) || qobject_cast<const QTextEdit *>(c))
        return true;
    if (const auto *l = qobject_cast<const QLabel *>(c))
        return l->pixmap().isNull() && (!l->text().isEmpty() || qobject_cast<const QStatusBar *>(l->parentWidget()));
    if (const auto *b = qobject_cast<const QAbstractButton *>(c))
        return !b->text().isEmpty();
    return false;
}

// A grid's columns at the font: each designed width scaled, and never narrower than its header.
void scaleGridColumns(StringGridView *view, const FontScale &s)
{
    StringGrid *grid = view->grid();
    if (!grid)
        return;
    QHeaderView *header = view->horizontalHeader();
    // A view without a model counts no columns, so the loop is skipped.
    const int columns = view->model() ? view->model()->columnCount() : 0;
    for (int p = 0; p < columns; ++p) {
        // A column of 60 at 1.25 becomes 75, but a header asking for 82 wins and gives 82.
        const int width = std::max(scaled(grid->colWidth(p), s.x), header->sectionSizeHint(p));
        if (width != grid->colWidth(p))
            grid->setColWidth(p, width);
    }
}

// Places a window by its frame, the way the stored positions count: never larger than the screen,
// and moved left and up where it would reach past the screen's right or bottom edge. A size below
// the window's minimum size gives way to the minimum it has when the size is applied (also when
// the frame is known and the geometry is put right, platform/window_frame.h).
void place(QWidget *w, const PlacementScreen &s, int left, int top, int width, int height)
{
    // Windows looked up by name may not exist, so null is accepted and does nothing.
    if (!w)
        return;
    const QSize size = QSize(width, height).boundedTo(s.size);
    // The size the window will end up with, as its minimum plus frame may exceed the size asked
    // for. Only the position is worked out from it; SetOuterGeometry() still gets the size asked
    // for.
    const QSize taken = size.expandedTo(WindowMinimumSize(w).grownBy(WindowFrameMargins(w)));
    // On a screen 1024 wide, a window of 900 asked for at 300 moves to 124. The outer maximum
    // keeps the left edge at 0 when the window is wider than the screen.
    left = std::max(0, std::min(left, s.size.width() - taken.width()));
    top = std::max(0, std::min(top, s.size.height() - taken.height()));
    SetOuterGeometry(w, QRect(QPoint(left, top), size));
}

void centre(QWidget *w, const PlacementScreen &s)
{
    // Each half is an integer division: a width of 535 on 1024 starts at 512 - 267 = 245.
    const QSize size = OuterGeometry(w).size();
    place(w, s, s.size.width() / 2 - size.width() / 2, s.size.height() / 2 - size.height() / 2, size.width(),
          size.height());
}

} // namespace

const QList<StoredWindowPosition> &StoredWindowPositions()
{
    // Row order is the order of loading and saving. The keys form the stored value names, so
    // changing one loses the place saved under it.
    static const QList<StoredWindowPosition> list = {
        {"Catalog", "frmMain", 800, 600, true, true},       {"TagEdit", "frmTagEdit", 807, 640, false, true},
        {"TagFName", "frmTagFName", 700, 550, false, true}, {"FNameTag", "frmFNameTag", 800, 540, false, true},
        {"Find", "frmFind", 535, 450, false, false},        {"DupFinder", "frmDupFinder", 600, 540, false, false},
    };
    return list;
}

PlacementScreen CurrentPlacementScreen()
{
    if (g_override)
        return *g_override;
    PlacementScreen s;
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        // The size covers the whole screen, while the work area leaves out what task bars and the
        // like reserve.
        s.size = primary->geometry().size();
        s.workArea = primary->availableGeometry();
    } else {
        s.size = QSize(1024, 768);
        s.workArea = QRect(QPoint(0, 0), s.size);
    }
    for (QScreen *screen : QGuiApplication::screens())
        s.allScreens << screen->geometry();
    // The list must not be empty: LoadWindowPositions() would then take every stored place as off
    // screen.
    if (s.allScreens.isEmpty())
        s.allScreens << QRect(QPoint(0, 0), s.size);
    return s;
}

void SetPlacementScreenOverride(const PlacementScreen *screen)
{
    g_override = screen;
}

QSize WindowMinimumSize(const QWidget *w)
{
    // A widget without a layout can return an invalid hint of -1; taking the larger value in each
    // direction makes it harmless.
    return w->minimumSize().expandedTo(w->minimumSizeHint());
}

FontScale DesignFontScale(const QFont &font)
{
    const QFontMetricsF fm(font);
    FontScale s;
    s.x = std::max(1.0, fm.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
                            / DesignLettersWidth);
    s.y = std::max(1.0, fm.height() / DesignLineHeight);
    return s;
}

QSize DesignedWindowSize(const QWidget *w)
{
    // With both factors at 1.25, frmFind's 535 x 450 becomes 669 x 563, unless its minimum is
    // larger.
    for (const StoredWindowPosition &p : StoredWindowPositions())
        if (w->objectName() == QLatin1String(p.window))
            return scaled(QSize(p.width, p.height), DesignFontScale(w->font())).expandedTo(WindowMinimumSize(w));
    return w->sizeHint().expandedTo(WindowMinimumSize(w));
}

// Multiplies the current widths, so a second call on the same window would enlarge them again.
void ScaleDesignedControls(QWidget *w, FontScale s)
{
    if (!w)
        return;
    const auto children = w->findChildren<QWidget *>();
    for (QWidget *c : children) {
        // findChildren() searches recursively and also returns controls inside child windows;
        // window() tells whose they are.
        if (c->window() != w)
            continue;
        if (auto *view = qobject_cast<StringGridView *>(c))
            scaleGridColumns(view, s);
        if (s.x <= 1.0 || !holdsText(c))
            continue;
        const int minimum = c->minimumWidth();
        // 0 means no minimum was set, so the layout alone decides the width.
        if (minimum <= 0 || minimum >= QWIDGETSIZE_MAX)
            continue;
        // Equal limits mean a fixed width. Raising the minimum alone would leave the old maximum
        // below it.
        if (c->maximumWidth() == minimum)
            c->setFixedWidth(scaled(minimum, s.x));
        else
            c->setMinimumWidth(scaled(minimum, s.x));
    }
}

void GiveDesignedSize(QWidget *w)
{
    if (!w)
        return;
    const FontScale s = DesignFontScale(w->font());
    // The controls come first, because their new widths feed the layout's minimum size used below.
    ScaleDesignedControls(w, s);
    const bool fixedWidth = w->minimumWidth() == w->maximumWidth();
    const bool fixedHeight = w->minimumHeight() == w->maximumHeight();
    // A fixed extent is the designed one: scaled, and never below what the layout needs.
    if (s.enlarges() && fixedWidth)
        w->setFixedWidth(std::max(scaled(w->maximumWidth(), s.x), w->minimumSizeHint().width()));
    if (s.enlarges() && fixedHeight)
        w->setFixedHeight(std::max(scaled(w->maximumHeight(), s.y), w->minimumSizeHint().height()));
    if (fixedWidth && fixedHeight)
        return;
    // Qt sets WA_Resized on an explicit resize(), so such a window chose its size, which still
    // needs scaling. DesignedWindowSize() has the scale in it already.
    QSize size = w->testAttribute(Qt::WA_Resized) ? scaled(w->size(), s) : DesignedWindowSize(w);
    size = size.expandedTo(WindowMinimumSize(w));
    // A fixed width was settled above, so it replaces whatever the size calculation gave and is
    // not scaled twice.
    if (fixedWidth)
        size.setWidth(w->width());
    if (fixedHeight)
        size.setHeight(w->height());
    w->resize(size);
    // A minimum size the window set itself never lets it shrink below what its texts need.
    FitWindowToLayout(w);
}

void LoadWindowPositions()
{
    const PlacementScreen screen = CurrentPlacementScreen();
    const int halfW = screen.size.width() / 2, halfH = screen.size.height() / 2;
    for (const StoredWindowPosition &p : StoredWindowPositions()) {
        QWidget *w = FindProgramWindow(QString::fromLatin1(p.window));
        if (!w)
            continue;
        // Sizes and places count the window's frame. Without a stored size a window takes its
        // designed one (at its font).
        const QSize designed = DesignedWindowSize(w);
        int width = SettingsIni->ReadInteger(Sec, V(p, "Width"), designed.width());
        int height = SettingsIni->ReadInteger(Sec, V(p, "Height"), designed.height());
        const QMargins frame = WindowFrameMargins(w);
        const QSize minimum = WindowMinimumSize(w).grownBy(frame);
        // One extent that is too small discards both. The floor of 1 also rejects zero and
        // negative values when the window has no minimum.
        if (width < qMax(1, minimum.width()) || height < qMax(1, minimum.height())) {
            width = OuterGeometry(w).width();
            height = OuterGeometry(w).height();
        }
        // Read once the size is settled, since the default depends on it: a width of 800 on 1024
        // gives 512 - 400 = 112.
        int left = SettingsIni->ReadInteger(Sec, V(p, "Left"), halfW - width / 2);
        int top = SettingsIni->ReadInteger(Sec, V(p, "Top"), halfH - height / 2);
        const QRect outer(left, top, width, height);
        // Overlapping one screen is enough, so a window partly off screen stays where it was left.
        bool onScreen = false;
        for (const QRect &r : screen.allScreens)
            onScreen = onScreen || r.intersects(outer);
        if (!onScreen) {
            left = halfW - width / 2;
            top = halfH - height / 2;
        }
        // The normal geometry is set before maximising, so the window has a place to return to
        // when restored.
        SetOuterGeometry(w, QRect(left, top, width, height));
        if (SettingsIni->ReadBool(Sec, V(p, "Maximized"), p.maximized))
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }
}

void ApplyFirstRunPlacement()
{
    const PlacementScreen s = CurrentPlacementScreen();
    const int sw = s.size.width(), sh = s.size.height();
    if (QWidget *main = FindProgramWindow(QStringLiteral("frmMain"))) {
        // This size shows only once the user restores the window, as it is maximised right after.
        place(main, s, sw / 2 - 400, sh / 2 - 300, 800, 600);
        main->setWindowState(main->windowState() | Qt::WindowMaximized);
    }
    auto win = [](const char *name) { return FindProgramWindow(QString::fromLatin1(name)); };
    auto maximise = [](QWidget *w) {
        if (w)
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
    };
    QWidget *tagEdit = win("frmTagEdit");
    // The full screen size must match exactly; the work area only supplies the height of
    // frmTagEdit.
    if (s.size == QSize(800, 600)) {
        place(tagEdit, s, 25, 0, 750, s.workArea.height());
        place(win("frmTagFName"), s, 50, 50, 700, 500);
        place(win("frmFNameTag"), s, 36, 50, 728, 500);
        place(win("frmFind"), s, 132, 50, 535, 500);
        // frmFind is not in this list and stays at 535 x 500. The return below skips the centring
        // at the end.
        for (const char *name : {"frmTagEdit", "frmTagFName", "frmFNameTag", "frmDupFinder"})
            maximise(win(name));
        return;
    }
    if (s.size == QSize(1024, 768)) {
        // 512 - 443 = 69 and 384 - 320 = 64 put the 886 x 640 window in the middle.
        place(tagEdit, s, sw / 2 - 443, sh / 2 - 320, 886, 640);
        maximise(tagEdit);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("Panel")) : nullptr, false, 360);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("PanelID3v2")) : nullptr, true, 425);
    } else if (s.size == QSize(1280, 1024)) {
        place(tagEdit, s, sw / 2 - 500, sh / 2 - 400, 1000, 800);
        maximise(tagEdit);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("Panel")) : nullptr, false, 360);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("PanelID3v2")) : nullptr, true, 460);
    } else if (tagEdit) {
        centre(tagEdit, s);
    }
    // Reached for every screen size but 800 x 600. These windows keep their current size where the
    // screen allows it and move to the middle.
    for (const char *name : {"frmTagFName", "frmFNameTag", "frmFind", "frmDupFinder"}) {
        if (QWidget *w = win(name))
            centre(w, s);
    }
}

void SaveWindowPositions()
{
    for (const StoredWindowPosition &p : StoredWindowPositions()) {
        QWidget *w = FindProgramWindow(QString::fromLatin1(p.window));
        if (!w)
            continue;
        // The place and size stored earlier stay untouched, so the last normal geometry survives a
        // session that ends maximised.
        if (w->windowState() & Qt::WindowMaximized) {
            SettingsIni->WriteBool(Sec, V(p, "Maximized"), true);
            continue;
        }
        // The frame as the window manager put it, not QWidget's idea of it (which may still lack
        // the frame after a first show).
        const QRect outer = OuterGeometry(w);
        SettingsIni->WriteBool(Sec, V(p, "Maximized"), false);
        SettingsIni->WriteInteger(Sec, V(p, "Left"), outer.x());
        SettingsIni->WriteInteger(Sec, V(p, "Top"), outer.y());
        if (p.heightFirst) {
            SettingsIni->WriteInteger(Sec, V(p, "Height"), outer.height());
            SettingsIni->WriteInteger(Sec, V(p, "Width"), outer.width());
        } else {
            SettingsIni->WriteInteger(Sec, V(p, "Width"), outer.width());
            SettingsIni->WriteInteger(Sec, V(p, "Height"), outer.height());
        }
    }
}
