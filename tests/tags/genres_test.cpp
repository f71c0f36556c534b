/*
 * Checks the genre table in both directions, number to name and name to number, and the 128-byte
 * ID3v1 tag whose last byte is a genre number. The full table runs from 0 to 147, a flag narrows
 * it to the numbers below 80, and 255 means no genre. The codec tests render a tag and parse it
 * back, which shows what the fixed fields cut or replace.
 */
#include "tags/genres.h"
#include "tags/id3v1_codec.h"

#include <gtest/gtest.h>

TEST(Genres, TableFormsAndBounds)
{
    EXPECT_EQ(GenreIDToText(40), QStringLiteral("AlternRock"));
    EXPECT_EQ(GenreIDToText(67), QStringLiteral("Psychedelic"));
    EXPECT_EQ(GenreIDToText(85), QStringLiteral("Bebob"));
    EXPECT_EQ(GenreIDToText(123), QStringLiteral("A capella"));
    EXPECT_EQ(GenreIDToText(144), QStringLiteral("Trash Metal"));
    EXPECT_EQ(GenreIDToText(147), QStringLiteral("Synthpop"));
    EXPECT_EQ(GenreIDToText(148), QString());
    EXPECT_EQ(GenreIDToText(80, false), QString());
    EXPECT_EQ(GenreIDToText(-1), QString());
}

TEST(Genres, LookupByName)
{
    // BritPop is 132, outside the short table. A name that is not found gives 12 (Other) with the
    // flag false and 255 with it true.
    EXPECT_EQ(ID3GenreToID(QStringLiteral("BritPop"), false), 12);
    EXPECT_EQ(ID3GenreToID(QStringLiteral("BritPop"), true), 132);
    EXPECT_EQ(ID3GenreToID(QStringLiteral("rock"), false), 17);
    EXPECT_EQ(ID3GenreToID(QStringLiteral("PSYCHADELIC"), true), 67);
    EXPECT_EQ(ID3GenreToID(QString(), true), 255);
    // A longer text matches a genre it starts with, but only at a word's end, so Rocky is not
    // Rock. The longest match wins: Rock & Roll (78) over Rock (17).
    EXPECT_EQ(ID3LongGenreToID(QStringLiteral("Rock & Roll Hall"), true), 78);
    EXPECT_EQ(ID3LongGenreToID(QStringLiteral("Rocky"), true), 255);
    EXPECT_EQ(ID3LongGenreToID(QStringLiteral("Rocky"), false), 12);
}

TEST(Genres, AlphabeticalListWithNoGenreFirst)
{
    QList<int> numbers;
    const QStringList with = ID3Genres(true, &numbers);
    // 148 genres and the empty entry. The numbers come in the same order as the sorted names,
    // whose positions no longer give them.
    ASSERT_EQ(with.size(), 149);
    EXPECT_TRUE(with.first().isEmpty());
    EXPECT_EQ(numbers.first(), 255);
    EXPECT_EQ(with.at(1), QStringLiteral("A capella"));
    EXPECT_EQ(ID3Genres(false).size(), 80);
}

TEST(Id3v1Codec, RoundTripVersionsAndLatin1)
{
    Id3v1Tag t;
    t.Artist = QStringLiteral("Artïst \u4E2D");
    t.Title = QStringLiteral("A title longer than thirty characters in all");
    t.Year = QStringLiteral("1999-05");
    t.Track = QStringLiteral("3/12");
    t.Genre = QStringLiteral("jazz");
    t.Comment = QStringLiteral("c");
    const QByteArray b = RenderId3v1(t);
    ASSERT_EQ(b.size(), 128);
    Id3v1Tag r;
    ASSERT_TRUE(ParseId3v1(b, r));
    // The Chinese character has no Latin-1 code and becomes a question mark.
    EXPECT_EQ(r.Artist, QStringLiteral("Artïst ?"));
    EXPECT_EQ(r.Title, t.Title.left(30));
    EXPECT_EQ(r.Year, QStringLiteral("1999"));
    EXPECT_EQ(r.Track, QStringLiteral("3"));
    EXPECT_TRUE(r.v11);
    EXPECT_EQ(r.Genre, QStringLiteral("Jazz"));

    // Track 0 gives no v1.1 tag, so the comment keeps all 30 bytes. Parsing into the used r also
    // shows that the old track and genre are cleared.
    t.Track = QStringLiteral("0");
    t.Genre = QStringLiteral("No such genre");
    t.Comment = QString(30, QLatin1Char('x'));
    ASSERT_TRUE(ParseId3v1(RenderId3v1(t), r));
    EXPECT_FALSE(r.v11);
    EXPECT_EQ(r.Track, QString());
    EXPECT_EQ(r.Comment.size(), 30);
    EXPECT_EQ(r.Genre, QString());
    // The length is right, but the bytes do not start with TAG.
    EXPECT_FALSE(ParseId3v1(QByteArray(128, 'x'), r));
}

// A genre byte outside the list reads as no genre and stays through a write that sets no genre;
// a genre of the list replaces it. An emptied genre of the list is stored as none (255).
TEST(Id3v1Codec, AGenreByteOutsideTheListStaysUntilAGenreIsSet)
{
    // Both 200 and 17 are set to an empty genre, with different results: 200 already reads as
    // empty, so nothing changed and it stays, while 17 reads as Rock, so emptying it stores 255.
    const struct {
        quint8 stored;
        const char *set; // nullptr: the genre as read
        quint8 written;
    } cases[] = {
        {148, nullptr, 148},
        {150, nullptr, 150},
        {254, nullptr, 254},
        {200, "", 200},
        {200, " ", 200},
        {200, "Rock", 17},
        {200, "No such genre", 255},
        {0, nullptr, 0},
        {17, nullptr, 17},
        {147, nullptr, 147},
        {17, "", 255},
        {147, "", 255},
        {255, nullptr, 255},
        {255, "Jazz", 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + (c.set ? c.set : "(as read)"));
        QByteArray bytes = RenderId3v1(Id3v1Tag());
        bytes[127] = char(c.stored);
        Id3v1Tag t;
        ASSERT_TRUE(ParseId3v1(bytes, t));
        EXPECT_EQ(t.Genre, c.stored < 148 ? GenreIDToText(c.stored) : QString());
        if (c.set)
            t.Genre = QString::fromUtf8(c.set);
        // A plain char may be signed, and 200 would then compare as -56.
        EXPECT_EQ(quint8(RenderId3v1(t).at(127)), c.written);
    }
    // A new tag without genre has none.
    EXPECT_EQ(quint8(RenderId3v1(Id3v1Tag()).at(127)), 255);
}
