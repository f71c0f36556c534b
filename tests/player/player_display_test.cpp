#include "player/player_display.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatPlayPosition, FormatsAndDirections)
{
    const struct {
        int pos, len;
        bool remaining, hours;
        const char *text;
    } cases[] = {
        {205, 4000, false, false, "03:25/66:40"},    {205, 4000, false, true, "03:25/1:06:40"},
        {205, 4000, true, true, "-1:03:15/1:06:40"}, {30, 200, true, false, "-02:50/03:20"},
        {0, 0, false, false, "00:00/00:00"},         {0, 0, false, true, "00:00/00:00"},
        {0, 3600, false, true, "00:00/1:00:00"},     {0, 3600, false, false, "00:00/60:00"},
        {3600, 3600, true, false, "-00:00/60:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatPlayPosition(c.pos, c.len, c.remaining, c.hours), QString::fromLatin1(c.text))
            << c.pos << "/" << c.len << " remaining " << c.remaining << " hours " << c.hours;
}

TEST(PositionSlider, PlacesFrontAndThumb)
{
    const int m = 200;
    const struct {
        int x, width, left;
        bool changed;
    } cases[] = {{0, 2, 1, true},       {8, 2, 1, true},    {9, 13, 1, true},      {100, 104, 92, true},
                 {197, 201, 189, true}, {198, 0, 0, false}, {199, 200, 189, true}, {500, 200, 189, true}};
    for (const auto &c : cases) {
        const SliderPlace p = PositionSliderPlace(c.x, m);
        EXPECT_EQ(p.changed, c.changed) << c.x;
        if (c.changed) {
            EXPECT_EQ(p.frontWidth, c.width) << c.x;
            EXPECT_EQ(p.thumbLeft, c.left) << c.x;
        }
    }
    EXPECT_EQ(PositionSliderX(0, 0, 214), -1);
    EXPECT_EQ(PositionSliderX(100, 200, 214), 108);
    EXPECT_EQ(PositionSliderX(200, 200, 214), 208);
}

TEST(VolumeSlider, GeometryAndPercent)
{
    const struct {
        int x, width, left, percent;
    } cases[] = {{3, 2, 1, 0},        {6, 2, 1, 0},         {7, 10, 1, 0},       {67, 70, 61, 50},
                 {125, 128, 119, 99}, {126, 130, 120, 100}, {200, 130, 120, 100}};
    for (const auto &c : cases) {
        const SliderPlace p = VolumeSliderPlace(c.x, 130);
        EXPECT_EQ(p.frontWidth, c.width) << c.x;
        EXPECT_EQ(p.thumbLeft, c.left) << c.x;
        EXPECT_EQ(VolumePercentForThumb(p.thumbLeft, 130), c.percent) << c.x;
    }
}

TEST(VolumeSlider, WinampScale)
{
    const struct {
        int percent, value;
    } cases[] = {{0, 0}, {1, 3}, {20, 51}, {50, 128}, {100, 255}};
    for (const auto &c : cases)
        EXPECT_EQ(WinampVolumeForPercent(c.percent), c.value) << c.percent;
}

} // namespace
