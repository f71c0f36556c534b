#include "player/jump_time.h"

#include <gtest/gtest.h>

namespace {

TEST(JumpTime, TargetSecondsTable)
{
    const struct {
        const char *text;
        bool hours;
        int length, expected;
    } cases[] = {
        {"1:30", false, 300, 90},
        {"-1:30", false, 300, 210},
        {"-0:30", false, 300, 270},
        {"90", false, 300, 5400},    // no colon: minutes
        {"1:2:3", false, 300, 62},   // the third field is ignored in minutes:seconds
        {"", false, 300, 300},       // empty: the end of the track
        {" 2: 05", false, 300, 125}, // blanks before either number
        {"2 :05", false, 300, 120},  // the colon must follow the number
        {"abc", false, 300, 0},      // garbage: 0 from the start
        {"-abc", false, 300, 300},   // from the end, nothing read
        {"+1:+10", false, 300, 70},
        {"03:25/1:06:40", false, 4000, 205}, // the rest after the second number is ignored
        {"1:02:05", true, 4000, 3725},       // three fields in the hours display
        {"-1:03:15", true, 4000, 205},       // remaining time in the hours display keeps its place
        {"-0:03:15", true, 300, 105},
        {"03:25", true, 4000, 205},                    // two fields read as minutes and seconds
        {"99999999999999999999:0", false, 0, 2147483}, // kept within a millisecond count
    };
    for (const auto &c : cases)
        EXPECT_EQ(JumpTargetSeconds(QString::fromUtf8(c.text), c.hours, c.length), c.expected) << c.text;
}

TEST(JumpTime, ReadTypedTimeFields)
{
    const TypedTime t = ReadTypedTime(QStringLiteral("-1:03:15"));
    EXPECT_EQ(t.first, -1);
    EXPECT_EQ(t.second, 3);
    EXPECT_EQ(t.third, 15);
    EXPECT_TRUE(t.hasThird);
    EXPECT_FALSE(ReadTypedTime(QStringLiteral("1:2")).hasThird);
    EXPECT_FALSE(ReadTypedTime(QStringLiteral("1:2:x")).hasThird);
}

} // namespace
