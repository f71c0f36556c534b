// The write check and tags it cannot read completely: a write about another tag passes only when
// such a tag keeps its bytes, not merely the reason it cannot be read; and an MP4 file whose last
// top-level atom runs past the end of the file is read whole up to that atom.

#include "id3v2_test_bytes.h"
#include "tag_test_util.h"

#include "tags/tag_write_check.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace id3t;

namespace {

// An ID3v2.3 tag whose second frame claims more bytes than the tag holds.
QByteArray brokenId3v2(const char *title)
{
    return tag(3, frame23("TIT2", iso(title)) + "TPE1" + be32(100) + QByteArray(2, '\0') + iso("a"));
}

QByteArray mp3(const QByteArray &id3v2, const char *v1Title)
{
    return id3v2 + audio() + v11Tag(v1Title, "", "", "", "", 0, 255);
}

QByteArray taggedM4a()
{
    return testsupport::readAll(tagtest::fixture(QStringLiteral("tagged.m4a")));
}

// The offset of the ilst atom's size in an MP4 file.
qsizetype ilstAt(const QByteArray &b)
{
    return b.indexOf("ilst") - 4;
}

} // namespace

TEST(IncompleteTagBytes, ATagReadInPartIsKeptOnlyByteForByte)
{
    TagWriteExpectation e;
    ExpectId3v1Text(e, "title", QStringLiteral("New"));
    const QByteArray before = mp3(brokenId3v2("t"), "Old");
    const auto verify = [&](const QByteArray &after) {
        return e.verify(TakeTagSnapshot(before), TakeTagSnapshot(after), before, after);
    };
    ASSERT_FALSE(TakeTagSnapshot(before).complete);
    EXPECT_EQ(verify(mp3(brokenId3v2("t"), "New")), QString());
    // The same reason, other bytes: the unreadable tag was written over.
    EXPECT_EQ(verify(mp3(brokenId3v2("u"), "New")),
              QStringLiteral("The tag of the file cannot be read completely (an ID3v2 frame runs past the end of "
                             "the tag); it is not written"));
}

TEST(IncompleteTagBytes, AnMp4TagReadInPartIsKeptOnlyByteForByte)
{
    // The ilst atom claims one byte more than its udta holds: the same reason before and after, but
    // the moov it is in has changed.
    QByteArray before = taggedM4a();
    const qsizetype ilst = ilstAt(before);
    ASSERT_GT(ilst, 0);
    qToBigEndian(qFromBigEndian<quint32>(before.constData() + ilst) + 1, before.data() + ilst);
    QByteArray after = before;
    after.replace(after.indexOf("Mp4 Title"), 9, "Mp4 Other");
    ASSERT_FALSE(TakeTagSnapshot(before).complete);
    TagWriteExpectation e;
    e.expect({"mp4:\xA9"
              "cmt"},
             QStringLiteral("x"));
    EXPECT_EQ(e.verify(TakeTagSnapshot(before), TakeTagSnapshot(after), before, after),
              QStringLiteral("The tag of the file cannot be read completely (an MP4 atom runs past its container); it "
                             "is not written"));
}

TEST(IncompleteTagBytes, AnMp4FileCutInItsLastAtomIsReadWhole)
{
    const QByteArray whole = taggedM4a();
    const TagSnapshot plain = TakeTagSnapshot(whole);
    ASSERT_TRUE(plain.complete);
    ASSERT_EQ(plain.items.size(), 9);
    const QByteArray tails[] = {
        QByteArray("\0\0\x10\0free", 8) + QByteArray(20, 'x'),
        QByteArray("\0\x01\x86\xA0mdat", 8) + QByteArray(300, 'y'),
        QByteArray("\0\0\0\x01"
                   "free",
                   8)
            + QByteArray(4, '\0'),
        QByteArray("\0\0\0\x02"
                   "free",
                   8),
    };
    for (const QByteArray &tail : tails) {
        SCOPED_TRACE(tail.left(8).toHex().toStdString());
        const QByteArray cut = whole + tail;
        const TagSnapshot s = TakeTagSnapshot(cut);
        EXPECT_TRUE(s.complete) << s.incompleteReason.toStdString();
        ASSERT_EQ(s.items.size(), plain.items.size());
        for (int i = 0; i < s.items.size(); ++i) {
            EXPECT_EQ(s.items[i].key, plain.items[i].key);
            EXPECT_EQ(s.items[i].value, plain.items[i].value);
        }
        // The cut atom is kept byte for byte, as the audio is.
        QByteArray changed = cut;
        changed[changed.size() - 1] = char(changed[changed.size() - 1] ^ 1);
        EXPECT_EQ(TagWriteExpectation().verify(s, TakeTagSnapshot(changed), cut, changed),
                  QStringLiteral("The write would change the audio data"));
        EXPECT_EQ(TagWriteExpectation().verify(s, TakeTagSnapshot(whole), cut, whole),
                  QStringLiteral("The write would change the audio data"));
    }
    // Without a whole moov before it, the cut atom may hold the tag: nothing is read.
    QByteArray noMoov = whole;
    const qsizetype moov = noMoov.indexOf("moov") - 4;
    qToBigEndian(quint32(noMoov.size() - moov + 10), noMoov.data() + moov);
    const TagSnapshot s = TakeTagSnapshot(noMoov);
    EXPECT_FALSE(s.complete);
    EXPECT_EQ(s.incompleteFamily, QByteArray("mp4:"));
}

// A disc pair or a tempo compares by the numbers it holds, whatever its length and integer type.
TEST(IncompleteTagBytes, Mp4NumbersCompareByTheirNumbers)
{
    const auto withItem = [](const QByteArray &payload, quint8 type) {
        QByteArray b = taggedM4a();
        const qsizetype at = b.indexOf("trkn") - 4;
        const QByteArray data = id3t::be32(quint32(16 + payload.size())) + "data" + QByteArray(3, '\0') + char(type)
                                + QByteArray(4, '\0') + payload;
        const QByteArray item = id3t::be32(quint32(8 + data.size())) + "disk" + data;
        b.insert(at, item);
        for (const char *container : {"moov", "udta", "meta", "ilst"}) {
            const qsizetype c = b.indexOf(container) - 4;
            qToBigEndian(qFromBigEndian<quint32>(b.constData() + c) + quint32(item.size()), b.data() + c);
        }
        return b;
    };
    const QByteArray eight = withItem(QByteArray("\0\0\0\x01\0\x02\0\0", 8), 0);
    const QByteArray six = withItem(QByteArray("\0\0\0\x01\0\x02", 6), 0);
    const QByteArray typed = withItem(QByteArray("\0\0\0\x01\0\x02", 6), 21);
    const QByteArray other = withItem(QByteArray("\0\0\0\x01\0\x03", 6), 0);
    const QByteArray junk = withItem(QByteArray("\0\x05\0\x01\0\x02", 6), 0);
    const auto verify = [&eight](const QByteArray &after) {
        return TagWriteExpectation().verify(TakeTagSnapshot(eight), TakeTagSnapshot(after), eight, after);
    };
    EXPECT_EQ(verify(six), QString());
    EXPECT_EQ(verify(typed), QString());
    EXPECT_EQ(verify(other), QStringLiteral("The write would change the field Disc, which it was not asked to change"));
    EXPECT_EQ(verify(junk), QStringLiteral("The write would change the field Disc, which it was not asked to change"));
}
