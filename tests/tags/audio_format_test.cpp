/*
 * Checks that audio is recognised by its bytes, with inputs from fixture files, arrays built in
 * memory and a read callback. Detection gives a fine AudioContent and a coarser TAudioFormatID,
 * where the three Ogg codecs share one value. A separate check then tells whether a content fits
 * an extension.
 */
#include "tag_test_util.h"
#include "tags/audio_format.h"
#include "platform/file_extension.h"

#include <gtest/gtest.h>

TEST(AudioFormat, DetectsEveryFixtureByContent)
{
    // The extension does not decide: text.mp3 and empty.mp3 must come out Unknown. AC-3 is
    // recognised as content but has no format ID of its own.
    struct Case {
        const char *file;
        AudioContent content;
        TAudioFormatID id;
    } cases[] = {
        {"plain.mp3", AudioContent::Mpeg, MPEG},
        {"id3v2.mp3", AudioContent::Mpeg, MPEG},
        {"pcm.wav", AudioContent::Wav, WAV},
        {"tagged.ogg", AudioContent::OggVorbis, OGGVORBIS},
        {"tagged.spx", AudioContent::OggSpeex, OGGVORBIS},
        {"opus.ogg", AudioContent::OggOpus, OGGVORBIS},
        {"tagged.flac", AudioContent::Flac, FLAC},
        {"tagged.wma", AudioContent::Asf, WMA},
        {"tagged.m4a", AudioContent::Mp4, MP4M4A},
        {"plain.aac", AudioContent::AdtsAac, AAC},
        {"tagged.mpc", AudioContent::Musepack, MPEGPLUS},
        {"plain.tta", AudioContent::Tta, TTA},
        {"tagged.wv", AudioContent::WavPack, WAVPACK},
        {"plain.ac3", AudioContent::Ac3, UNKNOWN},
        {"text.mp3", AudioContent::Unknown, UNKNOWN},
        {"empty.mp3", AudioContent::Unknown, UNKNOWN},
    };
    for (const Case &c : cases) {
        const QString path = tagtest::fixture(QString::fromLatin1(c.file));
        EXPECT_EQ(DetectAudioContent(path), c.content) << c.file;
        EXPECT_EQ(DetectAudioFormat(path), c.id) << c.file;
    }
    EXPECT_EQ(DetectAudioContentOfHead(tagtest::makeApeFile({}), 0), AudioContent::Monkey);
    // A path that cannot be opened and a device that yields no bytes give Unknown.
    EXPECT_EQ(DetectAudioContent(QStringLiteral("/nonexistent/x.mp3")), AudioContent::Unknown);
    EXPECT_EQ(DetectAudioContent(QStringLiteral("/dev/null")), AudioContent::Unknown);
}

TEST(AudioFormat, RandomBytesAreNotAudio)
{
    QByteArray noise;
    quint32 x = 12345;
    for (int i = 0; i < 4096; ++i) {
        // The fixed seed and the wrapping 32-bit arithmetic give the same bytes on every run. Bits
        // 16 to 23 are taken because the lowest bits of such a generator repeat after short
        // cycles.
        x = x * 1103515245u + 12345u;
        noise.append(char(x >> 16));
    }
    EXPECT_EQ(DetectAudioContentOfHead(noise, noise.size()), AudioContent::Unknown);
}

TEST(AudioFormat, ExtensionsAndContentMatch)
{
    EXPECT_EQ(LowerExtension(QStringLiteral("/a.b/Song.MP3")), QStringLiteral(".mp3"));
    // The dot in the directory name a.b must not start an extension.
    EXPECT_EQ(LowerExtension(QStringLiteral("/a.b/Song")), QString());
    EXPECT_TRUE(ContentMatchesExtension(AudioContent::Flac, QStringLiteral(".fla")));
    EXPECT_TRUE(ContentMatchesExtension(AudioContent::AdtsAac, QStringLiteral(".aac")));
    EXPECT_TRUE(ContentMatchesExtension(AudioContent::OggSpeex, QStringLiteral(".spx")));
    EXPECT_FALSE(ContentMatchesExtension(AudioContent::Unknown, QStringLiteral(".mp3")));
    EXPECT_FALSE(ContentMatchesExtension(AudioContent::Mpeg, QStringLiteral(".wav")));
}

TEST(AudioFormat, MpegAfterJunkOrPadding)
{
    const QByteArray mp3 = testsupport::readAll(tagtest::fixture(QStringLiteral("plain.mp3")));
    // Zero padding (or junk) between an ID3v2 tag and the first frame, and junk with no tag.
    QByteArray tag("ID3\x03\x00\x00\x00\x00\x00\x0A", 10);
    // The header's size field says 10, which these zeros fill, so the 5000 further zeros lie
    // outside the tag and the first frame starts at 5020.
    tag.append(QByteArray(10, '\0'));
    for (const QByteArray &file : {tag + QByteArray(5000, '\0') + mp3, QByteArray(700, 'j') + mp3 + mp3}) {
        const AudioContent c = DetectAudioContentFrom(file.size(),
                                                      [&file](qint64 at, qint64 len) { return file.mid(at, len); });
        EXPECT_EQ(c, AudioContent::Mpeg);
    }
}
