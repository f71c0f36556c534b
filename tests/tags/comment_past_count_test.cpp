// The comments a Vorbis comment holds after those its count names, read to the end of a FLAC block
// or of an Ogg comment packet, and what ends them there: a framing bit, padding, a comment whose
// length runs on past the end or into the padding.

#include "support/test_support.h"
#include "tags/flac_block_walk.h"

#include <gtest/gtest.h>

namespace {

QByteArray field(const QByteArray &text)
{
    QByteArray b;
    testsupport::appendLe32(b, quint32(text.size()));
    return b + text;
}

// A vendor string and three comments, counting one, then after.
QByteArray countingOne(const QByteArray &after)
{
    QByteArray b = field("vendor");
    testsupport::appendLe32(b, 1);
    return b + field("TITLE=T") + field("ALBUM=A") + field("GENRE=G") + after;
}

struct Case {
    const char *name;
    QByteArray after;
    CommentEnd end;
    QList<QByteArray> past;
    bool cut;
};

} // namespace

TEST(CommentPastCount, FieldsAndWhatEndsThem)
{
    QByteArray runsIntoPadding;
    testsupport::appendLe32(runsIntoPadding, 12);
    runsIntoPadding += "DATE=1" + QByteArray(8, '\0');
    const QList<Case> cases = {
        {"nothing, packet", {}, CommentEnd::Packet, {"ALBUM=A", "GENRE=G"}, false},
        {"framing bit", "\x01", CommentEnd::Packet, {"ALBUM=A", "GENRE=G"}, false},
        {"framing bit and zero padding",
         "\x01" + QByteArray(64, '\0'),
         CommentEnd::Packet,
         {"ALBUM=A", "GENRE=G"},
         false},
        {"zero padding", QByteArray(64, '\0'), CommentEnd::Packet, {"ALBUM=A", "GENRE=G"}, false},
        {"a comment running into the padding", runsIntoPadding, CommentEnd::Packet, {"ALBUM=A", "GENRE=G"}, true},
        {"a comment running past the end",
         field("COMMENT=C").left(9),
         CommentEnd::Packet,
         {"ALBUM=A", "GENRE=G"},
         true},
        {"a cut length", QByteArray("\x09\x00", 2), CommentEnd::Packet, {"ALBUM=A", "GENRE=G"}, false},
        // A block's comments run to its end, empty ones too.
        {"zero bytes, block", QByteArray(8, '\0'), CommentEnd::Block, {"ALBUM=A", "GENRE=G", "", ""}, false},
        {"a comment running past the end, block",
         field("COMMENT=C").left(9),
         CommentEnd::Block,
         {"ALBUM=A", "GENRE=G"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray comment = countingOne(c.after);
        const CommentsPastCount past = FieldsPastCommentCount(comment, c.end);
        EXPECT_EQ(past.fields, c.past);
        EXPECT_EQ(past.restHoldsText(), c.cut);
        qint64 held = past.rest;
        for (const QByteArray &f : past.fields)
            held += 4 + f.size();
        EXPECT_EQ(held, comment.size() - field("vendor").size() - 4 - field("TITLE=T").size());
    }
}
