// MP4 files whose last top-level atom claims more bytes than the file holds (a "free" atom after
// "moov", a download cut in its last atom), through the saves a user makes (the tag editor's save of
// one cell, File Name to Tag's title): the saves read every field of the whole "moov" before that
// atom, so a free-form atom the library drops is refused naming it by its whole name, the file left
// as it was, and one it keeps is kept, with every other field and the cut atom's bytes.

#include "mp4_item_bytes.h"
#include "mp4_save_checks.h"

#include <gtest/gtest.h>

using namespace mp4t;

namespace {

// The track item of tagged.m4a as it stands there.
const QByteArray kTrack = atom("trkn", data(0, 0, pair(6, 9)));

// tagged.m4a with more items after its track.
QByteArray taggedWith(const QByteArray &items)
{
    return taggedWithItems("trkn", kTrack + items);
}

// A free-form atom: mean, name and one data atom.
QByteArray freeForm(const QByteArray &name, quint32 type, const QByteArray &payload)
{
    const QByteArray zero(4, '\0');
    return atom("----", atom("mean", zero + "com.apple.iTunes") + atom("name", zero + name) + data(0, type, payload));
}

// The free-form atom whose name holds colons, as CDDB-aware rippers store it.
const QByteArray kUfidName = "UFIDhttp://www.cddb.com/id3/taginfo1.html";
const char *const kUfidField = "----:com.apple.iTunes:UFIDhttp://www.cddb.com/id3/taginfo1.html";

const QByteArray kGenre = "\xA9"
                          "gen";

// A last atom that claims more bytes than follow it.
QByteArray cutAtom(const QByteArray &name, int claimed, int held)
{
    return be32(quint32(claimed)) + name + QByteArray(held, 'x');
}

const Save kSaves[] = {
    kLyricsSave,
    kTitleSave,
    EditorCellSave("title emptied", EditCol::Title, QString(), "\xC2\xA9NAM"),
    EditorCellSave("year emptied", EditCol::Year, QString(),
                   "\xC2\xA9"
                   "DAY"),
    EditorCellSave("comment emptied", EditCol::Comment, QString(),
                   "\xC2\xA9"
                   "CMT"),
    kFileNameTitleSave,
};

} // namespace

TEST(Mp4CutLastAtom, AFreeFormAtomTheLibraryDropsIsRefusedNamingIt)
{
    const QByteArray ufid = freeForm(kUfidName, 0, QByteArray("\x01\x02\x03", 3));
    ExpectSavesRefusedNaming(
        {
            {"whole file", taggedWith(ufid)},
            {"a free atom after moov claiming more than remains", taggedWith(ufid) + cutAtom("free", 4096, 20)},
            {"cut inside its last atom", taggedWith(ufid) + cutAtom("mdat", 100000, 300)},
            // Without a genre, a save that empties a field asks no value at all of the new file.
            {"no genre, a free atom after moov", taggedWithItems(kGenre, ufid) + cutAtom("free", 4096, 20)},
        },
        kSaves, QString::fromLatin1(kUfidField));
}

TEST(Mp4CutLastAtom, FieldsBeforeACutLastAtomAreKept)
{
    const QByteArray tail = cutAtom("free", 4096, 20);
    ExpectSavesKeepOtherFields(
        {{"a free atom after moov claiming more than remains",
          taggedWith(freeForm("iTunNORM", 1, " 00000A4C 00000B1F") + atom("disk", data(0, 0, pair(1, 2)))) + tail}},
        kSaves, tail);
}
