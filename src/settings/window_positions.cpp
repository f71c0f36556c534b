#include "settings/window_positions.h"

#include "settings/setting_binding.h"
#include "settings/settings_ini.h"
#include "settings/window_lookup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const PlacementScreen *g_override = nullptr;

QString V(const StoredWindowPosition &p, const char *what)
{
    return QString::fromLatin1(p.key) + QString::fromLatin1(what);
}

const QString Sec = QStringLiteral("Positions");

void centre(QWidget *w, const PlacementScreen &s)
{
    w->move(s.size.width() / 2 - w->width() / 2, s.size.height() / 2 - w->height() / 2);
}

} // namespace

const QList<StoredWindowPosition> &StoredWindowPositions()
{
    static const QList<StoredWindowPosition> list = {
        {"Catalog", "frmMain", 800, 600, true, true},     {"TagEdit", "frmTagEdit", 807, 640, false, true},
        {"TagFName", "frmTagFName", 700, 550, false, true}, {"FNameTag", "frmFNameTag", 800, 540, false, true},
        {"Find", "frmFind", 535, 450, false, false},       {"DupFinder", "frmDupFinder", 600, 540, false, false},
    };
    return list;
}

PlacementScreen CurrentPlacementScreen()
{
    if (g_override)
        return *g_override;
    PlacementScreen s;
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        s.size = primary->geometry().size();
        s.workArea = primary->availableGeometry();
    } else {
        s.size = QSize(1024, 768);
        s.workArea = QRect(QPoint(0, 0), s.size);
    }
    for (QScreen *screen : QGuiApplication::screens())
        s.allScreens << screen->geometry();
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
    return w->minimumSize().expandedTo(w->minimumSizeHint());
}

QSize DesignedWindowSize(const QWidget *w)
{
    for (const StoredWindowPosition &p : StoredWindowPositions())
        if (w->objectName() == QLatin1String(p.window))
            return QSize(p.width, p.height).expandedTo(WindowMinimumSize(w));
    return w->sizeHint().expandedTo(WindowMinimumSize(w));
}

void GiveDesignedSize(QWidget *w)
{
    if (!w || w->testAttribute(Qt::WA_Resized) || w->minimumSize() == w->maximumSize())
        return;
    w->resize(DesignedWindowSize(w));
}

void LoadWindowPositions()
{
    const PlacementScreen screen = CurrentPlacementScreen();
    const int halfW = screen.size.width() / 2, halfH = screen.size.height() / 2;
    for (const StoredWindowPosition &p : StoredWindowPositions()) {
        QWidget *w = FindProgramWindow(QString::fromLatin1(p.window));
        if (!w)
            continue;
        int width = SettingsIni->ReadInteger(Sec, V(p, "Width"), p.width);
        int height = SettingsIni->ReadInteger(Sec, V(p, "Height"), p.height);
        const QSize minimum = WindowMinimumSize(w);
        if (width < qMax(1, minimum.width()) || height < qMax(1, minimum.height())) {
            width = w->width();
            height = w->height();
        }
        w->resize(width, height);
        int left = SettingsIni->ReadInteger(Sec, V(p, "Left"), halfW - width / 2);
        int top = SettingsIni->ReadInteger(Sec, V(p, "Top"), halfH - height / 2);
        const QRect frame(left, top, width, height);
        bool onScreen = false;
        for (const QRect &r : screen.allScreens)
            onScreen = onScreen || r.intersects(frame);
        if (!onScreen) {
            left = halfW - width / 2;
            top = halfH - height / 2;
        }
        w->move(left, top);
        if (SettingsIni->ReadBool(Sec, V(p, "Maximized"), p.maximized))
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }
}

void ApplyFirstRunPlacement()
{
    const PlacementScreen s = CurrentPlacementScreen();
    const int sw = s.size.width(), sh = s.size.height();
    if (QWidget *main = FindProgramWindow(QStringLiteral("frmMain"))) {
        main->resize(800, 600);
        main->move(sw / 2 - 400, sh / 2 - 300);
        main->setWindowState(main->windowState() | Qt::WindowMaximized);
    }
    auto win = [](const char *name) { return FindProgramWindow(QString::fromLatin1(name)); };
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        if (!w)
            return;
        w->resize(width, height);
        w->move(left, top);
    };
    auto maximise = [](QWidget *w) {
        if (w)
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
    };
    QWidget *tagEdit = win("frmTagEdit");
    if (s.size == QSize(800, 600)) {
        place(tagEdit, 25, 0, 750, s.workArea.height());
        place(win("frmTagFName"), 50, 50, 700, 500);
        place(win("frmFNameTag"), 36, 50, 728, 500);
        place(win("frmFind"), 132, 50, 535, 500);
        for (const char *name : {"frmTagEdit", "frmTagFName", "frmFNameTag", "frmDupFinder"})
            maximise(win(name));
        return;
    }
    if (s.size == QSize(1024, 768)) {
        place(tagEdit, sw / 2 - 443, sh / 2 - 320, 886, 640);
        maximise(tagEdit);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("Panel")) : nullptr, false, 360);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("PanelID3v2")) : nullptr, true, 425);
    } else if (s.size == QSize(1280, 1024)) {
        place(tagEdit, sw / 2 - 500, sh / 2 - 400, 1000, 800);
        maximise(tagEdit);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("Panel")) : nullptr, false, 360);
        SetWidgetExtent(tagEdit ? tagEdit->findChild<QWidget *>(QStringLiteral("PanelID3v2")) : nullptr, true, 460);
    } else if (tagEdit) {
        centre(tagEdit, s);
    }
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
        if (w->windowState() & Qt::WindowMaximized) {
            SettingsIni->WriteBool(Sec, V(p, "Maximized"), true);
            continue;
        }
        SettingsIni->WriteBool(Sec, V(p, "Maximized"), false);
        SettingsIni->WriteInteger(Sec, V(p, "Left"), w->pos().x());
        SettingsIni->WriteInteger(Sec, V(p, "Top"), w->pos().y());
        if (p.heightFirst) {
            SettingsIni->WriteInteger(Sec, V(p, "Height"), w->height());
            SettingsIni->WriteInteger(Sec, V(p, "Width"), w->width());
        } else {
            SettingsIni->WriteInteger(Sec, V(p, "Width"), w->width());
            SettingsIni->WriteInteger(Sec, V(p, "Height"), w->height());
        }
    }
}
