#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The logic of the update check and of its notice window, free of windows and
// network.

// Address of the version file and of the download page on the web site.
inline constexpr const char *VersionFilePath = "/files/quavrel/version";
inline constexpr const char *DownloadPagePath = "/download";

// Splits the version file's text into lines: a line ends at CR LF, LF or CR (LF
// CR is two line ends); the text ends at its end or at its first NUL. A text
// ending with a line end gives no empty last line; a text that is empty or
// begins with NUL gives no line at all.
QStringList SplitVersionLines(const QString &text);

// What a check shows.
struct UpdateDecision {
    enum Kind {
        ShowNothing,
        ReportFailure, // message box (AutoUpdate, 13), error icon, caption AppTitle
        ReportNoLines, // message box (AutoUpdate, 15), information icon, caption of
                       // the menu item
        ShowNotice,
    };
    Kind kind = ShowNothing;
    QString currentVersion;
    QString newVersion;
    QString captionAdv;
    QString whatsNew; // plain text, lines joined by "\n"
    bool downloadVisible = false;
    QSize outerSize; // the notice's outer size
};

// The outcome of one check. answer is the version file's text, or nothing when
// the transfer failed (network, time-out, HTTP status, an answer over the size
// cap). manual: the user asked from the menu.
UpdateDecision DecideUpdate(const std::optional<QString> &answer, const QString &currentVersion, bool manual);

// The top-left corner of a window of outerSize placed in the bottom right
// corner of the available area.
QPoint BottomRightPlacement(const QRect &available, const QSize &outerSize);

// The notice's fade and automatic hide: the two timers' states, the fade count
// and the opacity.
struct NoticeFade {
    static constexpr int AutoHideInterval = 180000;
    static constexpr int HideInterval = 20;

    bool alphaBlend = false;
    int alphaValue = 255;
    int count = 5;               // fade steps left before the window closes
    bool autoHideRunning = true; // runs from program start
    bool hideRunning = false;

    // Each check: blending off, fully opaque.
    void prepareForCheck();
    // The mouse moved over the notice: the automatic hide counts again from now.
    void mouseMoved();
    // The automatic hide's tick: when the cursor lies above and to the left of
    // the window's top-left corner, the fade starts.
    void autoHideTick(const QPoint &windowTopLeft, const QPoint &cursor);
    // The fade's tick; true when the window closes now.
    bool hideTick();
    // Cancel: a visible fade of ten steps, then the window closes.
    void cancel();
    // The window's opacity from 0 to 1.
    double opacity() const;
};
