// The texts a WMA file can hold. The content description (title, author, copyright, description,
// rating) stores each text with its length in bytes, terminator included, as a 16-bit number: a
// text of 32,766 UTF-16 units (a character outside the basic plane counts two) saves and reads back
// whole; one unit more is refused before anything is written, naming the field as users know it
// and the limit (never a field the user did not touch), the file left byte for byte. Attributes
// (album, lyrics) hold longer texts. Every save a user reaches: the tag editor's Save Tags and File
// Name to Tag's Apply.

#include "nametools/filename_to_tag_jobs.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/asf_header.h"
#include "write_path_steps.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QByteArray taggedWma()
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/tagged.wma")));
}

struct Field {
    const char *name; // as the refusal names it
    int column;       // the tag editor's column; File Name to Tag's field of the same number
    const char *key;  // the key of the mutagen dump
    bool described;   // stored in the content description
};

const Field kFields[] = {
    {"Title", EditCol::Title, "TITLE", true},
    {"Artist", EditCol::Artist, "AUTHOR", true},
    {"Copyright", EditCol::Copyright, "COPYRIGHT", true},
    {"Comment", EditCol::Comment, "DESCRIPTION", true},
    {"Album", EditCol::Album, "WM/ALBUMTITLE", false},
    {"Lyrics", EditCol::Lyrics, "WM/LYRICS", false},
};

struct Save {
    const char *name;
    std::function<TagWriteResult(const QString &, int, const QString &)> run;
    bool lyrics; // the save writes lyrics
};

const Save kSaves[] = {
    {"tag editor",
     [](const QString &path, int column, const QString &text) { return SaveEditorCell(path, column, text); }, true},
    {"file name to tag",
     [](const QString &path, int column, const QString &text) {
         return ApplyFileNameField(path, column, text, {false, true, false});
     },
     false},
};

const QString kPair = QString::fromUtf8("\xF0\x9F\x8E\xB5"); // a character outside the basic plane

// Texts of exactly units UTF-16 units: plain, or characters outside the basic plane (and one plain
// character when units is odd).
QString plain(qsizetype units)
{
    return QString(units, u'x');
}
QString pairs(qsizetype units)
{
    return kPair.repeated(units / 2) + plain(units % 2);
}

QString limitRefusal(const char *field)
{
    return QStringLiteral("%1 holds more than the 32,766 characters a WMA field can take").arg(QLatin1String(field));
}

// The value mutagen shows for a text.
QString shown(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// tagged.wma with its content description holding the five texts as stored (UTF-16LE bytes,
// terminator or not, as given).
QByteArray withDescription(const std::array<QByteArray, 5> &texts)
{
    QByteArray b = taggedWma();
    const QByteArray guid = QByteArray::fromHex("3326B2758E66CF11A6D900AA0062CE6C");
    const quint32 count = qFromLittleEndian<quint32>(b.constData() + 24);
    qint64 at = 30;
    for (quint32 i = 0; i < count && b.mid(at, 16) != guid; ++i)
        at += qint64(qFromLittleEndian<quint64>(b.constData() + at + 16));
    EXPECT_EQ(b.mid(at, 16), guid);
    const qint64 size = qint64(qFromLittleEndian<quint64>(b.constData() + at + 16));
    QByteArray object = guid + QByteArray(8, '\0');
    for (const QByteArray &t : texts)
        testsupport::appendLe16(object, quint16(t.size()));
    for (const QByteArray &t : texts)
        object += t;
    qToLittleEndian<quint64>(quint64(object.size()), object.data() + 16);
    b.replace(at, size, object);
    qToLittleEndian<quint64>(qFromLittleEndian<quint64>(b.constData() + 16) + quint64(object.size() - size),
                             b.data() + 16);
    return b;
}

QByteArray utf16(const QString &text, bool terminated)
{
    QByteArray b(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return terminated ? b + QByteArray(2, '\0') : b;
}

} // namespace

// Each field by each save: the longest text its place holds is stored whole; one unit more is
// refused naming the field and the limit, the file left as it was.
TEST(WmaFieldLimits, TheLongestTextSavesAndOneMoreIsRefusedNamingTheField)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const QByteArray original = taggedWma();
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QStringList saved;
    QList<std::pair<const Field *, QString>> expected;
    for (const Field &f : kFields)
        for (const Save &s : kSaves) {
            if (f.column == EditCol::Lyrics && !s.lyrics)
                continue;
            const qsizetype limit = kAsfDescriptionTextMaxUnits;
            struct Text {
                const char *name;
                QString text;
                bool fits;
            };
            const std::vector<Text> texts =
                f.described ? std::vector<Text> {{"at the limit", plain(limit), true},
                                                 {"pairs at the limit", pairs(limit), true},
                                                 {"one over", plain(limit + 1), false},
                                                 {"pairs one over", pairs(limit + 1), false}}
                            : std::vector<Text> {{"longer than a description holds", pairs(40000), true}};
            for (const Text &t : texts) {
                SCOPED_TRACE(std::string(f.name) + " x " + s.name + " x " + t.name);
                dirs.push_back(std::make_unique<QTemporaryDir>());
                const QString path = dirs.back()->filePath(QStringLiteral("song.wma"));
                ASSERT_TRUE(testsupport::writeAll(path, original));
                const TagWriteResult r = s.run(path, f.column, t.text);
                if (t.fits) {
                    ASSERT_TRUE(r.ok) << r.error.toStdString();
                    saved << path;
                    expected.append({&f, t.text});
                } else {
                    EXPECT_FALSE(r.ok);
                    EXPECT_TRUE(r.error.contains(limitRefusal(f.name))) << r.error.toStdString();
                    EXPECT_EQ(testsupport::readAll(path), original);
                }
            }
        }
    const auto dumps = testsupport::mutagenTagDump(saved);
    for (int i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(std::string(expected[i].first->name) + " in " + saved[i].toStdString());
        EXPECT_TRUE(
            dumps.value(saved[i]).value(QLatin1String(expected[i].first->key)).contains(shown(expected[i].second)));
    }
}

// The content description's rating, which no save names, is written back as the file holds it:
// 32,766 units with their terminator are kept whole by a save of the title; 32,767 units stored
// without terminator (as many bytes) cannot be written back, and the save is refused naming the
// rating and the limit.
TEST(WmaFieldLimits, ARatingTheDescriptionCannotTakeBackRefusesTheSaveNamingIt)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const QString title = QStringLiteral("New");
    const std::array<QByteArray, 5> fits = {
        utf16(QStringLiteral("Old"), true), {}, {}, {}, utf16(plain(kAsfDescriptionTextMaxUnits), true)};
    const std::array<QByteArray, 5> over = {
        utf16(QStringLiteral("Old"), true), {}, {}, {}, utf16(plain(kAsfDescriptionTextMaxUnits + 1), false)};
    ASSERT_EQ(fits[4].size(), over[4].size());
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QStringList saved;
    for (const Save &s : kSaves) {
        SCOPED_TRACE(s.name);
        for (const auto &[texts, ok] : {std::pair {fits, true}, std::pair {over, false}}) {
            dirs.push_back(std::make_unique<QTemporaryDir>());
            const QString path = dirs.back()->filePath(QStringLiteral("song.wma"));
            const QByteArray file = withDescription(texts);
            ASSERT_TRUE(testsupport::writeAll(path, file));
            const TagWriteResult r = s.run(path, EditCol::Title, title);
            EXPECT_EQ(r.ok, ok) << r.error.toStdString();
            if (ok) {
                saved << path;
            } else {
                EXPECT_TRUE(r.error.contains(limitRefusal("Rating"))) << r.error.toStdString();
                EXPECT_EQ(testsupport::readAll(path), file);
            }
        }
    }
    const auto dumps = testsupport::mutagenTagDump(saved);
    for (const QString &path : saved) {
        EXPECT_TRUE(dumps.value(path).value(QStringLiteral("TITLE")).contains(shown(title)));
        EXPECT_EQ(dumps.value(path).value(QStringLiteral("RATING")),
                  QStringList {shown(plain(kAsfDescriptionTextMaxUnits))});
    }
}
