#include "tags/tag_io.h"

#include "tags/audio_format.h"
#include "tags/mp3_tag_writer.h"
#include "tags/tag_library.h"
#include "tags/tag_readers.h"
#include "tags/tag_writers.h"
#include "platform/file_extension.h"
#include "platform/fileops.h"

#include <QFileInfo>

namespace {

bool in(const QString &ext, std::initializer_list<const char *> list)
{
    for (const char *e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

} // namespace

bool IsAudioFileExt(const QString &path)
{
    return in(LowerExtension(path), {".mp3", ".ogg", ".wma", ".ape", ".flac", ".fla", ".wav", ".cda", ".vqf", ".spx",
                                     ".tta", ".aac", ".m4a", ".m4b", ".m4p", ".mpc", ".ac3", ".wv"});
}

bool IsTaggableFile(const QString &path)
{
    const QString ext = LowerExtension(path);
    if (in(ext, {".mp3", ".ogg", ".wma", ".ape", ".flac", ".fla", ".spx", ".tta", ".aac", ".m4a", ".m4b", ".m4p",
                 ".mpc", ".ac3", ".wv"}))
        return true;
    if (ext == QLatin1String(".wav")) {
        try {
            TAudioTagLibrary lib;
            lib.AUDIOAnalyzeFileW(path);
            const int id = lib.WAVGetFormatIDW();
            return id == 1 || id == 80;
        } catch (...) {
            return false;
        }
    }
    return false;
}

// True when a reader takes the extension.
static bool readByExtension(const QString &path, const QString &ext, int mp3Mode, bool catalog)
{
    const bool stream = catalog;
    // Files of the types that carry ID3 tags beside their own are read in the editor's MP3 mode, so
    // that its two reads find the ID3v2 and the ID3v1 tag each on its own, as in an .mp3 file.
    const int id3Mode = catalog ? -1 : mp3Mode;
    if (ext == QLatin1String(".mp3"))
        ReadTagsMp3(path, catalog ? 0 : mp3Mode);
    else if (ext == QLatin1String(".wav"))
        ReadTagsId3OrApe(path, true, id3Mode);
    else if (in(ext, {".ogg", ".spx"}))
        ReadTagsOgg(path, stream);
    else if (ext == QLatin1String(".wma"))
        ReadTagsWma(path, stream);
    else if (in(ext, {".ape", ".ac3"}))
        ReadTagsApe(path, stream);
    else if (in(ext, {".flac", ".fla"}))
        ReadTagsFlac(path, stream);
    else if (ext == QLatin1String(".aac"))
        ReadTagsId3OrApe(path, stream, id3Mode);
    else if (in(ext, {".m4a", ".m4b", ".m4p"}))
        ReadTagsMp4(path, stream);
    else if (in(ext, {".tta", ".mpc", ".wv"}))
        ReadTagsId3OrApe(path, true, id3Mode);
    else
        return false;
    return true;
}

void ReadTagsByExtension(const QString &path)
{
    if (fileops::tooLongForAFile(path)) {
        ReadMissingFileTags(LowerExtension(path));
        return;
    }
    ClearTagRecord();
    // A reader that fails early must not leave the previous file's stream values behind.
    CurrentHeaderInfo = StructHeaderInfo();
    try {
        if (!readByExtension(path, LowerExtension(path), 0, true)) {
            // No reader (".cda", ".vqf"): no stream values, but the catalog still shows the size.
            const QFileInfo info(path);
            if (info.isFile())
                CurrentHeaderInfo.SizeMB = float(info.size()) * 9.5367431640625e-07f;
        }
    } catch (...) {
    }
    CleanTagRecordSpaces();
}

void ReadMissingFileTags(const QString &extension)
{
    ClearTagRecord();
    CurrentHeaderInfo = StructHeaderInfo();
    try {
        // The readers given no path find no file, as they find none at a missing path.
        readByExtension(QString(), extension, 0, true);
    } catch (...) {
    }
    CleanTagRecordSpaces();
}

void ReadTagsForEditor(const QString &path, const QString &ext, int mp3Mode)
{
    ReadTagsAsStored(path, ext, mp3Mode);
    CleanTagRecordSpaces();
}

void ReadTagsAsStored(const QString &path, const QString &ext, int mp3Mode)
{
    readByExtension(path, ext, mp3Mode, false);
}

TagWriteResult WriteTagsByExtension(const QString &path, int tagMode, int flag)
{
    const QString ext = LowerExtension(path);
    auto id3 = [&]() -> TagWriteResult {
        // Both tags in one replacement. Neither removes the other: written one after the other,
        // each exclusively, the second would remove the tag the first had just written.
        if (tagMode == 3)
            return WriteTagsMp3Both(path, CurrentTags, Mp3Fields::Standard(), CurrentTags, Mp3Fields::Standard());
        return WriteTagsMp3(path, tagMode, flag);
    };
    if (in(ext, {".mp3", ".wav"}))
        return id3();
    if (ext == QLatin1String(".wma"))
        return WriteTagsWma(path, flag);
    if (in(ext, {".ogg", ".spx"}))
        return WriteTagsOgg(path, flag);
    if (in(ext, {".ape", ".ac3"}))
        return WriteTagsApe(path, flag);
    if (in(ext, {".flac", ".fla"}))
        return WriteTagsFlac(path, flag);
    if (in(ext, {".aac", ".m4a", ".m4b", ".m4p"}))
        return WriteTagsMp4(path, flag);
    if (in(ext, {".tta", ".mpc", ".wv"}))
        return tagMode == 4 ? WriteTagsApe(path, flag) : id3();
    return TagWriteResult::failure(QStringLiteral("Unsupported file format"));
}
