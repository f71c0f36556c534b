/*
 * Turns the version server's answer into a decision about what to show, and keeps the state of the
 * notice's fade-out. The answer's first line is the version and the rest is the news text; silent
 * checks report neither failures nor an up-to-date program. The fade is a small state machine
 * driven from outside: its tick methods change flags and the alpha value, and opacity() gives the
 * result.
 */
#include "shell/update_check.h"

#include "language/language_ini.h"

#include <algorithm>

QStringList SplitVersionLines(const QString &text)
{
    QStringList lines;
    // The text ends at the first NUL, if there is one.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const qsizetype end = nul < 0 ? text.size() : nul;
    qsizetype i = 0;
    while (i < end) {
        const qsizetype start = i;
        while (i < end && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        lines.append(text.mid(start, i - start));
        // CR, LF and CR LF each end one line: "2.1\r\n\r\nNews" gives "2.1", "" and "News". A
        // final line break adds no empty line.
        if (i < end && text[i] == u'\r')
            ++i;
        if (i < end && text[i] == u'\n')
            ++i;
    }
    return lines;
}

namespace {

QString text(int key, const char *english)
{
    return Lang(QStringLiteral("AutoUpdate"), key, QString::fromLatin1(english));
}

} // namespace

UpdateDecision DecideUpdate(const std::optional<QString> &answer, const QString &currentVersion, bool manual)
{
    UpdateDecision d;
    d.currentVersion = currentVersion;
    // Failures are reported just for a check the user asked for.
    const auto report = [manual](UpdateDecision::Kind kind) {
        UpdateDecision r;
        r.kind = manual ? kind : UpdateDecision::ShowNothing;
        return r;
    };
    if (!answer || answer->isEmpty())
        return report(UpdateDecision::ReportFailure);
    const QStringList lines = SplitVersionLines(*answer);
    // A non-empty answer still has no lines when it begins with a NUL.
    if (lines.isEmpty())
        return report(UpdateDecision::ReportNoLines);

    // The versions are compared as text for equality, not order, so any difference counts as new.
    if (lines.first() != currentVersion) {
        d.kind = UpdateDecision::ShowNotice;
        d.newVersion = lines.first();
        d.captionAdv = text(12, "A new version of the program available");
        d.whatsNew = lines.mid(1).join(QLatin1Char('\n'));
        d.downloadVisible = true;
        d.outerSize = QSize(370, 360);
        return d;
    }
    if (!manual)
        return d;
    d.kind = UpdateDecision::ShowNotice;
    d.newVersion = currentVersion;
    d.captionAdv = text(10, "The program update is not required");
    d.whatsNew = d.captionAdv + QLatin1Char('\n') + text(11, "You are using the latest version");
    d.downloadVisible = false;
    d.outerSize = QSize(300, 300);
    return d;
}

QPoint BottomRightPlacement(const QRect &available, const QSize &outerSize)
{
    // Uses x + width because QRect::right() is one pixel less. A 1920 x 1040 area at (0, 0) and a
    // 370 x 360 window give (1550, 680).
    return {available.x() + available.width() - outerSize.width(),
            available.y() + available.height() - outerSize.height()};
}

void NoticeFade::prepareForCheck()
{
    alphaBlend = false;
    alphaValue = 255;
}

void NoticeFade::mouseMoved()
{
    autoHideRunning = true;
}

void NoticeFade::autoHideTick(const QPoint &windowTopLeft, const QPoint &cursor)
{
    // The cursor must be both left of and above the window's corner; being past one edge is not
    // enough.
    if (windowTopLeft.x() > cursor.x() && windowTopLeft.y() > cursor.y()) {
        autoHideRunning = false;
        hideRunning = true;
    }
}

bool NoticeFade::hideTick()
{
    // After cancel() ten ticks lower the alpha from 255 to 5, and the eleventh returns true to
    // tell that the fade is over.
    if (count == 0) {
        hideRunning = false;
        return true;
    }
    alphaValue -= 25;
    --count;
    return false;
}

void NoticeFade::cancel()
{
    alphaValue = 255;
    alphaBlend = true;
    count = 10;
    autoHideRunning = false;
    hideRunning = true;
}

double NoticeFade::opacity() const
{
    // The clamp is needed because hideTick() subtracts without a lower bound; with blending off
    // the alpha value is ignored.
    return alphaBlend ? std::clamp(alphaValue, 0, 255) / 255.0 : 1.0;
}
