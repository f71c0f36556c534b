#pragma once

#include <QByteArray>
#include <QString>

// The 128-byte ID3v1 tag at the end of a file: "TAG", title 30, artist 30, album 30, year 4,
// comment 30 (28 + zero + track in version 1.1), genre byte. Text is Latin-1; what Latin-1 cannot
// hold is written as "?". Genre names come from the genre table (numbers 0 to 147); a genre byte
// outside the table (148 to 254, written by taggers that know a longer list) reads as no genre and is
// kept by a write that leaves the genre empty.
struct Id3v1Tag {
    QString Title, Artist, Album, Year, Comment, Track, Genre;
    bool v11 = false;        // a track number was stored
    quint8 genreByte = 0xFF; // the genre byte as read; 255 (none) for a new tag
};

inline constexpr int kId3v1Size = 128;

// True when the tag can store the genre: none (the empty text) or a name of the genre table. A write
// of the tag keeps the genre the tag has for any other name ("Silence"), so that such a genre never
// stands in the way of the other fields.
bool Id3v1StoresGenre(const QString &genre);

// True when the tag can store the track: none (the empty text) or a number from 0 (none) to 255,
// alone or before a "/" ("3/12").
bool Id3v1StoresTrack(const QString &track);

// Parses 128 bytes; false when they do not start with "TAG".
bool ParseId3v1(const QByteArray &bytes, Id3v1Tag &tag);
// Renders a tag: version 1.1 when the track is a number from 1 to 255, else 1.0 with a 30-byte
// comment. The year is written as text (its first four characters). An empty genre keeps a genre
// byte read outside the table and is stored as 255 otherwise; an unknown genre name is stored as 255.
QByteArray RenderId3v1(const Id3v1Tag &tag);
