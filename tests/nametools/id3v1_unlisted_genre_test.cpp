// An ID3v1 genre byte outside the genre list (148 to 254, written by taggers that know a longer
// list) reads as no genre. Every write of the ID3v1 tag that was not asked to change the genre
// keeps that byte: the tag editor's saves, adding a picture, the file-name-to-tag apply and the
// writes of the tag record. Only a genre of the list put into the cell replaces it. Checked at byte
// level and with an independent reader (python3-mutagen).

#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "write_path_steps.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace id3t;

namespace {

const QString kNewTitle = QStringLiteral("New Title");

// A short MP3 stream ending with an ID3v1 tag of the genre byte given, after an ID3v2.3 tag when
// asked.
QByteArray mp3(quint8 genre, bool withId3v2)
{
    const QByteArray v2 = withId3v2 ? tag(3,
                                          frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist"))
                                              + frame23("TCON", iso("Old Genre")),
                                          64)
                                    : QByteArray();
    return v2 + testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/plain.mp3")))
           + v11Tag("V1 Title", "V1 Artist", "V1 Album", "1999", "v1 comment", 7, genre);
}

quint8 genreByte(const QByteArray &file)
{
    return quint8(file.at(file.size() - 1));
}

struct WritePath {
    const char *name;
    std::function<TagWriteResult(const QString &)> write;
    QStringList mayChange; // dump keys, by their beginning
};

// The tag record of the file read, its title changed and written back in the tag mode given.
TagWriteResult writeRecordTitle(const QString &path, int tagMode)
{
    ClearTagRecord();
    ReadTagsByExtension(path);
    CurrentTags.Title = kNewTitle;
    return WriteTagsByExtension(path, tagMode, 0);
}

const QList<WritePath> &writePaths()
{
    static const QList<WritePath> list = {
        {"editor-title", [](const QString &path) { return SaveEditorTitle(path, kNewTitle); }, {"v1:title", "v2:TIT2"}},
        {"editor-title-id3v1-only",
         [](const QString &path) {
             EditorRow e;
             e.load(path);
             e.a.setCell(V1Col::Title, 1, kNewTitle);
             return SaveEditorRow(TagLayerWriters(), e.a, e.b, 1, {true, false, false});
         },
         {"v1:title"}},
        {"picture-add",
         [](const QString &path) { return FailuresResult(AddEditorPicture(path).failures); },
         {"v2:APIC", "v2:TIT2", "v2:TPE1", "v2:TALB", "v2:TYER", "v2:TDRC", "v2:TRCK", "v2:COMM"}},
        {"file-name-to-tag",
         [](const QString &path) {
             return ApplyFileNameTitle(path, kNewTitle, {true, true, false});
         },
         {"v1:title", "v2:TIT2"}},
        // The record holds the ID3v2 fields where the file has that tag, and writes them all; its
        // genre there ("Old Genre") is none of the list.
        {"record-id3v1", [](const QString &path) { return writeRecordTitle(path, 1); }, {"v1:"}},
        {"record-both", [](const QString &path) { return writeRecordTitle(path, 3); }, {"v1:", "v2:"}},
    };
    return list;
}

bool mayChange(const WritePath &w, const QString &key)
{
    for (const QString &k : w.mayChange)
        if (key.startsWith(k))
            return true;
    return false;
}

} // namespace

// Each write path over files whose genre byte lies outside the list, with and without an ID3v2 tag:
// the write succeeds, the byte stays, and every other field it does not name is as it was.
TEST(Id3v1UnlistedGenre, EveryWriteKeepsTheGenreByte)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    struct Done {
        std::string trace;
        QString before, after;
        const WritePath *write;
        bool withId3v2;
    };
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QList<Done> done;
    for (const quint8 genre : {quint8(150), quint8(200), quint8(254)})
        for (const bool withId3v2 : {false, true})
            for (const WritePath &w : writePaths()) {
                const std::string trace = std::string(w.name) + " byte " + std::to_string(genre)
                                          + (withId3v2 ? " with ID3v2" : " ID3v1 only");
                SCOPED_TRACE(trace);
                dirs.push_back(std::make_unique<QTemporaryDir>());
                const QString path = dirs.back()->filePath(QStringLiteral("song.mp3"));
                const QString copy = dirs.back()->filePath(QStringLiteral("original.mp3"));
                const QByteArray original = mp3(genre, withId3v2);
                ASSERT_TRUE(testsupport::writeAll(path, original));
                ASSERT_TRUE(testsupport::writeAll(copy, original));
                const TagWriteResult r = w.write(path);
                ASSERT_TRUE(r.ok) << r.error.toStdString();
                const QByteArray now = testsupport::readAll(path);
                ASSERT_TRUE(now.right(128).startsWith("TAG"));
                EXPECT_EQ(genreByte(now), genre);
                done.append({trace, copy, path, &w, withId3v2});
            }
    QStringList paths;
    for (const Done &d : done)
        paths << d.before << d.after;
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (const Done &d : done) {
        SCOPED_TRACE(d.trace);
        const QMap<QString, QStringList> before = dumps.value(d.before), now = dumps.value(d.after);
        ASSERT_FALSE(before.value(QStringLiteral("v1:genre")).isEmpty());
        EXPECT_EQ(now.value(QStringLiteral("v1:genre")), before.value(QStringLiteral("v1:genre")));
        QStringList keys = before.keys() + now.keys();
        keys.removeDuplicates();
        for (const QString &key : keys) {
            if (!mayChange(*d.write, key) && key != QLatin1String("v1:genre")) {
                EXPECT_EQ(before.value(key), now.value(key)) << "field " << key.toStdString();
            }
        }
        if (QLatin1String(d.write->name) != QLatin1String("picture-add")) {
            EXPECT_EQ(now.value(QStringLiteral("v1:title")), QStringList {kNewTitle});
        }
    }
}

// The genre cell of the editor's ID3v1 row: a genre of the list put there is written (over a byte
// outside the list too); an empty cell that was empty when read keeps the byte; a genre of the list
// emptied is removed (255), and a cell left as read keeps a byte of the list.
TEST(Id3v1UnlistedGenre, OnlyAGenrePutIntoTheCellChangesTheByte)
{
    const struct {
        quint8 stored;
        const char *shown; // the cell as the editor reads it
        const char *typed; // nullptr: the cell is left as read
        quint8 written;
    } cases[] = {
        {150, "", "Rock", 17},      {254, "", "Synthpop", 147}, {200, "", "", 200},        {200, "", nullptr, 200},
        {17, "Rock", "", 255},      {17, "Rock", "Jazz", 8},    {17, "Rock", nullptr, 17}, {0, "Blues", nullptr, 0},
        {147, "Synthpop", "", 255}, {255, "", nullptr, 255},    {255, "", "Jazz", 8},
    };
    QTemporaryDir dir;
    for (const bool withId3v2 : {false, true})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.stored) + " -> " + (c.typed ? c.typed : "(as read)")
                         + (withId3v2 ? " with ID3v2" : " ID3v1 only"));
            const QString path = dir.filePath(QStringLiteral("song.mp3"));
            ASSERT_TRUE(testsupport::writeAll(path, mp3(c.stored, withId3v2)));
            EditorRow e;
            e.load(path);
            EXPECT_EQ(e.a.cell(V1Col::Genre, 1), QLatin1String(c.shown));
            if (c.typed)
                e.a.setCell(V1Col::Genre, 1, QLatin1String(c.typed));
            e.a.setCell(V1Col::Title, 1, kNewTitle);
            const TagWriteResult r = e.save();
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            const QByteArray now = testsupport::readAll(path);
            EXPECT_EQ(genreByte(now), c.written);
            EXPECT_EQ(now.right(128).mid(3, 9), QByteArray("New Title"));
        }
}
