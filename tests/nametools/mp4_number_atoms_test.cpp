// MP4 number and pair atoms (track, disc, tempo, rating, flags) in shapes the tag library writes back otherwise than
// they are stored. A save that does not name the field (lyrics, title) and would change such an atom
// is refused naming it as a field it was not asked to change, the file left as it was; one that
// writes it back as it was stored, or with the same numbers in another form (a disc pair in eight
// bytes as ffmpeg stores it, the library writes six), passes and keeps it.

#include "mp4_item_bytes.h"
#include "mp4_save_checks.h"

#include <gtest/gtest.h>

using namespace mp4t;

namespace {

// tagged.m4a with its track item replaced by items.
QByteArray withTrackItems(const QByteArray &items)
{
    return mp4t::taggedWithItems("trkn", items);
}

// tagged.m4a with more items after its track.
QByteArray withItemsAfterTrack(const QByteArray &items)
{
    return withTrackItems(atom("trkn", data(0, 0, pair(6, 9))) + items);
}

// The saves that do not name the track: the tag editor's lyrics and title, File Name to Tag's title.
const Save kSaves[] = {kLyricsSave, kTitleSave, kFileNameTitleSave};

} // namespace

TEST(Mp4NumberAtoms, SavesThatWouldChangeTheTrackAreRefusedNamingIt)
{
    ExpectSavesRefusedNaming(
        {
            {"track stored twice",
             withTrackItems(atom("trkn", data(0, 0, pair(6, 9))) + atom("trkn", data(0, 0, pair(7, 9))))},
            {"two pairs in one item", withTrackItems(atom("trkn", data(0, 0, pair(6, 9)) + data(0, 0, pair(7, 9))))},
            {"the pair as text", withTrackItems(atom("trkn", data(0, 1, "6/9")))},
        },
        kSaves, QStringLiteral("Track"));
}

// A tempo in four bytes, which the library reads as 0, and a disc pair with bytes beside its numbers,
// which the library drops: the saves are refused naming the field as the user knows it.
TEST(Mp4NumberAtoms, SavesThatWouldChangeADiscOrTempoAreRefusedNamingIt)
{
    ExpectSavesRefusedNaming(
        {{"tempo in four bytes", withItemsAfterTrack(atom("tmpo", data(0, 21, QByteArray("\0\0\0\x78", 4))))}}, kSaves,
        QStringLiteral("BPM"));
    QByteArray marked = pair(1, 2);
    marked[1] = 5;
    ExpectSavesRefusedNaming(
        {{"disc pair with a byte before it", withItemsAfterTrack(atom("disk", data(0, 0, marked)))}}, kSaves,
        QStringLiteral("Disc"));
}

// Flags and numbers the library reads in a width of its own and writes back in it (a rating or
// compilation flag of one byte stored in two, a season stored in two bytes of four, an album id in
// four of eight, a movement in four of two): the saves are refused naming the field as users know
// it, never by its atom.
TEST(Mp4NumberAtoms, SavesThatWouldChangeAFlagOrNumberOfFixedWidthAreRefusedNamingIt)
{
    const struct {
        const char *shape;
        QByteArray atomName;
        QByteArray payload;
        const char *field;
    } cases[] = {
        {"rating in two bytes", "rtng", QByteArray("\0\x01", 2), "Rating"},
        {"compilation in two bytes", "cpil", QByteArray("\x01\0", 2), "Compilation"},
        {"media kind in two bytes", "stik", QByteArray("\0\x01", 2), "Media kind"},
        {"season in two bytes", "tvsn", QByteArray("\0\x02", 2), "TV season"},
        {"album id in four bytes", "plID", QByteArray("\0\0\0\x07", 4), "iTunes album ID"},
        {"movement in four bytes", "\xA9mvi", QByteArray("\0\0\0\x03", 4), "Movement number"},
    };
    for (const auto &c : cases)
        ExpectSavesRefusedNaming({{c.shape, withItemsAfterTrack(atom(c.atomName, data(0, 21, c.payload)))}}, kSaves,
                                 QString::fromLatin1(c.field));
}

// Pairs the library writes back in its own form with the numbers they held: the saves pass and every
// field but the one they name reads as before.
TEST(Mp4NumberAtoms, PairsWrittenBackInAnotherFormKeepTheirNumbers)
{
    ExpectSavesKeepOtherFields(
        {
            {"six bytes", withTrackItems(atom("trkn", data(0, 0, pair(6, 9, 0))))},
            {"ten bytes", withTrackItems(atom("trkn", data(0, 0, pair(6, 9, 4))))},
            {"integer type", withTrackItems(atom("trkn", data(0, 21, pair(6, 9))))},
            {"data atom of version 1", withTrackItems(atom("trkn", data(1, 0, pair(6, 9))))},
            {"with a tempo", withItemsAfterTrack(atom("tmpo", data(0, 21, QByteArray("\0\x78", 2))))},
            {"disc pair in eight bytes", withItemsAfterTrack(atom("disk", data(0, 0, pair(1, 2))))},
            {"disc pair of integer type", withItemsAfterTrack(atom("disk", data(0, 21, pair(1, 2, 0))))},
            {"disc pair of data version 1", withItemsAfterTrack(atom("disk", data(1, 0, pair(1, 2))))},
            {"tempo of no declared type", withItemsAfterTrack(atom("tmpo", data(0, 0, QByteArray("\0\x78", 2))))},
            {"disc and tempo", withItemsAfterTrack(atom("disk", data(0, 0, pair(3, 4)))
                                                   + atom("tmpo", data(0, 21, QByteArray("\0\x78", 2))))},
            {"ffmpeg's disc and track pairs",
             testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/disc.m4a")))},
        },
        kSaves);
}
