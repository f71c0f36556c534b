/*
 * Writes a rating into an MP3 or Ogg file, choosing the writer by the name's extension. Each
 * writer first checks that the content is what the name says, and returns success without saving
 * when the wanted rating is already stored.
 */
#include "tags/file_rating.h"

#include "platform/fileops.h"
#include "tags/audio_format.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v2_frame_classes.h"
#include "tags/tag_library.h"
#include "platform/file_extension.h"

#include <QFileInfo>

#include <algorithm>

bool IsRateableName(const QString &path)
{
    const QString ext = LowerExtension(path);
    return ext == QLatin1String(".mp3") || ext == QLatin1String(".ogg");
}

bool IsRateableFile(const QString &path)
{
    return IsRateableName(path) && QFileInfo(path).isFile();
}

namespace {

TagWriteResult writeMp3Rating(const QString &path, quint8 value)
{
    const AudioContent content = DetectAudioContent(path);
    if (content != AudioContent::Mpeg || !ContentMatchesExtension(content, QStringLiteral(".mp3")))
        return TagWriteResult::failure(QStringLiteral("The file does not hold the audio its name says"));
    try {
        Id3v2Controller controller(QStringLiteral("Id3v2"));
        controller.SetOptions({coAutoCorrect, coRemoveEmptyFrames, coOnlyChangedFrames});
        controller.SetFileName(path);
        controller.Open();
        // This must come before any frame is changed: a tag read only in part is refused, not
        // written back.
        if (!controller.ReadComplete())
            return TagWriteResult::failure(
                QStringLiteral("The tag was not read completely: %1").arg(controller.IncompleteReason()));
        Id3v2PopularimeterFrame *frame = Id3v2PopularimeterFrame::Find(&controller);
        // A missing frame is not the same as a rating of 0: writing 0 to a file without one still
        // creates it.
        if (frame && frame->Rating() == value)
            return TagWriteResult::success();
        if (!frame) {
            frame = Id3v2PopularimeterFrame::FindOrCreate(&controller);
            // Only a new frame gets its counter set; an existing one keeps its play count.
            frame->SetCounter(0);
        }
        frame->SetRating(value);
        // The expectation has to name the changed frame before the commit, which is handed the
        // controller carrying it.
        controller.WriteExpectation().allow("id3v2:POPM");
        return CommitId3v2Changes(controller, path);
    } catch (const Id3v2Error &e) {
        return TagWriteResult::failure(e.reason());
    }
}

TagWriteResult writeOggRating(const QString &path, int value)
{
    TAudioTagLibrary lib;
    if (lib.AUDIOAnalyzeFileW(path) != OGGVORBIS)
        return TagWriteResult::failure(QStringLiteral("The file is not an Ogg file"));
    // Compared as text: " 128 " counts as 128, while "0128" does not and is rewritten.
    if (lib.OGGGetUserItemW(QStringLiteral("RATING")).trimmed() == QString::number(value))
        return TagWriteResult::success();
    // Declared at function level so that it stays in scope until OGGSaveChangesW has returned.
    fileops::WriteProtectionLift lift(path);
    if (!lift.ok())
        return TagWriteResult::failure(QStringLiteral("Cannot write the file: %1").arg(lift.result().error));
    lib.OGGSetUserItemW(QStringLiteral("RATING"), QString::number(value));
    return lib.OGGSaveChangesW();
}

} // namespace

TagWriteResult WriteFileRating(const QString &path, int value)
{
    if (!QFileInfo(path).isFile())
        return TagWriteResult::failure(QStringLiteral("File not found"));
    // Clamping comes before the cast to quint8, where 256 would wrap to 0.
    value = std::clamp(value, 0, 255);
    const QString ext = LowerExtension(path);
    if (ext == QLatin1String(".mp3"))
        return writeMp3Rating(path, quint8(value));
    if (ext == QLatin1String(".ogg"))
        return writeOggRating(path, value);
    return TagWriteResult::failure(QStringLiteral("Ratings are written into MP3 and Ogg files only"));
}
