// The names under which refused tag writes name a field: the tag editor's name where the field has
// one, else the field's id with a description in quotes, and bytes that are no printable
// characters in hex; never an internal family prefix.

#include "tags/tag_field_names.h"
#include "tags/tag_write_check.h"

#include <gtest/gtest.h>

// The keys join a tag family and a field id with a colon, and an empty id, as in "id3v2:" or
// "xiph:", has an expected name of its own. Different ids may share one name: TDRC, TYER, DATE and
// WM/Year come out as "Year".
TEST(TagFieldNames, NameFieldsAsTheEditorDoes)
{
    // Keys are raw bytes rather than text, since an MP4 id may start with the single byte A9 and a
    // RIFF id may hold a zero byte. The last row therefore gives its length by hand, 5 bytes of
    // "riff:" plus 4 of id, because a plain literal would end at the zero byte. The four id bytes
    // 00 FF 12 61 must then appear as 0x00FF1261.
    const struct {
        // A literal is split after a hex escape because the escape would otherwise swallow
        // following letters that are hex digits, such as the A of "ART" or "Author".
        QByteArray key;
        const char *name;
    } cases[] = {
        {"id3v2:TDRC", "Year"},
        {"id3v2:TYER", "Year"},
        {"id3v2:TDAT", "Year (day and month)"},
        {"id3v2:TPE1", "Artist"},
        {"id3v2:COMM/", "Comment"},
        {"id3v2:COMM/iTunNORM", "Comment \"iTunNORM\""},
        {"id3v2:USLT/", "Lyrics"},
        {"id3v2:WXXX/", "URL"},
        {"id3v2:APIC", "Picture"},
        {"id3v2:APIC*", "Picture"},
        {"id3v2:TOPE", "Original Artist"},
        {"id3v2:TENC", "Encoded by"},
        {"id3v2:RVAD", "ID3v2 RVAD"},
        {"id3v2:TXXX/mood", "ID3v2 TXXX \"mood\""},
        {"id3v2:", "the ID3v2 tag"},
        {"id3v1:title", "Title (ID3v1)"},
        {"id3v1:", "the ID3v1 tag"},
        {"ape:TITLE", "Title"},
        {"ape:YEAR", "Year"},
        {"ape:MP3GAIN_MINMAX", "MP3GAIN_MINMAX"},
        {"xiph:DATE", "Year"},
        {"xiph:TRACKNUMBER", "Track"},
        {"xiph:METADATA_BLOCK_PICTURE", "Picture"},
        {"mp4:\xA9"
         "ART",
         "Artist"},
        {"mp4:covr", "Cover picture"},
        {"mp4:trkn", "Track"},
        {"mp4:\xA9"
         "xyz",
         "MP4 \u00A9xyz"},
        {"mp4:----:com.apple.iTunes:iTunNORM", "----:com.apple.iTunes:iTunNORM"},
        {"mp4:----:com.apple.iTunes:UFIDhttp://www.cddb.com/id3/taginfo1.html",
         "----:com.apple.iTunes:UFIDhttp://www.cddb.com/id3/taginfo1.html"},
        {"mp4:disk", "Disc"},
        {"mp4:tmpo", "BPM"},
        {"mp4:rate", "Rating"},
        {"mp4:aART", "Album Artist"},
        {"mp4:pgap", "Gapless playback"},
        {"mp4:rtng", "Rating"},
        {"mp4:cpil", "Compilation"},
        {"mp4:stik", "Media kind"},
        {"mp4:plID", "iTunes album ID"},
        {"mp4:\xA9"
         "mvi",
         "Movement number"},
        {"mp4:zzzz", "MP4 zzzz"},
        {"mp4:", "the MP4 tag"},
        {"id3v2:TPOS", "Disc"},
        {"id3v2:TBPM", "BPM"},
        {"id3v2:POPM", "Rating"},
        {"xiph:DISCNUMBER", "Disc"},
        {"xiph:BPM", "BPM"},
        {"xiph:RATING", "Rating"},
        {"ape:DISC", "Disc"},
        {"ape:Album Artist", "Album Artist"},
        {"wma:WM/PartOfSet", "Disc"},
        {"wma:WM/BeatsPerMinute", "BPM"},
        {"wma:WM/SharedUserRating", "Rating"},
        {"xiph:", "a field without a name"},
        {"ape:", "a field without a name"},
        {"wma:", "a field without a name"},
        {"wma:\x01"
         "Author",
         "Artist"},
        {"wma:\x01"
         "Title",
         "Title"},
        {"wma:\x01"
         "Description",
         "Comment"},
        {"wma:\x01"
         "Copyright",
         "Copyright"},
        {"wma:\x01"
         "Rating",
         "Rating"},
        {"wma:WM/Year", "Year"},
        {"wma:WM/Publisher", "WM/Publisher"},
        {"flac:block6", "Picture"},
        {"flac:block2", "FLAC metadata block 2"},
        {"riff:INFO/INAM", "Title (RIFF INFO)"},
        {"riff:LIST", "RIFF chunk LIST"},
        {QByteArray("riff:\x00\xFF\x12"
                    "a",
                    9),
         "RIFF chunk 0x00FF1261"},
    };
    for (const auto &c : cases) {
        // The key goes into the failure message, as the rows have no other label.
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(TagFieldName(c.key), QString::fromUtf8(c.name));
    }
}

// A refused write's message names the field as above.
TEST(TagFieldNames, RefusalsNameTheField)
{
    // The year is gone from the second snapshot and the picture has other bytes. The picture has
    // no text in either, so its change shows in the value alone.
    TagSnapshot before, after;
    before.items = {{"id3v2:TDRC", "2010", QStringLiteral("2010")}, {"mp4:covr", "x", QString()}};
    after.items = {{"mp4:covr", "y", QString()}};
    // The audio comparison is answered with yes, so a refusal here can come from the fields alone.
    const auto audioSame = [] { return true; };
    // With two differences present, the message names the lost year.
    EXPECT_EQ(TagWriteExpectation().verifyWith(before, after, audioSame),
              QStringLiteral("The write would lose the field Year, which it was not asked to change"));
    TagWriteExpectation yearAllowed;
    // Allowing the year lets the check get past its loss and report the picture.
    yearAllowed.allow("id3v2:TDRC");
    EXPECT_EQ(yearAllowed.verifyWith(before, after, audioSame),
              QStringLiteral("The write would change the field Cover picture, which it was not asked to change"));
}
