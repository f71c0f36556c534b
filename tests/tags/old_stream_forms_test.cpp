// Stream forms the readers must recognise: Musepack streams of versions 4 to 6
// (no signature), and the nominal bitrate of constant-bitrate MP3 files that
// carry an encoder info header.

#include "tag_test_util.h"

#include "tags/audio_format.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A stream version 4 to 6 Musepack file: the header word (version at bit 11,
// block size 1) and the frame count, then stand-in frame data.
QByteArray oldMusepack(int version, quint32 frames)
{
    QByteArray b(8, '\0');
    const quint32 word = quint32(version) << 11 | 1u;
    qToLittleEndian(word, b.data());
    if (version >= 5)
        qToLittleEndian(frames, b.data() + 4);
    else
        qToLittleEndian(quint16(frames), b.data() + 6);
    for (int i = 0; i < 40000; ++i)
        b += char((i * 37 + 11) & 0xFF);
    return b;
}

// MPEG-1 layer III, 44.1 kHz, stereo frames at 192 kbit/s (626 bytes each); the
// first one holds an encoder info header ("Info" for constant, "Xing" for
// variable bitrate) whose byte count makes the average come out above 192.
QByteArray mp3WithInfoHeader(const char *kind)
{
    const int frameBytes = 626;
    const int frames = 60;
    QByteArray frame(frameBytes, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0xB0);
    frame[3] = char(0x00);
    QByteArray first = frame;
    first.replace(36, 4, kind, 4);
    qToBigEndian<quint32>(3, first.data() + 40);                          // frames and bytes present
    qToBigEndian<quint32>(frames, first.data() + 44);                     // frames
    qToBigEndian<quint32>(frames * frameBytes + 3000, first.data() + 48); // bytes
    QByteArray out = first;
    for (int i = 1; i <= frames; ++i)
        out += frame;
    return out;
}

} // namespace

TEST(OldStreamForms, MusepackVersionsFourToSixAreRecognisedAndGetADuration)
{
    for (int version : {4, 5, 6}) {
        SCOPED_TRACE(version);
        const QByteArray bytes = oldMusepack(version, 100);
        EXPECT_EQ(DetectAudioContentOfHead(bytes.left(4096), bytes.size()), AudioContent::Musepack);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.mpc"));
        ASSERT_TRUE(testsupport::writeAll(path, bytes));
        ReadTagsByExtension(path);
        EXPECT_GT(CurrentHeaderInfo.DurationSec, 0);
        EXPECT_NE(CurrentHeaderInfo.SampleRate, QStringLiteral("0"));
    }
    // Not every run of bytes is an old Musepack header: version 7 and a block
    // size other than 1 are not.
    EXPECT_NE(DetectAudioContentOfHead(oldMusepack(7, 100).left(4096), 50000), AudioContent::Musepack);
    QByteArray wrongBlock = oldMusepack(5, 100);
    wrongBlock[0] = char(quint8(wrongBlock[0]) | 0x02);
    EXPECT_NE(DetectAudioContentOfHead(wrongBlock.left(4096), 50000), AudioContent::Musepack);
}

TEST(OldStreamForms, ConstantBitrateMp3ShowsItsNominalBitrate)
{
    QTemporaryDir dir;
    const QString cbr = dir.filePath(QStringLiteral("cbr.mp3"));
    const QString vbr = dir.filePath(QStringLiteral("vbr.mp3"));
    ASSERT_TRUE(testsupport::writeAll(cbr, mp3WithInfoHeader("Info")));
    ASSERT_TRUE(testsupport::writeAll(vbr, mp3WithInfoHeader("Xing")));
    ReadTagsByExtension(cbr);
    EXPECT_EQ(CurrentHeaderInfo.Bitrate, QStringLiteral("192"));
    ReadTagsByExtension(vbr);
    EXPECT_NE(CurrentHeaderInfo.Bitrate,
              QStringLiteral("192")); // the average over the frames
}
