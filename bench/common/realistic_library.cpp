/*
 * Builds a reproducible tree of tagged audio files and remembers it in a list file, so that later
 * runs can skip the work. MakeRealisticLibrary first asks readList for the earlier result and
 * rebuilds everything unless that list is complete. In a rebuild the album and track numbers
 * decide names, format and year, while one random generator, shared by all files, decides
 * pictures, lyrics and ID3v1 tags. makeFile puts the audio in place first and then lets TagLib tag
 * it. RealisticLibraryAlbums relies on the path order that MakeRealisticLibrary gives its result.
 */
#include "common/realistic_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// The product, 10,000, is also what a reused list must count. A change that keeps the product,
// such as 100 by 100, is not noticed by that check and needs a new stamp.
constexpr int kAlbums = 200;
constexpr int kTracks = 50;
// Raised whenever the generated content changes, so an old library is made
// anew.
const char kStamp[] = "realistic library 1\n";

QString fixture(const char *name)
{
    return QStringLiteral(QUAVREL_FIXTURE_DIR "/") + QLatin1String(name);
}

// Goes through UTF-8 with the encoding named, so that Cyrillic, Greek and Japanese text reaches
// TagLib unchanged.
TagLib::String ts(const QString &s)
{
    return TagLib::String(s.toUtf8().toStdString(), TagLib::String::UTF8);
}

enum class Format { Mp3, Flac, Ogg, M4a };

// Out of every 20 albums, 12 are MP3, 3 FLAC, 3 Ogg and 2 M4A. Album 34, for example, gives k = 14
// and so FLAC. All tracks of an album share the format.
Format albumFormat(int album)
{
    const int k = album % 20;
    if (k < 12)
        return Format::Mp3;
    if (k < 15)
        return Format::Flac;
    if (k < 18)
        return Format::Ogg;
    return Format::M4a;
}

QString extensionOf(Format f)
{
    switch (f) {
    case Format::Mp3:
        return QStringLiteral(".mp3");
    case Format::Flac:
        return QStringLiteral(".flac");
    case Format::Ogg:
        return QStringLiteral(".ogg");
    case Format::M4a:
        return QStringLiteral(".m4a");
    }
    return QString();
}

// Names of one album: Latin (with accents now and then) or, one album in five,
// another script.
struct AlbumNames {
    QString artist, album, genre;
};

// The album number is part of both names, which keeps the folders of different albums apart. The
// names also become folder names, so they must not contain a slash.
AlbumNames albumNames(int a)
{
    switch (a % 10) {
    case 3:
        return {QStringLiteral("Кино %1").arg(a), QStringLiteral("Группа крови %1").arg(a), QStringLiteral("Rock")};
    case 7:
        return {QStringLiteral("坂本 %1").arg(a), QStringLiteral("音楽図鑑 %1").arg(a), QStringLiteral("Electronic")};
    case 5:
        // Albums 5, 25, 45 and so on are Greek; 15, 35 and so on leave the switch and get the
        // Latin names below.
        if (a % 20 == 5)
            return {QStringLiteral("Μίκης %1").arg(a), QStringLiteral("Ζορμπάς %1").arg(a), QStringLiteral("Folk")};
        break;
    default:
        break;
    }
    return {QStringLiteral("Artist Nº %1 & Friends").arg(a), QStringLiteral("Album Édition %1").arg(a),
            a % 2 ? QStringLiteral("Jazz") : QStringLiteral("Pop")};
}

// The title is used in the file name as well as in the tag, so it must stay free of slashes. The
// tests on a % 10 match the Cyrillic and Japanese cases of albumNames; the Greek albums get the
// Latin title.
QString trackTitle(int a, int t)
{
    if (a % 10 == 3)
        return QStringLiteral("Песня номер %1").arg(t + 1);
    if (a % 10 == 7)
        return QStringLiteral("曲 %1 の歌").arg(t + 1);
    return QStringLiteral("Track Title Number %1 (Remastered)").arg(t + 1);
}

QString lyricsText(int lines)
{
    QStringList l;
    for (int i = 0; i < lines; ++i)
        l << QStringLiteral("Line %1 of the song, sung slowly and with feeling").arg(i + 1);
    return l.join(QLatin1Char('\n'));
}

// Draws one random number per byte, so the size of a picture also shifts the generator for all
// files made after it. size must have room for the 10 bytes of the head and the 2 of the end.
QByteArray pictureBytes(std::mt19937 &rng, int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(rng());
    // A JPEG start and end around random bytes.
    const char head[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF";
    // The head contains a zero byte, so its length comes from sizeof, less the terminating zero,
    // and not from a string function.
    std::copy(head, head + sizeof head - 1, b.begin());
    b[size - 2] = char(0xFF);
    b[size - 1] = char(0xD9);
    return b;
}

// The MP3 fixture's frames repeated to about 60 KB of audio.
QByteArray mp3Audio()
{
    QFile f(fixture("plain.mp3"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray all = f.readAll();
    QByteArray out = all;
    // Only the bytes from offset 72 on are repeated; the start of the fixture appears once, at the
    // front. Whole copies are added, so the result can run past 60,000 bytes by less than one
    // copy.
    const QByteArray frames = all.mid(72);
    while (out.size() < 60000)
        out += frames;
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets only what TagLib's general tag interface offers, which lets MP3 and M4A share it. The track
// number is left to the callers, as the two store it differently.
void setCommon(TagLib::Tag *tag, const AlbumNames &n, const QString &title, const QString &comment, int year)
{
    tag->setArtist(ts(n.artist));
    tag->setTitle(ts(title));
    tag->setAlbum(ts(n.album));
    tag->setGenre(ts(n.genre));
    tag->setComment(ts(comment));
    tag->setYear(unsigned(year));
}

// Writes and tags one file and reports its kind through kind. The path must not exist yet for the
// copied formats, because QFile::copy does not overwrite. The number of draws from rng depends on
// the format and on earlier draws, so adding, removing or reordering one changes the files that
// follow.
bool makeFile(const QString &path, Format format, const QByteArray &audio, int a, int t, std::mt19937 &rng,
              LibraryKind &kind)
{
    const AlbumNames n = albumNames(a);
    const QString title = trackTitle(a, t);
    const QString track = QStringLiteral("%1/%2").arg(t + 1).arg(kTracks);
    // Years run from 1960 to 2019 and then start over: album 61 gets 1961.
    const int year = 1960 + a % 60;
    const QString comment = QStringLiteral("Ripped from the CD, track %1").arg(t + 1);
    const QByteArray name = QFile::encodeName(path);
    std::uniform_int_distribution<int> pct(0, 99);
    switch (format) {
    case Format::Mp3: {
        if (!writeFile(path, audio))
            return false;
        const bool pictures = pct(rng) < 33;
        const bool lyrics = pct(rng) < 10;
        const bool v1 = pct(rng) < 30;
        // The kind tells only of pictures and lyrics; an ID3v1 tag or a second picture does not
        // change it.
        kind = pictures ? (lyrics ? LibraryKind::Mp3Both : LibraryKind::Mp3Pictures)
                        : (lyrics ? LibraryKind::Mp3Lyrics : LibraryKind::PlainMp3);
        // The false skips reading the audio properties, which tagging does not need.
        TagLib::MPEG::File f(name.constData(), false);
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
        setCommon(tag, n, title, comment, year);
        // Written as a frame because the text, such as "3/50", holds the total too, which setTrack
        // cannot take. UTF-16 is an encoding both ID3v2.3 and 2.4 know. The tag owns each frame
        // once it is added, so nothing here deletes them.
        auto *trck = new TagLib::ID3v2::TextIdentificationFrame("TRCK", TagLib::String::UTF16);
        trck->setText(ts(track));
        tag->addFrame(trck);
        auto *tcom = new TagLib::ID3v2::TextIdentificationFrame("TCOM", TagLib::String::UTF16);
        tcom->setText(ts(n.artist));
        tag->addFrame(tcom);
        if (pictures) {
            const int count = pct(rng) < 25 ? 2 : 1;
            for (int p = 0; p < count; ++p) {
                std::uniform_int_distribution<int> size(30 * 1024, 200 * 1024);
                auto *apic = new TagLib::ID3v2::AttachedPictureFrame;
                apic->setMimeType("image/jpeg");
                apic->setType(p == 0 ? TagLib::ID3v2::AttachedPictureFrame::FrontCover
                                     : TagLib::ID3v2::AttachedPictureFrame::BackCover);
                apic->setDescription(p == 0 ? "front" : "back");
                const QByteArray data = pictureBytes(rng, size(rng));
                apic->setPicture(TagLib::ByteVector(data.constData(), unsigned(data.size())));
                tag->addFrame(apic);
            }
        }
        if (lyrics) {
            auto *uslt = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF16);
            uslt->setLanguage("eng");
            // From 20 to 39 lines: t = 25 gives 25, t = 40 gives 20 again.
            uslt->setText(ts(lyricsText(20 + t % 20)));
            tag->addFrame(uslt);
        }
        if (v1) {
            TagLib::ID3v1::Tag *t1 = f.ID3v1Tag(true);
            t1->setArtist(ts(n.artist));
            t1->setTitle(ts(title));
            t1->setAlbum(ts(n.album));
            t1->setYear(unsigned(year));
            t1->setTrack(t + 1);
        }
        // Odd albums get ID3v2.3, even ones 2.4.
        const auto version = a % 2 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
        return f.save(TagLib::MPEG::File::ID3v2 | (v1 ? TagLib::MPEG::File::ID3v1 : 0), TagLib::File::StripOthers,
                      version);
    }
    case Format::Flac:
    case Format::Ogg: {
        if (!QFile::copy(fixture(format == Format::Flac ? "tagged.flac" : "plain.ogg"), path))
            return false;
        kind = format == Format::Flac ? LibraryKind::Flac : LibraryKind::Ogg;
        // The file object owns the comment x points to, so it has to outlive the last use of x.
        std::unique_ptr<TagLib::File> file;
        TagLib::Ogg::XiphComment *x = nullptr;
        if (format == Format::Flac) {
            auto *ff = new TagLib::FLAC::File(name.constData());
            file.reset(ff);
            x = ff->xiphComment(true);
        } else {
            auto *of = new TagLib::Ogg::Vorbis::File(name.constData());
            file.reset(of);
            x = of->tag();
        }
        if (!x)
            return false;
        // addField replaces the values already under a name by default, so fields that came with
        // the fixture are not doubled.
        x->addField("ARTIST", ts(n.artist));
        x->addField("TITLE", ts(title));
        x->addField("ALBUM", ts(n.album));
        x->addField("DATE", ts(QString::number(year)));
        x->addField("TRACKNUMBER", ts(QString::number(t + 1)));
        x->addField("GENRE", ts(n.genre));
        x->addField("COMMENT", ts(comment));
        x->addField("COMPOSER", ts(n.artist));
        // Lyrics in these formats leave the kind as it is.
        if (pct(rng) < 10)
            x->addField("LYRICS", ts(lyricsText(20)));
        return file->save();
    }
    case Format::M4a: {
        if (!QFile::copy(fixture("tagged.m4a"), path))
            return false;
        kind = LibraryKind::M4a;
        TagLib::MP4::File f(name.constData());
        TagLib::Tag *tag = f.tag();
        if (!tag)
            return false;
        setCommon(tag, n, title, comment, year);
        tag->setTrack(t + 1);
        return f.save();
    }
    }
    return false;
}

QString listPath(const QString &folder)
{
    return folder + QStringLiteral("/library.txt");
}

// The list a finished run wrote: the stamp, then "kind<TAB>path" lines.
std::vector<LibraryFile> readList(const QString &folder)
{
    QFile f(listPath(folder));
    // readLine keeps the line end, which is why the stamp ends in one too.
    if (!f.open(QIODevice::ReadOnly) || f.readLine() != kStamp)
        return {};
    std::vector<LibraryFile> files;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).chopped(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QString path = line.mid(tab + 1);
        // One malformed line or one missing file discards the whole list, and the caller then
        // makes the library anew.
        if (tab < 1 || !QFileInfo(path).isFile())
            return {};
        // The kind is stored as its enum number, so reordering LibraryKind gives old lists another
        // meaning unless the stamp is raised.
        files.push_back({path, LibraryKind(line.left(tab).toInt())});
    }
    return files;
}

} // namespace

const char *LibraryKindName(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::PlainMp3:
        return "MP3";
    case LibraryKind::Mp3Pictures:
        return "MP3 + pictures";
    case LibraryKind::Mp3Lyrics:
        return "MP3 + lyrics";
    case LibraryKind::Mp3Both:
        return "MP3 + lyrics + pictures";
    case LibraryKind::Flac:
        return "FLAC";
    case LibraryKind::Ogg:
        return "Ogg Vorbis";
    case LibraryKind::M4a:
        return "M4A";
    case LibraryKind::Count:
        break;
    }
    return "?";
}

std::vector<LibraryFile> MakeRealisticLibrary(const QString &folder)
{
    std::vector<LibraryFile> files = readList(folder);
    if (files.size() == size_t(kAlbums * kTracks))
        return files;
    files.clear();
    // Clears what an older or interrupted run left, since the copies in makeFile fail on a file
    // that exists.
    QDir(folder + QStringLiteral("/music")).removeRecursively();
    // A fixed seed makes each rebuild draw the same sequence.
    std::mt19937 rng(14);
    const QByteArray audio = mp3Audio();
    for (int a = 0; a < kAlbums; ++a) {
        const AlbumNames n = albumNames(a);
        const QString dir = folder + QStringLiteral("/music/%1/%2/").arg(n.artist, n.album);
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
            return {};
        }
        const Format format = albumFormat(a);
        for (int t = 0; t < kTracks; ++t) {
            // The number is padded to two digits, as in "07 Track Title Number 7
            // (Remastered).mp3", so that sorting by path keeps the track order.
            const QString path = dir + QStringLiteral("%1 %2").arg(t + 1, 2, 10, QLatin1Char('0')).arg(trackTitle(a, t))
                                 + extensionOf(format);
            LibraryKind kind = LibraryKind::PlainMp3;
            if (!makeFile(path, format, audio, a, t, rng, kind)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return {};
            }
            files.push_back({path, kind});
        }
    }
    // The order of a scan: folders sorted, then files sorted within each.
    std::sort(files.begin(), files.end(), [](const LibraryFile &x, const LibraryFile &y) { return x.path < y.path; });
    // Written last, when all files exist and are sorted, so a reused list has the same order. If
    // it cannot be opened, the library is still returned and the next run makes it again.
    QFile list(listPath(folder));
    if (list.open(QIODevice::WriteOnly)) {
        list.write(kStamp);
        for (const LibraryFile &f : files)
            list.write(QString::number(int(f.kind)).toUtf8() + '\t' + f.path.toUtf8() + '\n');
    }
    return files;
}

// Compares each folder only with the last one added, so files of one folder must stand together,
// as they do when sorted by path.
QStringList RealisticLibraryAlbums(const std::vector<LibraryFile> &files)
{
    QStringList albums;
    for (const LibraryFile &f : files) {
        const QString dir = f.path.left(f.path.lastIndexOf(QLatin1Char('/')) + 1);
        if (albums.isEmpty() || albums.last() != dir)
            albums << dir;
    }
    return albums;
}

QString RealisticLibraryFolder(int argc, char **argv)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    // Made absolute because the list stores full paths, which must still hold when a later run
    // starts in another directory.
    return QDir(base).absoluteFilePath(QStringLiteral("quavrel-realistic-library"));
}
