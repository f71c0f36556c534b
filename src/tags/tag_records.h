#pragma once

#include <QString>

// The two current-file records that carry tag and stream values between the tag readers and
// writers and the rest of the program. Each thread has its own pair: the user-interface thread
// keeps one for the whole run, and the threads that read files ahead of a catalog scan fill theirs
// and hand copies over (tags/ordered_tag_reader.h).

struct StructTags {
    QString Artist;
    QString Title;
    QString Album;
    QString Year;
    QString Track;
    QString Genre;
    QString Comment;
    QString Composer;
    QString OrigArtist;
    QString Copyright;
    QString URL;
    QString EncodedBy;
    QString Lyrics;          // lines joined by CR LF
    QString Pictures;        // one line per ID3v2 picture, joined by CR LF
    QString PictureComments; // one description per picture, joined by CR LF
    QString Rating;          // CR LF + star digit, or empty when unrated
    qint32 RatingStars = 0;
    QString BPM;
    QString TagType; // "ID3v1", "ID3v2", "ID3v1, ID3v2", "APE", "FLAC", "OGG", "WMA", "MP4", "No Tags"
    quint8 HasTag = 0;
};

struct StructHeaderInfo {
    float SizeMB = 0.0f; // megabytes of 1048576 bytes, single precision
    QString Bitrate;     // kbit/s as decimal text
    QString SampleRate;  // Hz as decimal text
    QString Duration;    // "m:ss", minutes without upper bound
    qint32 DurationSec = 0;
};

extern thread_local StructTags CurrentTags;
extern thread_local StructHeaderInfo CurrentHeaderInfo;

// Tag-kind labels shared by the readers, the tag editor and the jobs.
namespace TagKind {
inline const QString ID3v1 = QStringLiteral("ID3v1");
inline const QString ID3v2 = QStringLiteral("ID3v2");
inline const QString ID3v1v2 = QStringLiteral("ID3v1, ID3v2");
inline const QString APE = QStringLiteral("APE");
inline const QString FLAC = QStringLiteral("FLAC");
inline const QString OGG = QStringLiteral("OGG");
inline const QString WMA = QStringLiteral("WMA");
inline const QString MP4 = QStringLiteral("MP4");
inline const QString NoTags = QStringLiteral("No Tags");
inline const QString NotFound = QStringLiteral("Not Found");
} // namespace TagKind

// Empties the sixteen strings Artist to Rating, sets RatingStars to 0, BPM to "0" and HasTag
// to 1; TagType keeps its value.
void ClearTagRecord();

// Fills CurrentHeaderInfo from raw stream values: bit rate and sample rate as given, the playing
// time in seconds (rounded half to even) and the file size in bytes.
void FillHeaderInfo(int bitrate, int sampleRate, double durationSeconds, qint64 fileSizeBytes);

// Trimmed text (every character up to code 32 goes at both ends) with runs of spaces made one.
QString CollapseSpaces(const QString &text);

// When the live "trim spaces during the scan" option is on, collapses the spaces of fourteen
// fields (Artist to Lyrics and PictureComments); Pictures, Rating, BPM and TagType stay.
void CleanTagRecordSpaces();

// Star count for a stored rating value 0..255 ((value + 26) div 51); 0 for anything else.
int RatingValueToStars(int value);
// Stored rating value for 0..5 stars: stars * 51, plus 1 below five stars.
int StarsToRatingValue(int stars);
