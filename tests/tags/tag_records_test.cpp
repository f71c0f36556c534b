/*
 * Checks the helpers that fill, clear and clean the two global records, CurrentHeaderInfo and
 * CurrentTags, and the conversion between rating values and stars. The records are shared by the
 * tests in this program, so a test here first fills or clears the record it goes on to read. The
 * space cleaning also depends on a global option provider, which the test that installs it takes
 * away again.
 */
#include "tags/tag_options.h"
#include "tags/tag_records.h"

#include <gtest/gtest.h>

TEST(TagRecords, DurationRoundsHalfToEvenAndKeepsMinutesPastAnHour)
{
    struct Case {
        double seconds;
        const char *text;
        int whole;
    } cases[] = {
        {125.4, "2:05", 125}, {59.5, "1:00", 60},    {0.5, "0:00", 0},  {2.5, "0:02", 2},
        {3.5, "0:04", 4},     {3725, "62:05", 3725}, {-7.0, "0:07", 7}, {0, "0:00", 0},
    };
    for (const Case &c : cases) {
        FillHeaderInfo(128, 44100, c.seconds, 0);
        EXPECT_EQ(CurrentHeaderInfo.Duration, QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(CurrentHeaderInfo.DurationSec, c.whole) << c.seconds;
    }
    EXPECT_EQ(CurrentHeaderInfo.Bitrate, QStringLiteral("128"));
    EXPECT_EQ(CurrentHeaderInfo.SampleRate, QStringLiteral("44100"));
}

// The factor is 2 to the power of -20, so scaling by it is exact in single precision, and 3000000
// bytes, about 2.861 MB, can be compared without a tolerance.
TEST(TagRecords, SizeIsSinglePrecisionMegabytes)
{
    FillHeaderInfo(0, 0, 0, 1048576);
    EXPECT_EQ(CurrentHeaderInfo.SizeMB, 1.0f);
    FillHeaderInfo(0, 0, 0, 0);
    EXPECT_EQ(CurrentHeaderInfo.SizeMB, 0.0f);
    FillHeaderInfo(0, 0, 0, 3000000);
    EXPECT_EQ(CurrentHeaderInfo.SizeMB, float(3000000) * 9.5367431640625e-07f);
}

// Runs of spaces shrink to one and white space at both ends goes, line breaks included. Tabs and
// line breaks inside the text stay.
TEST(TagRecords, CollapseSpaces)
{
    EXPECT_EQ(CollapseSpaces(QStringLiteral("  a   b  ")), QStringLiteral("a b"));
    EXPECT_EQ(CollapseSpaces(QStringLiteral("a\t\tb")), QStringLiteral("a\t\tb"));
    EXPECT_EQ(CollapseSpaces(QStringLiteral("\r\nline")), QStringLiteral("line"));
    EXPECT_EQ(CollapseSpaces(QString()), QString());
    EXPECT_EQ(CollapseSpaces(QStringLiteral("x \r\n  y")), QStringLiteral("x \r\n y"));
}

TEST(TagRecords, ClearTagRecordKeepsTagType)
{
    CurrentTags.Artist = QStringLiteral("a");
    CurrentTags.Rating = QStringLiteral("\r\n3");
    CurrentTags.Pictures = QStringLiteral("p");
    CurrentTags.RatingStars = 3;
    CurrentTags.TagType = QStringLiteral("APE");
    // Set to 0 so that the reset to 1 can be seen.
    CurrentTags.HasTag = 0;
    CurrentTags.BPM = QStringLiteral("120");
    ClearTagRecord();
    EXPECT_TRUE(CurrentTags.Artist.isEmpty());
    EXPECT_TRUE(CurrentTags.Rating.isEmpty());
    EXPECT_TRUE(CurrentTags.Pictures.isEmpty());
    EXPECT_EQ(CurrentTags.RatingStars, 0);
    EXPECT_EQ(CurrentTags.BPM, QStringLiteral("0"));
    EXPECT_EQ(CurrentTags.HasTag, 1);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("APE"));
}

// The option is asked again at each cleaning: the lambda reads the local variable by reference, so
// turning it on between two calls changes the second. Picture comments are cleaned, the pictures
// field is left as it is.
TEST(TagRecords, CleanTagRecordSpacesFollowsTheLiveOption)
{
    bool on = false;
    TagOptions::SetTrimSpacesProvider([&on] { return on; });
    ClearTagRecord();
    CurrentTags.Artist = QStringLiteral(" a  b ");
    CurrentTags.Pictures = QStringLiteral(" p  q ");
    CurrentTags.PictureComments = QStringLiteral(" c  d ");
    CleanTagRecordSpaces();
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral(" a  b "));
    on = true;
    CleanTagRecordSpaces();
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("a b"));
    EXPECT_EQ(CurrentTags.PictureComments, QStringLiteral("c d"));
    EXPECT_EQ(CurrentTags.Pictures, QStringLiteral(" p  q "));
    EXPECT_EQ(CurrentTags.BPM, QStringLiteral("0"));
    // The provider refers to a local variable, so it must be gone before the test returns.
    TagOptions::SetTrimSpacesProvider(nullptr);
}

// The table's index is the number of stars. Values between the table's own fall into ranges: 24 is
// still no star, 25 to 75 is one, 76 starts two. Zero stars are written as 1, yet both 0 and 1
// read back as none.
TEST(TagRecords, RatingValuesAndStars)
{
    const int values[] = {1, 52, 103, 154, 205, 255};
    for (int s = 0; s <= 5; ++s) {
        EXPECT_EQ(StarsToRatingValue(s), values[s]);
        EXPECT_EQ(RatingValueToStars(values[s]), s);
    }
    EXPECT_EQ(RatingValueToStars(24), 0);
    EXPECT_EQ(RatingValueToStars(25), 1);
    EXPECT_EQ(RatingValueToStars(75), 1);
    EXPECT_EQ(RatingValueToStars(76), 2);
    EXPECT_EQ(RatingValueToStars(229), 5);
    EXPECT_EQ(RatingValueToStars(0), 0);
}
