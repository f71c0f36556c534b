// Reading one frame of a tag reads the frame headers and passes over the bodies of the other frames
// (pictures above all) without reading them; what it finds must be what the full read finds, on
// sound and on damaged tags.
#include "id3v2_test_bytes.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v2_frame_classes.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace id3t;

namespace {

// A buffer that counts the bytes read from it.
class CountingBuffer : public QBuffer {
public:
    // Unbuffered mode keeps QIODevice from reading ahead in blocks, which would count bytes the
    // controller never asked for.
    explicit CountingBuffer(QByteArray *data) : QBuffer(data) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        // An error returns -1 and must not lower the count.
        if (n > 0)
            bytesRead += n;
        return n;
    }
};

// Body of a lyrics frame: encoding byte 0, language, an empty description with its terminator,
// then the text.
QByteArray lyricsData(const char *text)
{
    return QByteArray(1, '\0') + "eng" + z() + latin1(text);
}

// Body of a picture frame: encoding, MIME type, picture type 3, an empty description, then size
// bytes of image data.
QByteArray picture(int size)
{
    return QByteArray(1, '\0') + "image/jpeg" + z() + char(3) + z() + QByteArray(size, 'j');
}

struct Seen {
    int frames = 0; // lyrics frames found
    QString lyrics;
    bool complete = true;
    QString reason;
};

// Takes the outcome of an opened controller in a form that can be compared. Find returns one
// frame, so frames is 0 or 1 and not a count of all lyrics.
Seen lyricsOf(Id3v2Controller &c)
{
    Seen s;
    s.complete = c.ReadComplete();
    s.reason = c.IncompleteReason();
    const Id3v2ContentFrame *f = Id3v2ContentFrame::Find(&c, fiUnsyncedLyrics);
    s.frames = f ? 1 : 0;
    s.lyrics = f ? f->Text() : QString();
    return s;
}

struct Case {
    const char *name;
    QByteArray file;
    int pictureBytes; // bytes of picture bodies the one-frame read must not read
};

} // namespace

TEST(Id3v2FrameSkip, OneFrameReadFindsWhatTheFullReadFindsWithoutReadingOtherBodies)
{
    const QByteArray big = picture(300000);
    const QByteArray lyr23 = frame23("USLT", lyricsData("la la"));
    const QByteArray lyr24 = frame24("USLT", lyricsData("la la"));
    QByteArray damagedApic = frame24("APIC", picture(2000));
    // Byte 6 belongs to the frame size, seven bits per byte. The real 2014 is stored as 00 00 0F
    // 5E; with 7F in place of 0F it reads 127 * 128 + 94 = 16350.
    damagedApic[6] = 0x7F; // the picture claims far more than the tag holds
    // The last number is what the read for one frame must save. It is 0 for the damaged picture,
    // where only the result matters.
    const Case cases[] = {
        {"2.3, lyrics after a large picture",
         tag(3, frame23("TIT2", iso("Title")) + frame23("APIC", big) + lyr23, 512) + audio(), 300000},
        {"2.4, lyrics between two pictures",
         tag(4, frame24("APIC", big) + lyr24 + frame24("APIC", picture(50000)), 100) + audio(), 350000},
        {"2.2, lyrics after a picture",
         tag(2, frame22("TT2", iso("T"))
                    + frame22("PIC", QByteArray(1, '\0') + "JPG" + char(3) + z() + QByteArray(200000, 'p'))
                    + frame22("ULT", lyricsData("two two")))
             + audio(),
         200000},
        {"2.4, no lyrics, picture and padding", tag(4, frame24("APIC", big), 2000) + audio(), 300000},
        {"2.4, picture claims more than the tag holds", tag(4, lyr24 + damagedApic, 10) + audio(), 0},
        {"2.3, garbage after the frames", tag(3, frame23("APIC", big) + lyr23 + "\x01garbage") + audio(), 300000},
        {"2.3, a few stray bytes at the end", tag(3, lyr23 + frame23("APIC", big) + "ab") + audio(), 300000},
        {"2.3, group and encryption bytes on the picture",
         tag(3, frame23("APIC", QByteArray(2, 'g') + big, 0x0060) + lyr23, 50) + audio(), 300000},
        {"2.4, tag claims more than the file holds",
         header(4, 900000) + frame24("APIC", big) + lyr24 + QByteArray(100, '\0'), 300000},
        {"2.3, lyrics frame cut by the end of the tag",
         tag(3, frame23("APIC", big) + lyr23.left(lyr23.size() - 2)) + audio(), 300000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer needs an array it may modify and that outlives it, hence the copy.
        QByteArray bytes = c.file;
        CountingBuffer device(&bytes);
        Id3v2Controller one;
        one.OpenFrameFromDevice(device, fiUnsyncedLyrics);
        const Seen seenOne = lyricsOf(one);

        QBuffer whole(&bytes);
        whole.open(QIODevice::ReadOnly);
        Id3v2Controller full;
        full.OpenFromDevice(whole);
        const Seen seenFull = lyricsOf(full);

        EXPECT_EQ(seenOne.frames, seenFull.frames);
        EXPECT_EQ(seenOne.lyrics, seenFull.lyrics);
        EXPECT_EQ(seenOne.complete, seenFull.complete);
        EXPECT_EQ(seenOne.reason, seenFull.reason);
        // The 8192 bytes are slack for headers and small reads. The large pictures are far bigger
        // than that, so reading even one of them breaks the limit.
        EXPECT_LE(device.bytesRead, qint64(bytes.size()) - c.pictureBytes + 8192);
    }
}
