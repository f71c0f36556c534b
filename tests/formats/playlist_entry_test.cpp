#include "formats/playlist_entry.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct EntryCase {
    const char *entry;
    const char *expected;
};

TEST(PlaylistEntries, ResolvesEntriesAgainstThePlaylistFolder)
{
    // Whether a file is there or not makes no difference: a relative entry lies in the playlist's
    // folder (playlists copied without their files, a disk not mounted).
    const QString folder = QStringLiteral("/Lists/Rock");
    const EntryCase cases[] = {
        {"../../Music/a.mp3", "/Music/a.mp3"},
        {"..\\..\\Music\\a.mp3", "/Music/a.mp3"},
        {"Music/a.mp3", "/Lists/Rock/Music/a.mp3"}, // a sub-folder of the playlist's folder
        {"Music\\a.mp3", "/Lists/Rock/Music/a.mp3"},
        {"\\Music\\a.mp3", "/Music/a.mp3"},
        {"/Music/a.mp3", "/Music/a.mp3"},
        {"../b.mp3", "/Lists/b.mp3"},
        {"../../../../c.mp3", "/c.mp3"}, // never above the root
        {"song.mp3", "/Lists/Rock/song.mp3"},
        {"./song.mp3", "/Lists/Rock/song.mp3"},
        {"./../song.mp3", "/Lists/song.mp3"},
        {"sub\\in.mp3", "/Lists/Rock/sub/in.mp3"},
        {"C:\\Music\\a.mp3", "C:/Music/a.mp3"}, // a drive letter stays text
        {"d:song.mp3", "d:song.mp3"},
    };
    for (const EntryCase &c : cases) {
        SCOPED_TRACE(c.entry);
        const QString entry = QString::fromUtf8(c.entry);
        EXPECT_EQ(ResolvePlaylistEntry(entry, folder), QString::fromUtf8(c.expected));
        EXPECT_EQ(ResolvePlaylistEntry(entry, folder + QLatin1Char('/')), QString::fromUtf8(c.expected));
        // The same path as a view: of the entry itself where it is the path as it stands.
        QString owned = QStringLiteral("left over");
        const QStringView path = ResolvePlaylistEntry(entry, folder, owned);
        EXPECT_EQ(path, QString::fromUtf8(c.expected));
        EXPECT_EQ(path.data() == entry.constData(), entry == QString::fromUtf8(c.expected));
    }
    // A playlist in the root folder, and one named by a relative path.
    EXPECT_EQ(ResolvePlaylistEntry(QStringLiteral("a.mp3"), PlaylistEntryFolder(QStringLiteral("/x.m3u"))),
              QStringLiteral("/a.mp3"));
    EXPECT_EQ(PlaylistEntryFolder(QStringLiteral("lists/x.m3u")), QDir::currentPath() + QStringLiteral("/lists"));
}

TEST(PlaylistEntries, KindByExtensionIgnoringCase)
{
    EXPECT_EQ(PlaylistKindOf(QStringLiteral("/a/b.M3U")), PlaylistKind::M3u);
    EXPECT_EQ(PlaylistKindOf(QStringLiteral("/a/b.pls")), PlaylistKind::Pls);
    EXPECT_EQ(PlaylistKindOf(QStringLiteral("/a/b.Wpl")), PlaylistKind::Wpl);
    EXPECT_EQ(PlaylistKindOf(QStringLiteral("/a.m3u/b")), PlaylistKind::Other);
    EXPECT_EQ(PlaylistKindOf(QStringLiteral("/a/b.m3u8")), PlaylistKind::Other);
}

} // namespace
