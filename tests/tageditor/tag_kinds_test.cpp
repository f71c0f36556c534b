/*
 * Checks the rules that turn one tag kind into another when the editor's ID3v1 box or second-kind
 * box is switched, along with small helpers for colours, extensions and number grouping. A table
 * of file types written out here is compared with EditorKinds directly, and the two switch tests
 * then use it to work out the expected kind for each pair of kind and extension. A few cases with
 * literal strings pin the texts of the kinds themselves.
 */
#include "tageditor/tag_kinds.h"

#include "tags/tag_records.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QStringList kKinds = {TagKind::ID3v1v2, TagKind::ID3v1, TagKind::ID3v2, TagKind::WMA,    TagKind::APE,
                            TagKind::OGG,     TagKind::FLAC,  TagKind::MP4,   TagKind::NoTags, TagKind::NotFound};
const QStringList kExts = {".mp3", ".tta", ".aac", ".mpc",  ".wv",  ".wav", ".wma", ".ogg",
                           ".spx", ".ape", ".ac3", ".flac", ".fla", ".m4a", ".m4b", ".m4p"};

// What each file type may carry, written out as the editor's table of kinds by extension.
struct TypeRow {
    const char *ext;
    bool mayCarryV1;
    // The kind a file type carries besides ID3v1; an empty string means that it has none, as for
    // .wav.
    const char *second;
};
const TypeRow kTypes[] = {
    {".mp3", true, "ID3v2"}, {".tta", true, "ID3v2"}, {".aac", true, "ID3v2"}, {".mpc", true, "ID3v2"},
    {".wv", true, "ID3v2"},  {".wav", true, ""},      {".wma", false, "WMA"},  {".ogg", false, "OGG"},
    {".spx", false, "OGG"},  {".ape", false, "APE"},  {".ac3", false, "APE"},  {".flac", false, "FLAC"},
    {".fla", false, "FLAC"}, {".m4a", false, "MP4"},  {".m4b", false, "MP4"},  {".m4p", false, "MP4"},
};

const TypeRow &typeOf(const QString &ext)
{
    for (const TypeRow &t : kTypes)
        if (ext == QLatin1String(t.ext))
            return t;
    // An extension outside the table gets neither kind. The entry is static, so the returned
    // reference stays valid.
    static const TypeRow none {"", false, ""};
    return none;
}

} // namespace

TEST(TagKinds, TypesTable)
{
    for (const TypeRow &t : kTypes) {
        SCOPED_TRACE(t.ext);
        EXPECT_EQ(EditorKinds::ExtMayCarryV1(QString::fromLatin1(t.ext)), t.mayCarryV1);
        EXPECT_EQ(EditorKinds::SecondKindForExt(QString::fromLatin1(t.ext)), QString::fromLatin1(t.second));
    }
    // Extensions missing from the table: they have no second kind and no ID3v1.
    EXPECT_TRUE(EditorKinds::SecondKindForExt(".cda").isEmpty());
    EXPECT_FALSE(EditorKinds::ExtMayCarryV1(".vqf"));
}

// Every kind and extension with the ID3v1 box switched off and on.
TEST(TagKinds, SwitchV1EveryKindAndType)
{
    // 10 kinds and 16 extensions make 160 pairs, including ones that do not occur together in real
    // files, such as WMA with .mp3.
    for (const QString &kind : kKinds)
        for (const QString &ext : kExts) {
            SCOPED_TRACE(qPrintable(kind + " " + ext));
            QString off = kind;
            if (kind == TagKind::ID3v1)
                off = TagKind::NoTags;
            else if (kind == TagKind::ID3v1v2)
                off = TagKind::ID3v2;
            EXPECT_EQ(EditorKinds::SwitchV1(kind, ext, false), off);
            // ID3v2 gains ID3v1 whatever the extension is. From "No Tags" the file type decides:
            // .mp3 becomes ID3v1, .ogg stays as it is.
            QString on = kind;
            if (kind == TagKind::ID3v2)
                on = TagKind::ID3v1v2;
            else if (kind == TagKind::NoTags && typeOf(ext).mayCarryV1)
                on = TagKind::ID3v1;
            EXPECT_EQ(EditorKinds::SwitchV1(kind, ext, true), on);
        }
}

// Every kind and extension with the second kind's box switched off and on.
TEST(TagKinds, SwitchSecondEveryKindAndType)
{
    for (const QString &kind : kKinds)
        for (const QString &ext : kExts) {
            SCOPED_TRACE(qPrintable(kind + " " + ext));
            // Switching off leaves ID3v1 where it was present; any other kind, "Not Found"
            // included, ends as "No Tags".
            QString off = TagKind::NoTags;
            if (kind == TagKind::ID3v1v2 || kind == TagKind::ID3v1)
                off = TagKind::ID3v1;
            EXPECT_EQ(EditorKinds::SwitchSecond(kind, ext, false), off);
            // A file with ID3v1 gains ID3v2 except for .wav. From "No Tags" the table gives the
            // kind; the dereference tests the first character, which is the terminator when there
            // is no second kind.
            QString on = kind;
            if (kind == TagKind::ID3v1 && ext != ".wav")
                on = TagKind::ID3v1v2;
            else if (kind == TagKind::NoTags && *typeOf(ext).second)
                on = QString::fromLatin1(typeOf(ext).second);
            EXPECT_EQ(EditorKinds::SwitchSecond(kind, ext, true), on);
        }
}

TEST(TagKinds, NamedCases)
{
    // APE off and on again.
    EXPECT_EQ(EditorKinds::SwitchSecond("APE", ".ape", false), "No Tags");
    EXPECT_EQ(EditorKinds::SwitchSecond("No Tags", ".ape", true), "APE");
    EXPECT_EQ(EditorKinds::SwitchV1("No Tags", ".wma", true), "No Tags");
    EXPECT_EQ(EditorKinds::SwitchV1("No Tags", ".wav", true), "ID3v1");
    EXPECT_EQ(EditorKinds::SwitchSecond("ID3v1", ".wav", true), "ID3v1");
    EXPECT_EQ(EditorKinds::SwitchSecond("No Tags", ".aac", true), "ID3v2");
}

TEST(TagKinds, SwatchesAndExtensions)
{
    EXPECT_STREQ(EditorKinds::SwatchNameFor("ID3v1, ID3v2"), "shTEID3v1v2");
    EXPECT_STREQ(EditorKinds::SwatchNameFor("WMA"), "shTEWma");
    EXPECT_STREQ(EditorKinds::SwatchNameFor("Not Found"), "shTENoTagsNotFound");
    // An unknown kind gives a null pointer, not an empty name, so callers have to check for it.
    EXPECT_EQ(EditorKinds::SwatchNameFor("Other"), nullptr);
    EXPECT_EQ(EditorKinds::ExtensionOf("Song.MP3"), ".mp3");
    EXPECT_EQ(EditorKinds::ExtensionOf("no extension"), "");
    // The dot belongs to a folder name, so it does not start an extension.
    EXPECT_EQ(EditorKinds::ExtensionOf("/a.b/file"), "");
}

TEST(TagKinds, FormatThousands)
{
    // Groups of three are counted from the right, and a full first group gets no leading space:
    // "123456" becomes "123 456".
    const std::pair<const char *, const char *> cases[] = {
        {"", ""}, {"1", "1"}, {"123", "123"}, {"1234", "1 234"}, {"123456", "123 456"}, {"1234567", "1 234 567"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(FormatThousands(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
