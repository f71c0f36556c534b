/*
 * Reads and writes the unsynchronised lyrics of an audio file, choosing the route by lower-case
 * extension. WAV files go through TAudioTagLibrary and its USLT text frame, while other files go
 * through a local Id3v2Controller whose fiUnsyncedLyrics frame is looked up after opening. Readers
 * return false with a reason and writers return a TagWriteResult, so an Id3v2Error is turned into
 * a result here. A write first compares the stored text with the new one and leaves the file alone
 * when they are equal.
 */
#include "tags/lyrics_frame.h"

#include "platform/fileops.h"
#include "tags/audio_format.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v2_frame_classes.h"
#include "tags/read_at_device.h"
#include "tags/tag_library.h"
#include "tags/tag_records.h"
#include "platform/file_extension.h"

#include <QFileInfo>

namespace {

const QString kControllerName = QStringLiteral("Id3v2");

bool isWav(const QString &ext)
{
    return ext == QLatin1String(".wav");
}

// The comparison is case-sensitive and includes the dot, so ext has to come from LowerExtension.
bool refusesLyrics(const QString &ext)
{
    return ext == QLatin1String(".mpc") || ext == QLatin1String(".wv");
}

// Returns false in every case so that callers can report and leave in one statement; error may be
// null.
bool failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A tag without a lyrics frame and a frame with empty text both give an empty string.
QString firstLyrics(Id3v2Controller &controller)
{
    const Id3v2ContentFrame *frame = Id3v2ContentFrame::Find(&controller, fiUnsyncedLyrics);
    return frame ? frame->Text() : QString();
}

} // namespace

bool ReadId3v2Lyrics(const TAudioTagLibrary &lib, QString &lyrics, QString *error)
{
    const QString path = lib.AnalysedPath();
    // A zero-length read copies nothing and only tests whether the library can still read its
    // file.
    if (lib.ReadAnalysedFile(0, nullptr, 0) < 0)
        return failed(error, QStringLiteral("Cannot read '%1'").arg(path));
    if (isWav(LowerExtension(path))) {
        lyrics = lib.ID3V2GetTextFrameW(FourCC("USLT"));
        return true;
    }
    try {
        // The file a library object has analysed, read through the descriptor the library holds.
        ReadAtDevice device(lib.AnalysedFileSize(), [&lib](qint64 offset, char *buffer, qint64 length) {
            return lib.ReadAnalysedFile(offset, buffer, length);
        });
        // Declared after the device, so it is destroyed before the device it was opened from.
        Id3v2Controller controller(kControllerName);
        controller.OpenFrameFromDevice(device, fiUnsyncedLyrics);
        lyrics = firstLyrics(controller);
        return true;
    } catch (const Id3v2Error &e) {
        return failed(error, e.reason());
    }
}

// lyrics is assigned only on success; after false it still holds the caller's earlier value.
bool ReadId3v2Lyrics(const QString &path, QString &lyrics, QString *error)
{
    auto fail = [error](const QString &why) { return failed(error, why); };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("File '%1' not found").arg(path));
    if (isWav(LowerExtension(path))) {
        TAudioTagLibrary lib;
        if (lib.AUDIOAnalyzeFileW(path) == UNKNOWN)
            return fail(QStringLiteral("Cannot read '%1'").arg(path));
        lyrics = lib.ID3V2GetTextFrameW(FourCC("USLT"));
        return true;
    }
    try {
        Id3v2Controller controller(kControllerName);
        controller.SetFileName(path);
        controller.Open();
        lyrics = firstLyrics(controller);
        return true;
    } catch (const Id3v2Error &e) {
        return fail(e.reason());
    }
}

void ReadId3v2Lyrics(const QString &path)
{
    ReadId3v2Lyrics(path, CurrentTags.Lyrics);
}

TagWriteResult WriteId3v2Lyrics(const QString &path, const QString &lyrics)
{
    const QString ext = LowerExtension(path);
    // For a ".wv" path, empty lyrics succeed as nothing needs storing, while "la" fails; neither
    // case looks at the file.
    if (refusesLyrics(ext)) {
        if (lyrics.isEmpty())
            return TagWriteResult::success();
        return TagWriteResult::failure(QStringLiteral("Lyrics are not written into Musepack or WavPack files"));
    }
    if (!QFileInfo(path).isFile())
        return TagWriteResult::failure(QStringLiteral("File not found"));

    if (isWav(ext)) {
        TAudioTagLibrary lib;
        if (lib.AUDIOAnalyzeFileW(path) != WAV)
            return TagWriteResult::failure(QStringLiteral("The file is not a WAV file"));
        if (lib.ID3V2GetTextFrameW(FourCC("USLT")) == lyrics)
            return TagWriteResult::success();
        // Stays in scope until the return, so it covers the save.
        fileops::WriteProtectionLift lift(path);
        if (!lift.ok())
            return TagWriteResult::failure(QStringLiteral("Cannot write the file: %1").arg(lift.result().error));
        lib.ID3V2SetTextFrameW(FourCC("USLT"), lyrics);
        return lib.ID3V2SaveChangesToFileW(path);
    }

    // Our own writer puts the tag at byte 0: only into files whose content is what their name says.
    const AudioContent content = DetectAudioContent(path);
    if ((content != AudioContent::Mpeg && content != AudioContent::Tta) || !ContentMatchesExtension(content, ext))
        return TagWriteResult::failure(QStringLiteral("The file does not hold the audio its name says"));
    try {
        Id3v2Controller controller(kControllerName);
        controller.SetOptions({coAutoCorrect, coRemoveEmptyFrames, coOnlyChangedFrames});
        controller.SetFileName(path);
        controller.Open();
        Id3v2ContentFrame *frame = Id3v2ContentFrame::Find(&controller, fiUnsyncedLyrics);
        // Without a frame, empty lyrics need no write. With one, empty lyrics replace a non-empty
        // text and go on to the commit.
        if (!frame && lyrics.isEmpty())
            return TagWriteResult::success();
        if (!frame)
            frame = Id3v2ContentFrame::FindOrCreate(&controller, fiUnsyncedLyrics);
        else if (frame->Text() == lyrics)
            return TagWriteResult::success();
        frame->SetText(lyrics);
        // Recorded before the commit, which receives this same controller.
        controller.WriteExpectation().expect({"id3v2:USLT/*"}, lyrics);
        return CommitId3v2Changes(controller, path);
    } catch (const Id3v2Error &e) {
        return TagWriteResult::failure(e.reason());
    }
}

TagWriteResult WriteId3v2Lyrics(const QString &path)
{
    return WriteId3v2Lyrics(path, CurrentTags.Lyrics);
}
