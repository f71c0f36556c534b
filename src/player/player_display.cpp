#include "player/player_display.h"

#include <algorithm>

namespace {

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

QString timeText(int t, bool hours)
{
    if (hours) {
        const int h = t / 3600;
        const int m = (t - 3600 * h) / 60;
        const int s = std::max(0, t - 3600 * h - 60 * m);
        return (h != 0 ? QString::number(h) + u':' : QString()) + twoDigits(m) + u':' + twoDigits(s);
    }
    const int m = t / 60;
    const int s = std::max(0, t - 60 * m);
    return twoDigits(m) + u':' + twoDigits(s);
}

} // namespace

QString FormatPlayPosition(int position, int length, bool remaining, bool hours)
{
    QString a;
    if (remaining) {
        position = length - position;
        a = QStringLiteral("-");
    }
    return a + timeText(position, hours) + u'/' + timeText(length, hours);
}

SliderPlace PositionSliderPlace(int x, int maxFront)
{
    if (x > 8 && x < maxFront - 2)
        return {x + 4, x - 8, true};
    if (x <= 8)
        return {2, 1, true};
    if (x > maxFront - 2)
        return {maxFront, maxFront - 11, true};
    return {0, 0, false};
}

int PositionSliderX(int position, int length, int trackWidth)
{
    if (length == 0)
        return -1;
    return int(qint64(trackWidth - 14) * position / length) + 8;
}

SliderPlace VolumeSliderPlace(int x, int maxFront)
{
    if (x > 6 && x < maxFront - 4)
        return {x + 3, x - 6, true};
    if (x <= 6)
        return {2, 1, true};
    return {maxFront, maxFront - 10, true};
}

int VolumePercentForThumb(int thumbLeft, int maxFront)
{
    return std::clamp(thumbLeft * 100 / (maxFront - 10), 0, 100);
}

int WinampVolumeForPercent(int percent)
{
    if (percent <= 0)
        return 0;
    return (percent * 255 + 99) / 100;
}
