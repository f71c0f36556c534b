/*
 * Reads an ID3v2 tag from a file, a wave chunk or a device into a frame list, and writes it back
 * as a complete new tag image inside a complete new file. ReadTag fills the stream, from which
 * header, extended header and frames then parse themselves in that order. Commit checks the
 * frames, measures the old tag in the file again, lets BuildTagImage serialise and pad, and passes
 * the image on with an expectation of what may change. FState keeps reading and writing from
 * nesting, as both use the same streams. Changes reported through ID3Event mark the tag as
 * modified.
 */
#include "tags/id3v2_controller.h"

#include "tags/id3v2_frame_classes.h"
#include "tags/id3v2_frame_skip.h"
#include "tags/riff_id3_chunk.h"

#include "platform/fileops.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Free routines

qint64 GetTagSizeInFile(QIODevice &Stream)
{
    qint64 size = 0;
    if (Stream.seek(0)) {
        const QByteArray head = Stream.read(10);
        if (head.size() == 10 && head.startsWith("ID3")) {
            quint32 s = 0;
            // The size is stored in four bytes of seven bits each, high byte first, and leaves out
            // the ten header bytes. The bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the tag takes
            // 267 bytes.
            for (int i = 6; i < 10; ++i)
                s = (s << 7) | (uchar(head[i]) & 0x7F);
            size = qint64(s) + 10;
            // A 2.4 footer belongs to the tag: it goes with it when the tag is replaced.
            if (head[3] == 4 && (uchar(head[5]) & 0x10) && Stream.seek(size) && Stream.read(3) == "3DI")
                size += 10;
        }
    }
    // Callers go on reading from the start of the file, so the position is put back whether or not
    // a tag was found.
    Stream.seek(0);
    return size;
}

qint64 ID3PaddingSize(qint64 OldSize, qint64 NewSize)
{
    if (NewSize < OldSize)
        ID3Assert("NewSize below OldSize");
    qint64 padding = 2048;
    if (OldSize > 0) {
        // The room grows by half until the new tag fits, so that a growing tag does not need new
        // padding at each edit. The + 1 matters for a size of 1, where x / 2 is 0 and the loop
        // would never end.
        qint64 x = OldSize;
        while (NewSize >= x)
            x = x + x / 2 + 1;
        padding = qMax<qint64>(x - NewSize, 2048);
    }
    // The whole tag is rounded up to a multiple of 2048. Old size 4000 and new size 4500 give x =
    // 6001, padding 2048 after the minimum, a total of 8192 and a result of 3692.
    const qint64 total = (NewSize + padding + 2047) / 2048 * 2048;
    return total - NewSize;
}

namespace {

// Writes a new file of the pieces beside the original and puts it in the original's place once it
// passes the tag write check with the expectation. Raises Id3v2Error with the reason, file
// untouched.
void WriteFileFromPieces(const QString &FileName, QFile &source, const QList<FilePiece> &pieces,
                         const TagWriteExpectation &expectation)
{
    // The size is noted before copying and compared again after it, so that a file another program
    // lengthens or shortens meanwhile is not replaced by an outdated copy.
    const qint64 fileSize = source.size();
    // Missing write permission alone does not stop the write: the owner of the file may go on, and
    // only a file of another user, or one whose owner cannot be determined, is refused.
    if (::access(QFile::encodeName(FileName).constData(), W_OK) != 0) {
        struct stat st;
        if (::stat(QFile::encodeName(FileName).constData(), &st) != 0 || st.st_uid != ::geteuid())
            ID3Error(QStringLiteral("The file is write-protected"));
    }
    // The new file is written completely beside the original before it takes the original's place.
    const FileResult result = fileops::replaceFileSafely(
        FileName, false,
        [&](const QString &tempPath) {
            QFile out(tempPath);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return FileResult::failure(out.errorString());
            QByteArray buffer;
            for (const FilePiece &piece : pieces) {
                // A negative start marks a piece that carries its own bytes; the other pieces are
                // ranges of the source file. They are written in list order, which is the order of
                // the new file.
                if (piece.from < 0) {
                    if (const FileResult written = fileops::writeAll(out, piece.bytes); !written)
                        return written;
                    continue;
                }
                if (!source.seek(piece.from))
                    return FileResult::failure(source.errorString());
                // The buffer of 1 MiB is allocated at the first range and used again for later
                // ones, so memory use does not depend on the size of the audio.
                if (buffer.isEmpty())
                    buffer.resize(1 << 20);
                qint64 copied = 0;
                while (copied < piece.length) {
                    const qint64 n = source.read(buffer.data(), qMin<qint64>(buffer.size(), piece.length - copied));
                    if (n < 0)
                        return FileResult::failure(source.errorString());
                    // An early end of the source only leaves the loop here; the comparison of
                    // copied with piece.length below turns it into a failure.
                    if (n == 0)
                        break;
                    if (const FileResult written = fileops::writeAll(out, QByteArrayView(buffer.constData(), n));
                        !written)
                        return written;
                    copied += n;
                }
                if (copied != piece.length)
                    return FileResult::failure(QStringLiteral("the file changed while it was copied"));
            }
            // Growth of the source would go unnoticed by the ranges, which were computed from the
            // old size, hence this second look at the size.
            if (source.size() != fileSize)
                return FileResult::failure(QStringLiteral("the file changed while it was copied"));
            // The file is closed before success is reported, as the check that follows opens the
            // new file by its path and must find all the bytes in it.
            out.close();
            return FileResult::success();
        },
        [&expectation](const QString &original, const QString &tempPath) {
            const QString refused = CheckTagWrite(original, tempPath, expectation);
            return refused.isEmpty() ? FileResult::success() : FileResult::failure(refused);
        });
    if (!result)
        ID3Error(QStringLiteral("Cannot write the file: %1").arg(result.error));
}

QFile &openSource(QFile &source)
{
    // A missing path or a directory is refused before the open, so that the caller gets one plain
    // message for both.
    if (!QFileInfo(source.fileName()).isFile())
        ID3Error(QStringLiteral("Cannot open the file"));
    if (!source.open(QIODevice::ReadOnly))
        ID3Error(QStringLiteral("Cannot open the file: %1").arg(source.errorString()));
    return source;
}

// The ID3 chunk of a wave file and its body.
RiffId3Chunk readChunk(QFile &file, QByteArray &body)
{
    const RiffId3Chunk chunk = FindRiffId3Chunk(file);
    body.clear();
    // The body begins after the eight bytes of chunk id and chunk size. If no chunk is found, the
    // body stays empty and this is no error; a body shorter than the chunk states is one.
    if (chunk.found && file.seek(chunk.header + 8))
        body = file.read(chunk.size);
    if (chunk.found && body.size() != chunk.size)
        ID3Error(QStringLiteral("Cannot read the ID3 chunk of the file"));
    file.seek(0);
    return chunk;
}

// Gives a wave file's ID3 chunk the tag (no chunk when it is empty); the end of the file changes as
// AEnd says, in the same new file.
void ChangeChunkTag(const QString &FileName, const QByteArray &ATag, const TagWriteExpectation &expectation,
                    const TagFileEndChange &AEnd)
{
    QFile source(FileName);
    openSource(source);
    QByteArray body;
    const RiffId3Chunk chunk = readChunk(source, body);
    if (!chunk.found)
        ID3Error(QStringLiteral("The file has no ID3 chunk to write the tag into"));
    if (!chunk.format)
        ID3Error(WaveWithoutFormatChunkText());
    // The RIFF size is a little-endian number at offset 4. When its four bytes cannot be read, 0
    // is passed on.
    source.seek(4);
    const QByteArray riffSize = source.read(4);
    const QList<FilePiece> pieces = RiffId3ChunkReplacement(
        chunk, source.size(), riffSize.size() == 4 ? qFromLittleEndian<quint32>(riffSize.constData()) : 0, ATag,
        AEnd.Cut, AEnd.Append);
    // An empty list means that no valid replacement could be laid out; the file has not been
    // touched at this point.
    if (pieces.isEmpty())
        ID3Error(QStringLiteral("The ID3 chunk of the file cannot be written"));
    WriteFileFromPieces(FileName, source, pieces, expectation);
}

} // namespace

void ChangeTagSize(const QString &FileName, qint64 NewSize, const QByteArray &ATag,
                   const TagWriteExpectation &expectation, const TagFileEndChange &AEnd)
{
    // A NewSize of 0 removes the tag and ignores ATag; any larger value must be the exact length
    // of ATag, padding included.
    if (NewSize > 0 && ATag.size() != NewSize)
        ID3Assert("ChangeTagSize needs the new tag");
    QFile source(FileName);
    openSource(source);
    const qint64 fileSize = source.size();
    const qint64 oldSize = GetTagSizeInFile(source);
    // Without this check the range after the old tag would start behind the end of the file and
    // have a negative length.
    if (oldSize > fileSize)
        ID3Error(QStringLiteral("The tag claims more bytes than the file holds"));
    // With no tag before or after and no change at the end, the new file would equal the old one,
    // so nothing is written.
    if (oldSize == NewSize && NewSize == 0 && AEnd.IsEmpty())
        return;
    // The cut may only take bytes that follow the old tag. In a file of 5000 bytes with an old tag
    // of 1000, a cut of 128 keeps 3872 bytes from offset 1000 on.
    if (AEnd.Cut < 0 || AEnd.Cut > fileSize - oldSize)
        ID3Error(QStringLiteral("The end of the file cannot be changed"));
    // The new tag, then everything after the old tag.
    const QByteArray tag = NewSize > 0 ? ATag : QByteArray();
    WriteFileFromPieces(FileName, source,
                        {FilePiece::Bytes(tag), FilePiece::Range(oldSize, fileSize - oldSize - AEnd.Cut),
                         FilePiece::Bytes(AEnd.Append)},
                        expectation);
}

// ---------------------------------------------------------------------------------------------
// Controller

Id3v2Controller::Id3v2Controller(const QString &AName)
    : FName(AName)
    , FFrames(this)
    , FHeader(this)
    , FExtendedHeader(this)
{
}

Id3v2Controller::~Id3v2Controller()
{
    // The flag is set before the frames are cleared, so that list changes reported during the
    // destruction do not mark the tag as modified.
    FDestroying = true;
    FActive = false;
    FFrames.Clear();
}

void Id3v2Controller::Error(const QString &message) const
{
    ID3Error(message, FName);
}

void Id3v2Controller::SetActive(bool AActive)
{
    if (AActive == FActive)
        return;
    if (AActive)
        DoOpen();
    else
        DoClose();
}

void Id3v2Controller::SetFileName(const QString &AFileName)
{
    if (AFileName == FFileName)
        return;
    // The name is changed between closing and opening again. If the new file cannot be opened, the
    // controller keeps the new name and Open's error reaches the caller.
    const bool wasActive = FActive;
    Close();
    FFileName = AFileName;
    if (wasActive)
        Open();
}

void Id3v2Controller::DoOpen()
{
    if (!QFileInfo(FFileName).isFile())
        Error(QStringLiteral("Cannot open the file"));
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        Error(QStringLiteral("Cannot open the file: %1").arg(file.errorString()));
    FFromDevice = false;
    // A wave file keeps its tag in a chunk of its own: the chunk's body is read as the tag.
    QByteArray body;
    // The wave flag decides here and not whether a chunk was found: a wave file without an ID3
    // chunk gives an empty body, which reads as no tag, and Commit later refuses to write it.
    FInRiffChunk = readChunk(file, body).wave;
    if (FInRiffChunk) {
        QBuffer chunk(&body);
        chunk.open(QIODevice::ReadOnly);
        ReadTag(chunk);
    } else {
        ReadTag(file);
    }
    // The tag counts as open only after ReadTag has succeeded; an error leaves it inactive.
    FActive = true;
    FModified = false;
    // The conversion runs after the reading state has ended and the flag was cleared, so frame
    // changes it reports count as modifications.
    if (FReadVersionAs != ifvDontCare)
        FFrames.ChangeToVersion(ReadVersion());
}

void Id3v2Controller::OpenFromDevice(QIODevice &ADevice)
{
    Close();
    ReadTag(ADevice);
    // This mark makes Commit refuse the tag, since there is no file path that belongs to the data.
    FFromDevice = true;
    FActive = true;
    FModified = false;
}

void Id3v2Controller::OpenFrameFromDevice(QIODevice &ADevice, Id3v2FrameID AOnly)
{
    Close();
    // The restriction holds for this one read. It is lifted on an error too, as a later full open
    // would otherwise skip frames.
    FReadsOnlyOne = true;
    FOnlyFrame = AOnly;
    try {
        ReadTag(ADevice);
    } catch (...) {
        FReadsOnlyOne = false;
        throw;
    }
    FReadsOnlyOne = false;
    FFromDevice = true;
    FActive = true;
    FModified = false;
}

void Id3v2Controller::DoClose()
{
    // FInRiffChunk is left as it is, because Erase still needs it after closing.
    FFrames.Clear();
    FFileInfo.Reset();
    FActive = false;
    FModified = false;
}

void Id3v2Controller::BeginReading()
{
    // Any state at all blocks the start, since a nested read or write would replace the stream
    // that the outer one is using.
    if (!FState.isEmpty())
        Error(QStringLiteral("Already reading or writing"));
    FState.add(icsReading);
    FStream = std::make_unique<Id3v2Stream>();
    FStream->SetErrorName(FName);
    BeginUpdate();
}

void Id3v2Controller::EndReading()
{
    // The whole state is cleared, including the use of the temporary stream, so that a read broken
    // off in the middle of a frame does not block the next one. EndUpdate comes last and may send
    // the change event.
    FState = {};
    FStream.reset();
    FTempStream.reset();
    EndUpdate();
}

void Id3v2Controller::BeginWriting()
{
    if (!FState.isEmpty())
        Error(QStringLiteral("Already reading or writing"));
    FState.add(icsWriting);
    FStream = std::make_unique<Id3v2Stream>();
    FStream->SetErrorName(FName);
    BeginUpdate();
}

void Id3v2Controller::EndWriting()
{
    FState = {};
    FStream.reset();
    FTempStream.reset();
    EndUpdate();
}

void Id3v2Controller::MarkIncomplete(const QString &reason)
{
    // The first reason is kept, as later ones are often only its consequences. Once set, the mark
    // makes Commit refuse until the tag is read again.
    if (FReadComplete) {
        FReadComplete = false;
        FIncompleteReason = reason;
    }
}

void Id3v2Controller::ReadTag(QIODevice &AFile)
{
    BeginReading();
    try {
        FHeader.Reset();
        FExtendedHeader.Reset();
        FFrames.Reset();
        FReadComplete = true;
        FIncompleteReason.clear();
        const qint64 fileSize = AFile.size();
        if (fileSize >= 10 && AFile.seek(0)) {
            FStream->SetData(AFile.read(10));
            // The bit is taken from the raw byte before the header is parsed, as from version 2.3
            // on the same bit announces an extended header.
            const bool compressed22 = FStream->Data().size() == 10 && (uchar(FStream->Data()[5]) & 0x40);
            FHeader.Read();
            if (FHeader.HasTag()) {
                const Id3v2Version v = FHeader.Version();
                if (v == ive2_2 && compressed22) {
                    // 2.2 defines this bit as compression of the whole tag, with no scheme to undo it.
                    MarkIncomplete(QStringLiteral("the 2.2 tag is compressed"));
                } else if (v == ive2_2 || v == ive2_3 || v == ive2_4) {
                    FStream->InitAllowedEncodings(v, FReadEncodingAs);
                    qint64 size = FHeader.Size();
                    // The frames that are there can still be read, but the tag is marked so that
                    // it is never written back shortened. A claim of 5000 bytes in a file of 3010
                    // is cut to 3000.
                    if (size > fileSize - 10) {
                        size = fileSize - 10;
                        MarkIncomplete(QStringLiteral("the tag claims more bytes than the file holds"));
                    }
                    // Up to 2.3 unsynchronisation covers the tag as a whole and is undone before
                    // parsing; in 2.4 it belongs to the single frames. The file stands at offset
                    // 10 here, right after the header.
                    if (FHeader.Flags().has(hfUnsynchronisation) && v != ive2_4) {
                        FStream->Clear();
                        RemoveUnsync(AFile, *FStream, size, FName);
                    } else if (FReadsOnlyOne && !FHeader.Flags().has(hfExtendedHeader)) {
                        // Only one frame is wanted: the bodies of the others are not read.
                        FStream->SetData(ReadTagKeepingFrames(AFile, 10, size, v,
                                                              [this](Id3v2FrameID id) { return ReadsFrame(id); }));
                    } else {
                        FStream->ReadFromStream(AFile, size);
                    }
                    FStream->Seek(0);
                    FExtendedHeader.Read();
                    // The frames start where the extended header ends, so with an invalid one
                    // their position is unknown and none are read.
                    if (!FExtendedHeader.Invalid())
                        FFrames.Read();
                } else {
                    MarkIncomplete(QStringLiteral("tag version 2.%1 is not read").arg(FHeader.MajorVersion()));
                }
            }
        }
        if (!FReadsOnlyOne)
            FFileInfo.Read(AFile, FHeader.HasTag() ? qint64(FHeader.Size()) + 10 : 0);
        // A file without a tag is remembered as iveLowerThan2_2, which Commit takes as having no
        // old version to compare with.
        FReadTagVersion = FHeader.HasTag() ? FHeader.Version() : iveLowerThan2_2;
        // Names are kept with their repetitions, as Commit counts them to find frames added or
        // deleted since.
        FReadFrameNames.clear();
        for (int i = 0; i < FFrames.Count(); ++i)
            FReadFrameNames.append(FFrames[i]->FrameName());
        FWriteExpectation = TagWriteExpectation();
    } catch (...) {
        // The stream and the state are released first, then the frames read so far are dropped, so
        // that no half-read list remains.
        EndReading();
        FFrames.Clear();
        throw;
    }
    EndReading();
}

Id3v2Version Id3v2Controller::ReadVersion() const
{
    // While reading, the version found in the header rules even if another one is forced, as the
    // bytes have to be parsed in the format they were written in.
    if (FReadVersionAs == ifvDontCare || FState.has(icsReading)) {
        const Id3v2Version v = FHeader.Version();
        if (v == iveLowerThan2_2)
            return ive2_2;
        if (v == iveHigherThan2_4)
            return ive2_4;
        return v;
    }
    return ID3ForceToVersion(FReadVersionAs);
}

Id3v2Version Id3v2Controller::WriteVersion() const
{
    // A version that cannot be written, as with a file that had no tag, becomes 2.4, while
    // ReadVersion turns one that is too low into 2.2.
    if (FWriteVersionAs == ifvDontCare) {
        const Id3v2Version v = FHeader.Version();
        return (v == ive2_2 || v == ive2_3 || v == ive2_4) ? v : ive2_4;
    }
    return ID3ForceToVersion(FWriteVersionAs);
}

void Id3v2Controller::SetVersion(Id3v2Version AVersion)
{
    // Out-of-range values are clamped before the comparison, so asking for more than 2.4 on a 2.4
    // tag changes nothing.
    if (AVersion == iveLowerThan2_2)
        AVersion = ive2_2;
    if (AVersion == iveHigherThan2_4)
        AVersion = ive2_4;
    if (AVersion == FHeader.Version())
        return;
    // The frames are converted while the header still has the old version; if that raises an
    // error, the header keeps it.
    FFrames.ChangeToVersion(AVersion);
    FHeader.ChangeToVersion(AVersion);
    FExtendedHeader.ChangeToVersion(AVersion);
    FModified = true;
}

void Id3v2Controller::SetReadEncodingAs(Id3v2ForceEncoding AEncoding)
{
    // UTF-16BE and UTF-8 came with version 2.4. The check only looks at a forced version, so with
    // ifvDontCare both are accepted.
    if ((AEncoding == ifeUTF_16BE || AEncoding == ifeUTF_8) && (FReadVersionAs == ifv2_2 || FReadVersionAs == ifv2_3))
        Error(QStringLiteral("Encoding not supported in this version"));
    FReadEncodingAs = AEncoding;
}

void Id3v2Controller::SetWriteEncodingAs(Id3v2ForceEncoding AEncoding)
{
    if ((AEncoding == ifeUTF_16BE || AEncoding == ifeUTF_8) && (FWriteVersionAs == ifv2_2 || FWriteVersionAs == ifv2_3))
        Error(QStringLiteral("Encoding not supported in this version"));
    FWriteEncodingAs = AEncoding;
}

void Id3v2Controller::EndUpdate()
{
    // Updates may nest: the event is sent once, when the outermost one ends, and a surplus call
    // does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        ID3Event(ideID3Change);
}

void Id3v2Controller::ID3Event(Id3v2Event AEvent)
{
    // Frames also report changes while they are being filled or written; those come from the tag's
    // own work and are not edits by the user.
    if ((AEvent == ideFrameChange || AEvent == ideFrameListChange) && !FState.has(icsReading) && !FState.has(icsWriting)
        && !FDestroying)
        FModified = true;
}

Id3v2Stream &Id3v2Controller::TagStream()
{
    if (!FStream)
        Error(QStringLiteral("Not reading"));
    return *FStream;
}

Id3v2Stream &Id3v2Controller::TempStream()
{
    if (!FStream)
        Error(QStringLiteral("No temp stream"));
    // The temporary stream is made at its first use within a read or write, with the encodings of
    // that direction, and is kept until the read or write ends.
    if (!FTempStream) {
        FTempStream = std::make_unique<Id3v2Stream>();
        FTempStream->SetErrorName(FName);
        FTempStream->InitAllowedEncodings(FState.has(icsWriting) ? WriteVersion() : ReadVersion(),
                                          FState.has(icsWriting) ? FWriteEncodingAs : FReadEncodingAs);
    }
    return *FTempStream;
}

Id3v2Stream &Id3v2Controller::CurrentStream()
{
    if (FState.has(icsUsingTempStream))
        return TempStream();
    return TagStream();
}

void Id3v2Controller::BeginUseTempStream()
{
    if (FState.has(icsUsingTempStream))
        Error(QStringLiteral("Already using temp stream"));
    // The stream is created before the state is set, so an error here does not leave CurrentStream
    // pointing at a temporary stream.
    TempStream();
    FState.add(icsUsingTempStream);
}

void Id3v2Controller::EndUseTempStream()
{
    if (!FState.has(icsUsingTempStream))
        Error(QStringLiteral("Not using temp stream"));
    FState.remove(icsUsingTempStream);
}

QString Id3v2Controller::UniqueFrameName(const Id3v2Frame *Frame) const
{
    QString suffix;
    for (char c : Frame->FrameName()) {
        const QChar ch = QLatin1Char(c);
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('_'))
            suffix.append(ch);
    }
    // A name part that is empty or starts with a digit gets the class name, without its leading T,
    // in front.
    if (suffix.isEmpty() || suffix.at(0).isDigit()) {
        QString cls = Frame->ClassName();
        if (cls.startsWith(QLatin1Char('T')))
            cls.remove(0, 1);
        suffix = cls + suffix;
    }
    auto taken = [this, Frame](const QString &name) {
        for (int i = 0; i < FFrames.Count(); ++i)
            if (FFrames[i] != Frame && FFrames[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString name = QStringLiteral("%1%2").arg(FName, suffix);
    // Numbering starts at 2 and goes on until the name is free, without regard to case. With FName
    // "Tag" and frame TIT2 the names are TagTIT2, TagTIT22, TagTIT23.
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1%2%3").arg(FName, suffix).arg(n);
    return name;
}

void Id3v2Controller::AttachFrame(Id3v2Frame *Frame)
{
    // The frame is named before it joins the list. This method takes it over: if adding fails it
    // is deleted here, so a caller must not use or delete it afterwards.
    Frame->SetName(UniqueFrameName(Frame));
    try {
        FFrames.Add(Frame);
    } catch (...) {
        delete Frame;
        throw;
    }
}

Id3v2Frame *Id3v2Controller::AddFrame(Id3v2FrameID AFrameID)
{
    if (!FActive && !FState.has(icsReading))
        Error(QStringLiteral("The tag is not open"));
    if (AFrameID == fiErrorFrame || AFrameID == fiPaddingFrame)
        Error(QStringLiteral("Frame ID '%1' not supported by this frame")
                  .arg(QString::fromLatin1(FrameIDToString(AFrameID, 4))));
    Id3v2Frame *frame = ID3CreateFrame(this, AFrameID);
    AttachFrame(frame);
    return frame;
}

Id3v2Frame *Id3v2Controller::AddRawFrame(Id3v2FrameID AFrameID)
{
    Id3v2Frame *frame = ID3CreateFrame(this, AFrameID, true);
    AttachFrame(frame);
    return frame;
}

bool Id3v2Controller::CanAddFrame(Id3v2FrameID AFrameID) const
{
    // The limits on adding are for edits; frames found in a file are accepted as they come.
    if (FState.has(icsReading))
        return true;
    return ID3ClassCanAddFrame(this, AFrameID);
}

bool Id3v2Controller::FindFirstFrame(Id3v2FrameID AFrameID, Id3v2Frame *&Frame) const
{
    Frame = FFrames.FindFrame(AFrameID);
    return Frame != nullptr;
}

bool Id3v2Controller::FindNextFrame(Id3v2FrameID AFrameID, Id3v2Frame *&From) const
{
    // A null From starts at the first frame. At the end From becomes null again, so a loop has to
    // stop at false or it would start over.
    const int start = From ? FFrames.IndexOf(From) + 1 : 0;
    for (int i = start; i < FFrames.Count(); ++i) {
        if (FFrames[i]->FrameID() == AFrameID) {
            From = FFrames[i];
            return true;
        }
    }
    From = nullptr;
    return false;
}

int Id3v2Controller::GetFrameCountFor(Id3v2FrameID AFrameID) const
{
    int n = 0;
    for (int i = 0; i < FFrames.Count(); ++i)
        if (FFrames[i]->FrameID() == AFrameID)
            ++n;
    return n;
}

void Id3v2Controller::EnsureExists(const QList<Id3v2FrameID> &FrameIDs)
{
    if (!FActive)
        Error(QStringLiteral("The tag is not open"));
    // Frames that exist are left alone, so an id listed twice is added once at most.
    for (Id3v2FrameID id : FrameIDs)
        if (!HasFrame(id) && GetFrameClass(id) != Id3v2FrameClass::Skip)
            AddFrame(id);
}

QByteArray Id3v2Controller::BuildTagImage(qint64 AOldSize)
{
    BeginWriting();
    QByteArray result;
    try {
        const Id3v2Version v = WriteVersion();
        FStream->InitAllowedEncodings(v, FWriteEncodingAs);
        // We never write a footer or compute a CRC.
        Id3v2HeaderFlags flags = FHeader.Flags();
        flags.remove(hfFooterPresent);
        // Version 2.2 knows no extended header; the same header bit would announce a compressed
        // tag there.
        if (v == ive2_2)
            flags.remove(hfExtendedHeader);
        FHeader.SetFlagsUnchecked(flags);
        Id3v2HeaderExtendedFlags extFlags = FExtendedHeader.Flags();
        extFlags.remove(hefCRCDataPresent);
        FExtendedHeader.SetFlagsUnchecked(extFlags);

        // The first header is provisional: its size is not known yet, and it only keeps the ten
        // bytes in front so that stream positions are right. It is cut off below and written again
        // at the end.
        FHeader.SetSize(0);
        FHeader.Write();
        FExtendedHeader.Write();
        FFrames.Write();
        const QByteArray body = FStream->Data().mid(10);
        const qint64 paddingField = FExtendedHeader.PaddingFieldPosition();
        const bool wholeUnsync = flags.has(hfUnsynchronisation) && v != ive2_4;

        // The 2.3 extended header states the padding; with unsynchronisation its bytes may change
        // the tag's length, so the value is settled in a few rounds.
        qint64 padding = 0;
        QByteArray image;
        for (int round = 0; round < 4; ++round) {
            QByteArray b = body;
            // The position counts from the start of the tag, while b begins after the header,
            // hence the 10 taken off. A position below 10 means that the tag has no such field.
            if (paddingField >= 10) {
                const quint32 p = quint32(padding);
                const char be[4] = {char(p >> 24), char(p >> 16), char(p >> 8), char(p)};
                b.replace(paddingField - 10, 4, be, 4);
            }
            image = wholeUnsync ? ID3ApplyUnsync(b) : b;
            const qint64 streamSize = 10 + image.size();
            // What the old tag leaves free becomes padding, so the tag keeps its size: old 5000
            // and new 4000 give 1000. An exact fit leaves 0 and gets fresh padding like a tag that
            // is too large.
            qint64 p = AOldSize - streamSize;
            if (p <= 0)
                p = ID3PaddingSize(AOldSize, streamSize);
            // Round one assumes a padding of 0 and finds 1000, say; round two writes 1000 into the
            // field, finds 1000 again and stops. Without the field one round is enough.
            const bool settled = p == padding;
            padding = p;
            if (paddingField < 10 || settled)
                break;
        }
        if (paddingField >= 10)
            FExtendedHeader.SetSizeOfPadding(quint32(padding));

        const qint64 newSize = 10 + image.size() + padding;
        FHeader.SetSize(quint32(qMin<qint64>(newSize - 10, 0xFFFFFFFFLL)));
        // The header has 28 bits for the size, so 268435455 is the largest value; the ten header
        // bytes are not part of it.
        if (newSize - 10 > 0x0FFFFFFF)
            Error(QStringLiteral("Tag is too big"));
        FStream->Clear();
        FHeader.Write();
        FStream->Write(image);
        FStream->WritePadding(padding);
        result = FStream->Data();
    } catch (...) {
        EndWriting();
        throw;
    }
    EndWriting();
    return result;
}

void Id3v2Controller::Commit()
{
    if (!FActive)
        Error(QStringLiteral("The tag is not open"));
    if (FFromDevice)
        Error(QStringLiteral("The tag was not read from a file"));
    if (!FReadComplete)
        Error(QStringLiteral("The tag was not read completely (%1) and is not written").arg(FIncompleteReason));
    const bool onlyChanged = FOptions.has(coOnlyChangedFrames);
    // Empty frames go before the check, so that they cannot make it fail. Both steps leave
    // unchanged frames alone when coOnlyChangedFrames is set.
    if (FOptions.has(coRemoveEmptyFrames))
        FFrames.RemoveEmptyFrames(onlyChanged);
    FFrames.CheckFrames(FOptions.has(coAutoCorrect) ? heAutoCorrect : heRaise, onlyChanged);

    // The sizes come from the file, not from what was read at Open.
    qint64 oldSize = 0;
    if (FInRiffChunk) {
        QFile file(FFileName);
        openSource(file);
        QByteArray body;
        if (!readChunk(file, body).found)
            Error(QStringLiteral("The file has no ID3 chunk to write the tag into"));
        QBuffer chunk(&body);
        chunk.open(QIODevice::ReadOnly);
        oldSize = GetTagSizeInFile(chunk);
        if (oldSize > body.size())
            Error(QStringLiteral("The tag claims more bytes than its chunk holds"));
        // The chunk takes the new tag alone: what follows the old tag in it may only be padding.
        for (qsizetype i = oldSize; i < body.size(); ++i)
            if (body[i] != '\0')
                Error(QStringLiteral("The ID3 chunk holds other data after its tag; it is not written"));
    } else {
        if (!QFileInfo(FFileName).isFile())
            Error(QStringLiteral("Cannot open the file"));
        QFile file(FFileName);
        if (!file.open(QIODevice::ReadOnly))
            Error(QStringLiteral("Cannot open the file: %1").arg(file.errorString()));
        oldSize = GetTagSizeInFile(file);
        if (oldSize > file.size())
            Error(QStringLiteral("The tag claims more bytes than the file holds"));
        // A tag after junk bytes would stay in the audio behind a second tag written in front.
        if (oldSize == 0 && FindMisplacedId3v2(file.read(4096)) > 0)
            Error(QStringLiteral("The ID3v2 tag does not start at the beginning of the file; it is not written"));
    }
    const QByteArray image = BuildTagImage(oldSize);

    // The frames this commit may change: those changed, added or deleted since the tag was read;
    // every frame when the version changes.
    TagWriteExpectation expectation = FWriteExpectation;
    if (FReadTagVersion != iveLowerThan2_2 && FReadTagVersion != WriteVersion())
        expectation.allow("id3v2:*");
    QHash<QByteArray, int> counts;
    for (const QByteArray &name : FReadFrameNames)
        ++counts[name];
    for (int i = 0; i < FFrames.Count(); ++i) {
        const Id3v2Frame *f = FFrames[i];
        // Each unchanged frame uses up one of the names read; one for which none is left is new.
        // With TXXX read twice and present once, a count of 1 remains and the loop below allows
        // TXXX as deleted.
        if (f->Changed() || --counts[f->FrameName()] < 0)
            expectation.allow(Id3v2ItemKey(f->FrameName()) + '*');
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 0)
            expectation.allow(Id3v2ItemKey(it.key()) + '*');

    // Also a tag of the old size goes through a complete new file: an interrupted write leaves the
    // old file or the new one, never a mixture.
    if (FInRiffChunk)
        ChangeChunkTag(FFileName, image, expectation, FFileEnd);
    else
        ChangeTagSize(FFileName, image.size(), image, expectation, FFileEnd);
    // The change at the end is done with, and a second Commit must not cut the file again. After a
    // failed write this line is not reached, so the change and the modified flag stay for another
    // try.
    FFileEnd = TagFileEndChange();
    FLastWritten = image;
    FModified = false;
}

void Id3v2Controller::Erase()
{
    const bool wasActive = FActive;
    Close();
    TagWriteExpectation removal;
    // The expectation names the removal of the whole tag, so the write check accepts that its
    // items are gone but no other change.
    removal.expectRemoved("id3v2:");
    if (FInRiffChunk)
        ChangeChunkTag(FFileName, QByteArray(), removal, TagFileEndChange());
    else
        ChangeTagSize(FFileName, 0, QByteArray(), removal);
    if (wasActive) {
        Open();
        // Opening clears the flag, so it can only be set afterwards.
        FModified = true;
    }
}

TagWriteResult CommitId3v2Changes(Id3v2Controller &controller, const QString &path)
{
    // The object has to live until the function returns, as Commit needs the file writable
    // throughout.
    fileops::WriteProtectionLift lift(path);
    if (!lift.ok())
        return TagWriteResult::failure(QStringLiteral("Cannot write the file: %1").arg(lift.result().error));
    // Only a failed lift comes back as a result; errors of Commit pass through as exceptions.
    // Close is then not reached, so the edited frames are still there.
    controller.Commit();
    controller.Close();
    return TagWriteResult::success();
}
