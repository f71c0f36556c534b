#pragma once

// Fixed tables of the ID3v2 reader and writer: frame identities with their 3- and 4-character
// texts, and the ISO 639-2 language list. Genres are those of tags/genres.h.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum Id3v2FrameID : quint8 {
    fiErrorFrame,
    fiPaddingFrame,
    fiUnknownFrame,
    fiAudioCrypto,
    fiPicture,
    fiAudioSeekPoint,
    fiComment,
    fiCommercial,
    fiCryptoReg,
    fiEqualization2,
    fiEqualization,
    fiEventTiming,
    fiGeneralObject,
    fiGroupingReg,
    fiInvolvedPeople,
    fiLinkedInfo,
    fiCDID,
    fiMPEGLookup,
    fiOwnership,
    fiPrivate,
    fiPlayCounter,
    fiPopularimeter,
    fiPositionsync,
    fiBufferSize,
    fiVolumeAdj2,
    fiVolumeAdj,
    fiReverb,
    fiSeekFrame,
    fiSignature,
    fiSyncedLyrics,
    fiSyncedTempo,
    fiAlbum,
    fiBPM,
    fiComposer,
    fiContentType,
    fiCopyright,
    fiDate,
    fiEncodingTime,
    fiPlaylistDelay,
    fiOrigReleaseTime,
    fiRecordingTime,
    fiReleaseTime,
    fiTaggingTime,
    fiInvolvedPeople2,
    fiEncodedBy,
    fiLyricist,
    fiFileType,
    fiTime,
    fiContentGroup,
    fiTitle,
    fiSubTitle,
    fiInitialKey,
    fiLanguage,
    fiSongLen,
    fiMusicianCreditList,
    fiMediaType,
    fiMood,
    fiOrigAlbum,
    fiOrigFileName,
    fiOrigLyricist,
    fiOrigArtist,
    fiOrigYear,
    fiFileOwner,
    fiLeadArtist,
    fiBand,
    fiConductor,
    fiMixArtist,
    fiPartInSet,
    fiProducedNotice,
    fiPublisher,
    fiTrackNum,
    fiRecordingDates,
    fiNetRadioStation,
    fiNetRadioOwner,
    fiSize,
    fiAlbumSortOrder,
    fiPerformerSortOrder,
    fiTitleSortOrder,
    fiISRC,
    fiEncoderSettings,
    fiSetSubTitle,
    fiUserText,
    fiYear,
    fiUniqueFileID,
    fiTermsOfUse,
    fiUnsyncedLyrics,
    fiWWWCommercialInfo,
    fiWWWCopyright,
    fiWWWAudioFile,
    fiWWWArtist,
    fiWWWAudioSource,
    fiWWWRadioPage,
    fiWWWPayment,
    fiWWWPublisher,
    fiWWWUser,
    fiMetaCrypto,
    fiMetaCompression
};
inline constexpr int kID3FrameIDCount = 97;

// Text to frame identity: empty, three or four zero bytes give fiPaddingFrame; a 3- or 4-character
// text of "A".."Z" and "0".."9" gives its identity or fiUnknownFrame; anything else fiErrorFrame.
Id3v2FrameID StringToFrameID(const QByteArray &S);
Id3v2FrameID ID3ShortTextToFrameID(const QByteArray &S);
Id3v2FrameID ID3LongTextToFrameID(const QByteArray &S);

// The identity's text for ASize 3 (version 2.2) or 4 (2.3 and 2.4); zero bytes where the
// identity has no text in that version. Other sizes raise "Frame ID size can only be 3 or 4".
QByteArray FrameIDToString(Id3v2FrameID AFrameID, int ASize);

// Languages: row of the list or -1.
int ISO_639_2CodeToIndex(const QString &ACode);
int ISO_639_2NameToIndex(const QString &AName);
QString ISO_639_2CodeAt(int row);
// Exactly three characters whose lower-case form is in the list.
bool IsValidLanguageCode(const QString &ACode);
