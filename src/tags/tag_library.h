#pragma once

#include "tags/audio_format.h"
#include "tags/tag_write_result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The tag library object: one per tag operation, created, used and destroyed around the reading
// or writing of one file. It keeps no process-wide current file:
//   - AUDIOAnalyzeFileW(path) opens the named file read-only and answers its format id; the
//     getters then read from that file until the object dies or analyses another file;
//   - setters only record values; a save names (or defaults to the analysed) file, opens it,
//     applies the values recorded for the tag being saved, writes it and closes it.
// A field that holds several values reads as one text, the values joined by "; "; a value recorded
// for a save that equals the text the field shows leaves the field exactly as stored, and a changed
// text of a field held as several values is stored split into values again (field_values.h).
// Saves never write a file whose content does not match its extension, never put an ID3v2 tag
// in front of a WAV, Musepack or WavPack stream, and replace the file atomically: a temporary
// copy in the same folder is written, synced, given the original's mode bits and renamed over
// it. A save that fails leaves the file as it was and says why.
//
// Call the library from one thread, or call TagLibraryInitialise() before a second thread uses it.

// ID3v2 frame ids and MP4 atom ids: four characters packed big-endian ("TPE1" = 0x54504531);
// in MP4 atoms the sign (c) is the byte 0xA9, so "\xA9nam" is 0xA96E616D.
using TID3FrameID = quint32;
using TMP4FrameID = quint32;
constexpr quint32 FourCC(const char (&s)[5])
{
    return (quint32(quint8(s[0])) << 24) | (quint32(quint8(s[1])) << 16) | (quint32(quint8(s[2])) << 8)
           | quint32(quint8(s[3]));
}
QByteArray FourCCText(quint32 id);

// Standard fields of the format families (which fields a family carries is its own).
enum class TagField {
    Artist,
    Title,
    Album,
    Year,
    Track,
    Genre,
    Comment,
    Composer,
    Copyright,
    Lyrics,    // WMA, FLAC (the LYRICS item, as in Ogg files)
    Performer, // FLAC
    Contact,   // Ogg (the CONTACT item)
    Rating,    // WMA (WM/ProviderRating)
};

void TagLibraryInitialise();

class TAudioTagLibrary {
public:
    TAudioTagLibrary();
    ~TAudioTagLibrary();
    TAudioTagLibrary(const TAudioTagLibrary &) = delete;
    TAudioTagLibrary &operator=(const TAudioTagLibrary &) = delete;

    // ---- analysis and stream values -------------------------------------------------------
    TAudioFormatID AUDIOAnalyzeFileW(const QString &path);
    AudioContent AnalysedContent() const;
    QString AnalysedPath() const;
    // Reads up to length bytes at offset of the analysed file into buffer through the descriptor the
    // library holds (the file is not opened again); the count read, -1 when no file is open.
    qint64 ReadAnalysedFile(qint64 offset, char *buffer, qint64 length) const;
    qint64 AnalysedFileSize() const;
    int AUDIOGetBitrateW() const;     // kbit/s
    int AUDIOGetSampleRateW() const;  // Hz
    float AUDIOGetDurationW() const;  // seconds
    qint64 AUDIOGetFileSizeW() const; // bytes
    int WAVGetFormatIDW() const;      // WAV format tag (1 PCM, 3 float, 80 MPEG ...), 0 otherwise

    // ---- generic fields (for an MPEG, WAV or TTA file those of its ID3v2 tag) ---------------
    QString AUDIOGetW(TagField field) const;
    void AUDIOSetW(TagField field, const QString &value);
    TagWriteResult AUDIOSaveChangesToFileW(const QString &path);
    TagWriteResult AUDIOSaveChangesW();

    QString AUDIOGetArtistW() const { return AUDIOGetW(TagField::Artist); }
    QString AUDIOGetTitleW() const { return AUDIOGetW(TagField::Title); }
    QString AUDIOGetAlbumW() const { return AUDIOGetW(TagField::Album); }
    QString AUDIOGetYearW() const { return AUDIOGetW(TagField::Year); }
    QString AUDIOGetTrackW() const { return AUDIOGetW(TagField::Track); }
    QString AUDIOGetGenreW() const { return AUDIOGetW(TagField::Genre); }
    QString AUDIOGetCommentW() const { return AUDIOGetW(TagField::Comment); }
    QString AUDIOGetComposerW() const { return AUDIOGetW(TagField::Composer); }
    void AUDIOSetArtistW(const QString &v) { AUDIOSetW(TagField::Artist, v); }
    void AUDIOSetTitleW(const QString &v) { AUDIOSetW(TagField::Title, v); }
    void AUDIOSetAlbumW(const QString &v) { AUDIOSetW(TagField::Album, v); }
    void AUDIOSetYearW(const QString &v) { AUDIOSetW(TagField::Year, v); }
    void AUDIOSetTrackW(const QString &v) { AUDIOSetW(TagField::Track, v); }
    void AUDIOSetGenreW(const QString &v) { AUDIOSetW(TagField::Genre, v); }
    void AUDIOSetCommentW(const QString &v) { AUDIOSetW(TagField::Comment, v); }
    void AUDIOSetComposerW(const QString &v) { AUDIOSetW(TagField::Composer, v); }

    // ---- ID3v1 (Artist..Comment: Artist, Title, Album, Year, Track, Genre, Comment) ----------
    QString ID3V1GetW(TagField field) const;
    void ID3V1SetW(TagField field, const QString &value);
    QString ID3V1GetVersionW() const; // "1.0", "1.1", empty without tag
    TagWriteResult ID3V1SaveChangesToFileW(const QString &path);
    TagWriteResult ID3V1RemoveTagFromFileW(const QString &path);

    QString ID3V1GetArtistW() const { return ID3V1GetW(TagField::Artist); }
    QString ID3V1GetTitleW() const { return ID3V1GetW(TagField::Title); }
    QString ID3V1GetAlbumW() const { return ID3V1GetW(TagField::Album); }
    QString ID3V1GetYearW() const { return ID3V1GetW(TagField::Year); }
    QString ID3V1GetTrackW() const { return ID3V1GetW(TagField::Track); }
    QString ID3V1GetGenreW() const { return ID3V1GetW(TagField::Genre); }
    QString ID3V1GetCommentW() const { return ID3V1GetW(TagField::Comment); }
    void ID3V1SetArtistW(const QString &v) { ID3V1SetW(TagField::Artist, v); }
    void ID3V1SetTitleW(const QString &v) { ID3V1SetW(TagField::Title, v); }
    void ID3V1SetAlbumW(const QString &v) { ID3V1SetW(TagField::Album, v); }
    void ID3V1SetYearW(const QString &v) { ID3V1SetW(TagField::Year, v); }
    void ID3V1SetTrackW(const QString &v) { ID3V1SetW(TagField::Track, v); }
    void ID3V1SetGenreW(const QString &v) { ID3V1SetW(TagField::Genre, v); }
    void ID3V1SetCommentW(const QString &v) { ID3V1SetW(TagField::Comment, v); }

    // ---- ID3v2 -----------------------------------------------------------------------------
    // Text of a frame: text frames, "COMM" (the comment with an empty description, else the
    // first), "WXXX" (the URL of the link with an empty description, else the first), "USLT"
    // (the first lyrics), "POPM" (the first rating as decimal). "TYER" reads the recording time.
    // A text frame's several values are joined (field_values.h).
    QString ID3V2GetTextFrameW(TID3FrameID id) const;
    // The same frame's values one by one.
    QStringList ID3V2GetTextFrameValuesW(TID3FrameID id) const;
    // Records a frame value for the next ID3v2 save; the empty text removes that frame (for
    // "COMM" and "WXXX" only the one with an empty description). "POPM" takes a decimal rating
    // 0..255 for the first popularimeter frame.
    void ID3V2SetTextFrameW(TID3FrameID id, const QString &value);
    QString ID3V2GetGenreW() const;   // TCON with genre numbers resolved to names, joined
    QString ID3V2GetVersionW() const; // "2.3.0", "2.4.0" ...; empty without tag
    bool ID3V2ExistsW() const;
    int ID3V2GetPopularimeterRatingW(int index) const; // index from 1; 0 without POPM
    qint64 ID3V2GetPictureSizeW(int index) const;      // index from 1; 0 past the last
    QString ID3V2GetPictureMimeW(int index) const;
    QString ID3V2GetPictureDescriptionW(int index) const;
    int ID3V2GetPictureTypeW(int index) const;
    QByteArray ID3V2GetPictureDataW(int index) const;
    // Marks the index-th frame of that id (from 1, numbered as the analysed file holds them;
    // deleting does not renumber the others) for deletion; false when there is no such frame or
    // it is already marked, or when no file was analysed.
    bool ID3V2DeleteSelectedFrameW(TID3FrameID id, int index);
    // Records a new description for the index-th picture (from 1, numbered as the analysed file
    // holds them) for the next ID3v2 save.
    void ID3V2SetPictureDescriptionW(int index, const QString &description);
    // Marks every frame of that id for deletion at the next ID3v2 save (no analysis needed).
    void ID3V2DeleteAllFramesW(TID3FrameID id);
    // Records a picture to be added at the next ID3v2 save; false when the file cannot be read.
    bool ID3V2AddPictureFileW(const QString &pictureFile, const QString &description, int pictureType);
    void ID3V2AddPictureW(const QByteArray &data, const QString &mime, const QString &description, int pictureType);
    TagWriteResult ID3V2SaveChangesW();
    TagWriteResult ID3V2SaveChangesToFileW(const QString &path);
    TagWriteResult ID3V2RemoveTagFromFileW(const QString &path);

    // ---- both ID3 versions in one replacement of the file ------------------------------------
    // What one save does to each ID3 version: leave it as it is, write the values recorded for it
    // (ID3V1SetW; AUDIOSetW and the ID3V2 setters), or remove it.
    enum class Id3Step { Keep, Write, Remove };
    // An interruption leaves the file as it was or with both steps done; the steps that remove a
    // tag the file does not have, like Keep, change nothing.
    TagWriteResult ID3SaveChangesToFileW(const QString &path, Id3Step v2, Id3Step v1);

    // ---- Ogg (Vorbis comments of Vorbis, Speex, Opus and Ogg FLAC streams) ------------------
    QString OGGGetW(TagField field) const;
    void OGGSetW(TagField field, const QString &value);
    QString OGGGetUserItemW(const QString &key) const;
    void OGGSetUserItemW(const QString &key, const QString &value);
    TagWriteResult OGGSaveChangesW();
    TagWriteResult OGGRemoveTagW();

    // ---- WMA -------------------------------------------------------------------------------
    QString WMAGetW(TagField field) const;
    void WMASetW(TagField field, const QString &value);
    QString WMAGetUserItemW(const QString &key) const;
    void WMASetUserItemW(const QString &key, const QString &value);
    TagWriteResult WMASaveChangesW();
    // Empties the content description, removes the descriptive WM/ attributes and the items the
    // program writes; technical attributes stay.
    TagWriteResult WMARemoveTagW();

    // ---- APE (APE, Musepack, WavPack by the library; TTA and AC3 by our own trailer code) --
    QString APEGetW(TagField field) const;
    void APESetW(TagField field, const QString &value);
    QString APEGetUserItemW(const QString &key) const;
    void APESetUserItemW(const QString &key, const QString &value);
    bool APEExistsW() const;
    TagWriteResult APESaveChangesW();
    TagWriteResult APERemoveTagFromFileW(const QString &path);

    // ---- FLAC ------------------------------------------------------------------------------
    QString FLACGetW(TagField field) const;
    void FLACSetW(TagField field, const QString &value);
    QString FLACGetUserItemW(const QString &key) const;
    void FLACSetUserItemW(const QString &key, const QString &value);
    TagWriteResult FLACSaveChangesW();
    // True when the library could not read the Vorbis comment of the analysed FLAC file (it
    // rejected the file, its walk of the blocks went astray, or the comment's block declares fewer
    // bytes than the comment takes) and our own walk of the blocks read it; the getters above then
    // read that comment.
    bool FLACCommentReadPastLibraryW() const;

    // ---- MP4 -------------------------------------------------------------------------------
    QString MP4GetTextFrameW(TMP4FrameID atom) const;
    void MP4SetTextFrameW(TMP4FrameID atom, const QString &value); // "trkn" takes "n" or "n/total"
    void MP4SetGenreW(const QString &genre);
    void MP4DeleteEntriesW();
    TagWriteResult MP4SaveChangesW();

    struct Private;

private:
    std::unique_ptr<Private> d;
};
