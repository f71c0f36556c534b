#pragma once

// The check every tag write passes before its temporary file takes the original's place: the new
// file is read back with our own parsers and compared with the original. It is accepted only when
//   - the fields the write names hold their new values,
//   - every other field (ID3v1 and ID3v2 frames, APE items, Vorbis comments, FLAC blocks, MP4 atoms,
//     WMA attributes, RIFF chunks) is unchanged, and
//   - the audio bytes are identical.
// A tag that cannot be read completely (frames running past its end, a comment block shorter than
// the fields it counts ...) is never written over.

#include "tags/audio_format.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

// One field of a tag: its family and key ("id3v2:TIT2", "id3v2:COMM/description", "xiph:ARTIST",
// "ape:TITLE", "mp4:\xA9nam", "wma:WM/Composer", "id3v1:title", "flac:block6", "riff:LIST"), the
// value that must stay the same when the field is not written, and its text where it has one.
struct TagItem {
    QByteArray key;
    QByteArray value;
    QString text;
};

// What our parsers see of one file.
struct TagSnapshot {
    AudioContent content = AudioContent::Unknown;
    bool complete = true;
    QString incompleteReason;
    QByteArray incompleteFamily; // the key prefix of the tag that could not be read ("id3v2:")
    // Its bytes, which a write about another tag must leave as they are (none where they cannot be
    // told apart from the rest of the file: such a tag is never written over).
    QByteArray incompleteBytes;
    // An ID3v2 tag found after other bytes instead of at the start of the file.
    bool misplacedId3v2 = false;
    QList<TagItem> items;
    // The audio data: byte ranges (offset, length) read in order.
    QList<std::pair<qint64, qint64>> audio;
};

// Parses the bytes of a whole file. For WMA files the attributes are read through the tag library
// from path.
TagSnapshot TakeTagSnapshot(const QByteArray &bytes, const QString &path = QString());
TagSnapshot TakeTagSnapshot(const QString &path);

// The item key of an ID3v2 frame ("id3v2:TIT2"); 2.2 identities take their 2.3 names.
QByteArray Id3v2ItemKey(const QByteArray &frameId);

// Offset of an ID3v2 tag that follows junk bytes at the start of an MPEG file, else -1.
qint64 FindMisplacedId3v2(const QByteArray &head);

// What one write is allowed to change and must store.
class TagWriteExpectation {
public:
    enum class Match {
        Exact,   // the stored text equals the value (blanks at both ends aside)
        Prefix,  // the stored text is a non-empty beginning of the value (fixed-width fields, dates)
        Present, // something is stored (values the format stores in its own form: genre numbers ...)
    };

    // The item with this key (or, for a key ending in ':' or '/', every item whose key starts with
    // it) may change or disappear.
    void allow(const QByteArray &key);
    // After the write, one item with one of the keys holds text (matched as asked); an empty text
    // asks that none of them holds text. Every key is allowed to change.
    void expect(const QList<QByteArray> &keys, const QString &text, Match match = Match::Exact);
    // The field with these keys is written with the text it shows: the write was not asked to change
    // it. Its items may take another form, but after the write they show the text they showed before.
    // Every key is allowed to change.
    void keep(const QList<QByteArray> &keys);
    // The whole tag family with this prefix ("id3v1:") must be gone.
    void expectRemoved(const QByteArray &prefix);
    // After the write, the file holds as many items with this key as before plus delta (fewer when
    // it is negative), or, with expectCount, exactly count of them: the pictures a write adds and
    // deletes. what names them in the refusal ("pictures"). The key is allowed to change.
    void expectCountChange(const QByteArray &key, int delta, const QString &what);
    void expectCount(const QByteArray &key, int count, const QString &what);
    // Adds what another expectation allows and asks (for one write that changes two tags).
    void merge(const TagWriteExpectation &other);

    bool allows(const QByteArray &key) const;
    bool isEmpty() const
    {
        return m_allowed.isEmpty() && m_values.isEmpty() && m_kept.isEmpty() && m_removed.isEmpty()
               && m_counts.isEmpty();
    }

    // The refusal of a write over a tag of the original that cannot be read completely (every writer
    // meets it, whatever it writes), else the empty string.
    QString originalRefusal(const TagSnapshot &before, const TagSnapshot &after) const;
    // The empty string when the new file keeps the promise, else the reason.
    QString verify(const TagSnapshot &before, const TagSnapshot &after, const QByteArray &beforeBytes,
                   const QByteArray &afterBytes) const;
    // The same with the audio compared by audioEqual.
    QString verifyWith(const TagSnapshot &before, const TagSnapshot &after,
                       const std::function<bool()> &audioEqual) const;

private:
    struct Value {
        QList<QByteArray> keys;
        QString text;
        Match match;
    };
    struct Count {
        QByteArray key;
        int count;
        bool relative;
        QString what;
    };
    QList<QByteArray> m_allowed;
    QList<Value> m_values;
    QList<QList<QByteArray>> m_kept;
    QList<QByteArray> m_removed;
    QList<Count> m_counts;
};

// What setting one ID3v2 frame to a text asks of the written file: the comment and the link without
// description, the first lyrics, the date as year or recording time (split into year, day and time
// in a 2.3 tag), the genre and the rating in the forms the format stores them in; other frames
// only may change. Every ID3v2 writer states its frame values through this.
void ExpectId3v2Text(TagWriteExpectation &e, const QByteArray &frame, const QString &value);

// The same for one field of the ID3v1 tag ("title", "artist", "album", "year", "track", "genre",
// "comment"): fixed-width Latin-1 fields keep the beginning of a value; a track number takes the end
// of the comment field and a long comment the track's place; a genre of the list takes the place of
// a genre byte outside the list ("id3v1:genrebyte"), which no genre keeps.
void ExpectId3v1Text(TagWriteExpectation &e, const QByteArray &field, const QString &value);

// Compares the temporary file of a write with the original it is to replace. The empty string when
// it is accepted, else the reason why it is refused; *originalRefused tells a refusal of the original
// itself (TagWriteExpectation::originalRefusal), which no other writer would get past.
QString CheckTagWrite(const QString &original, const QString &temp, const TagWriteExpectation &expectation,
                      bool *originalRefused = nullptr);

// The check is always on in the program; benchmarks turn it off to time writes without it.
void SetTagWriteCheckEnabled(bool enabled);
