#pragma once

// The ID3 tag writer of .mp3 (and .wav, .tta, .mpc, .wv) files.
//
// mode -1 removes the ID3v1 and the ID3v2 tag; 1 writes the ID3v1 tag; 2 writes the ID3v2 tag and
// its lyrics frame; any other mode changes nothing. exclusive 1 removes the other ID3 version while
// one is written. Each call replaces the file once, whatever it writes and removes.
//
// Only the fields named in the field set are written; every other field keeps the file's value.
// BPM is written only when named; the pictures are deleted only when Pictures is named and empty
// (the tag editor's way to remove them). PictureComments gives the picture of each place the
// description on its line (places without a line keep theirs). A write-protected file the user owns is written and gets
// its exact mode back; the result says whether the file was written and why not.

#include "tags/tag_records.h"
#include "tags/tag_write_result.h"

#include <QString>

#include <initializer_list>

enum class Mp3Field {
    Artist,
    Title,
    Album,
    Year,
    Track,
    Genre,
    Comment,
    Composer,
    OrigArtist,
    Copyright,
    URL,
    EncodedBy,
    BPM,
    Lyrics,
    Pictures,
    PictureComments, // the pictures' descriptions, one line of PictureComments per picture
};

class Mp3Fields {
public:
    Mp3Fields() = default;
    Mp3Fields(std::initializer_list<Mp3Field> fields)
    {
        for (Mp3Field f : fields)
            add(f);
    }
    // Artist to EncodedBy and Lyrics: what a record filled from a file or a form always carries.
    static Mp3Fields Standard();
    // Every field, BPM and the picture list included.
    static Mp3Fields All();

    bool has(Mp3Field f) const { return m_bits & (1u << int(f)); }
    bool isEmpty() const { return m_bits == 0; }
    void add(Mp3Field f) { m_bits |= 1u << int(f); }
    void remove(Mp3Field f) { m_bits &= ~(1u << int(f)); }

private:
    quint32 m_bits = 0;
};

TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive, const StructTags &values, Mp3Fields fields);

// Writes the ID3v2 tag (with its lyrics frame) from v2Values and the ID3v1 tag from v1Values in one
// replacement of the file: an interruption leaves both tags as they were or both written.
TagWriteResult WriteTagsMp3Both(const QString &path, const StructTags &v2Values, Mp3Fields v2Fields,
                                const StructTags &v1Values, Mp3Fields v1Fields);

// The values of CurrentTags, with the standard fields (no BPM, pictures left alone).
TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive);
