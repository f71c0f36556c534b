#include "tags/tag_library.h"

#include "tags/ape_trailer.h"
#include "tags/asf_header.h"
#include "tags/audio_rewrite.h"
#include "tags/field_values.h"
#include "tags/flac_block_walk.h"
#include "tags/genres.h"
#include "tags/id3v1_codec.h"
#include "tags/ogg_comment_packet.h"
#include "tags/taglib_id3v2_rest.h"
#include "tags/raw_stream.h"
#include "tags/riff_id3_chunk.h"
#include "tags/tag_write_check.h"
#include "tags/taglib_open.h"
#include "platform/file_extension.h"
#include "platform/language_text.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/trueaudiofile.h>
#include <taglib/unknownframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>
#include <taglib/infotag.h>

#include <cstring>
#include <mutex>
#include <optional>

using namespace TagLib;

namespace {

QString qs(const String &s)
{
    return QString::fromUtf8(s.toCString(true));
}

String ts(const QString &s)
{
    return String(s.toUtf8().toStdString(), String::UTF8);
}

String latin1Key(const QByteArray &b)
{
    return String(b.toStdString(), String::Latin1);
}

bool fitsLatin1(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 255)
            return false;
    return true;
}

String::Type encodingFor(const QString &s)
{
    return fitsLatin1(s) ? String::Latin1 : String::UTF16;
}

enum class Family { None, Id3v2, Ape, Ogg, Flac, Wma, Mp4 };

Family genericFamily(AudioContent c)
{
    switch (c) {
    case AudioContent::Mpeg:
    case AudioContent::Wav:
    case AudioContent::Tta:
        return Family::Id3v2;
    case AudioContent::Monkey:
    case AudioContent::Musepack:
    case AudioContent::WavPack:
    case AudioContent::Ac3:
        return Family::Ape;
    case AudioContent::OggVorbis:
    case AudioContent::OggSpeex:
    case AudioContent::OggOpus:
    case AudioContent::OggFlac:
        return Family::Ogg;
    case AudioContent::Flac:
        return Family::Flac;
    case AudioContent::Asf:
        return Family::Wma;
    case AudioContent::Mp4:
        return Family::Mp4;
    case AudioContent::AdtsAac:
    case AudioContent::Unknown:
        break;
    }
    return Family::None;
}

const char *id3FrameOf(TagField f)
{
    switch (f) {
    case TagField::Artist:
        return "TPE1";
    case TagField::Title:
        return "TIT2";
    case TagField::Album:
        return "TALB";
    case TagField::Year:
        return "TDRC";
    case TagField::Track:
        return "TRCK";
    case TagField::Genre:
        return "TCON";
    case TagField::Comment:
        return "COMM";
    case TagField::Composer:
        return "TCOM";
    case TagField::Copyright:
        return "TCOP";
    case TagField::Lyrics:
        return "USLT";
    case TagField::Performer:
        return "TOPE";
    case TagField::Contact:
        return "WXXX";
    case TagField::Rating:
        return "POPM";
    }
    return "\0\0\0"; // four zero bytes: no frame
}

QString oggKeyOf(TagField f)
{
    switch (f) {
    case TagField::Artist:
        return QStringLiteral("ARTIST");
    case TagField::Title:
        return QStringLiteral("TITLE");
    case TagField::Album:
        return QStringLiteral("ALBUM");
    case TagField::Year:
        return QStringLiteral("DATE");
    case TagField::Track:
        return QStringLiteral("TRACKNUMBER");
    case TagField::Genre:
        return QStringLiteral("GENRE");
    case TagField::Comment:
        return QStringLiteral("COMMENT");
    case TagField::Composer:
        return QStringLiteral("COMPOSER");
    case TagField::Copyright:
        return QStringLiteral("COPYRIGHT");
    case TagField::Lyrics:
        return QStringLiteral("LYRICS");
    case TagField::Performer:
        return QStringLiteral("PERFORMER");
    case TagField::Contact:
        return QStringLiteral("CONTACT");
    case TagField::Rating:
        return QStringLiteral("RATING");
    }
    return QString();
}

QString apeKeyOf(TagField f)
{
    switch (f) {
    case TagField::Year:
        return QStringLiteral("YEAR");
    case TagField::Track:
        return QStringLiteral("TRACK");
    case TagField::Lyrics:
        return QStringLiteral("LYRICS");
    case TagField::Contact:
        return QStringLiteral("URL");
    default:
        return oggKeyOf(f);
    }
}

QString wmaKeyOf(TagField f)
{
    switch (f) {
    case TagField::Album:
        return QStringLiteral("WM/AlbumTitle");
    case TagField::Year:
        return QStringLiteral("WM/Year");
    case TagField::Track:
        return QStringLiteral("WM/TrackNumber");
    case TagField::Genre:
        return QStringLiteral("WM/Genre");
    case TagField::Composer:
        return QStringLiteral("WM/Composer");
    case TagField::Lyrics:
        return QStringLiteral("WM/Lyrics");
    case TagField::Rating:
        return QStringLiteral("WM/ProviderRating");
    case TagField::Performer:
        return QStringLiteral("WM/ORIGINALARTIST");
    case TagField::Contact:
        return QStringLiteral("WM/URL");
    // Content-description fields, addressed by these reserved names.
    case TagField::Artist:
        return QStringLiteral("\x01"
                              "Author");
    case TagField::Title:
        return QStringLiteral("\x01"
                              "Title");
    case TagField::Comment:
        return QStringLiteral("\x01"
                              "Description");
    case TagField::Copyright:
        return QStringLiteral("\x01"
                              "Copyright");
    }
    return QString();
}

QByteArray mp4AtomOf(TagField f)
{
    switch (f) {
    case TagField::Artist:
        return "\xA9"
               "ART";
    case TagField::Title:
        return "\xA9"
               "nam";
    case TagField::Album:
        return "\xA9"
               "alb";
    case TagField::Year:
        return "\xA9"
               "day";
    case TagField::Track:
        return "trkn";
    case TagField::Genre:
        return "\xA9"
               "gen";
    case TagField::Comment:
        return "\xA9"
               "cmt";
    case TagField::Composer:
        return "\xA9"
               "wrt";
    case TagField::Copyright:
        return "\xA9"
               "cpy";
    case TagField::Lyrics:
        return "\xA9"
               "lyr";
    case TagField::Performer:
        return "\xA9"
               "ope";
    case TagField::Contact:
        return "\xA9"
               "url";
    case TagField::Rating:
        return "rate";
    }
    return QByteArray();
}

QStringList qsList(const StringList &l)
{
    QStringList out;
    for (const String &s : l)
        out.append(qs(s));
    return out;
}

StringList tsList(const QStringList &l)
{
    StringList out;
    for (const QString &s : l)
        out.append(ts(s));
    return out;
}

// ---- ID3v2 frame access ---------------------------------------------------------------------

// The genre names of a TCON frame: genre numbers ("(17)", "17") resolved, the remix and cover
// refinements named, each name once.
QStringList genreNames(const ID3v2::Tag *t)
{
    if (!t)
        return {};
    const ID3v2::FrameList &l = t->frameListMap()["TCON"];
    auto *tf = l.isEmpty() ? nullptr : dynamic_cast<ID3v2::TextIdentificationFrame *>(l.front());
    if (!tf)
        return {};
    QStringList names;
    for (const String &s : tf->fieldList()) {
        QString v = qs(s).trimmed();
        // "(17)" and "17" name genre 17; "(RX)" and "(CR)" are the remix and cover refinements.
        if (v.startsWith(QLatin1Char('(')) && v.endsWith(QLatin1Char(')')))
            v = v.mid(1, v.size() - 2);
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok)
            v = GenreIDToText(n, true);
        else if (v == QLatin1String("RX"))
            v = QStringLiteral("Remix");
        else if (v == QLatin1String("CR"))
            v = QStringLiteral("Cover");
        if (!v.isEmpty() && !names.contains(v))
            names.append(v);
    }
    return names;
}

// The values of a frame (joined, they are its text); id is four characters. Text frames give each
// of their values; "COMM" the comment with an empty description, else the first; "WXXX" likewise
// its URL; "USLT" the first lyrics; "POPM" the first rating as decimal; "TYER" the recording time
// when the tag holds no TYER.
QStringList id3FrameValues(const ID3v2::Tag *t, const char *id)
{
    if (!t)
        return {};
    const auto &map = t->frameListMap();
    const auto is = [id](const char *other) { return std::memcmp(id, other, 4) == 0; };
    if (is("COMM")) {
        const ID3v2::FrameList &l = map["COMM"];
        const ID3v2::CommentsFrame *first = nullptr;
        for (ID3v2::Frame *f : l) {
            auto *c = dynamic_cast<ID3v2::CommentsFrame *>(f);
            if (!c)
                continue;
            if (c->description().isEmpty())
                return {qs(c->text())};
            if (!first)
                first = c;
        }
        return first ? QStringList {qs(first->text())} : QStringList();
    }
    if (is("WXXX")) {
        const ID3v2::FrameList &l = map["WXXX"];
        const ID3v2::UserUrlLinkFrame *first = nullptr;
        for (ID3v2::Frame *f : l) {
            auto *u = dynamic_cast<ID3v2::UserUrlLinkFrame *>(f);
            if (!u)
                continue;
            if (u->description().isEmpty())
                return {qs(u->url())};
            if (!first)
                first = u;
        }
        return first ? QStringList {qs(first->url())} : QStringList();
    }
    if (is("USLT")) {
        for (ID3v2::Frame *f : map["USLT"])
            if (auto *u = dynamic_cast<ID3v2::UnsynchronizedLyricsFrame *>(f))
                return {qs(u->text())};
        return {};
    }
    if (is("POPM")) {
        for (ID3v2::Frame *f : map["POPM"])
            if (auto *p = dynamic_cast<ID3v2::PopularimeterFrame *>(f))
                return {QString::number(p->rating())};
        return {};
    }
    if (is("TYER") && map["TYER"].isEmpty())
        id = "TDRC";
    const ID3v2::FrameList &l = map[ByteVector(id, 4)];
    if (l.isEmpty())
        return {};
    if (auto *tf = dynamic_cast<ID3v2::TextIdentificationFrame *>(l.front()))
        return qsList(tf->fieldList());
    if (auto *uf = dynamic_cast<ID3v2::UrlLinkFrame *>(l.front()))
        return {qs(uf->url())};
    return {qs(l.front()->toString())};
}

// The values the program shows for a frame: those of the frame, but the genre names of a TCON
// frame that names any (as the readers show the genre).
QStringList id3ShownValues(const ID3v2::Tag *t, const char *id)
{
    if (std::memcmp(id, "TCON", 4) == 0) {
        const QStringList names = genreNames(t);
        if (!names.isEmpty())
            return names;
    }
    return id3FrameValues(t, id);
}

// The text of a frame; id is four characters.
QString id3GetFrame(const ID3v2::Tag *t, const char *id)
{
    return JoinFieldValues(id3FrameValues(t, id));
}

// Sets the text of the first frame of a kind (with an empty description only, when asked), adding
// it when missing; an empty value removes that frame. Frames with a description are left alone.
template<class F, class Fill>
void setDescribedFrame(ID3v2::Tag *t, const char *id, bool emptyDescriptionOnly, const QString &value, Fill fill)
{
    F *target = nullptr;
    for (ID3v2::Frame *f : t->frameList(id))
        if (auto *c = dynamic_cast<F *>(f); c && (!emptyDescriptionOnly || c->description().isEmpty())) {
            target = c;
            break;
        }
    if (value.isEmpty()) {
        if (target)
            t->removeFrame(target);
        return;
    }
    const bool created = !target;
    if (created) {
        target = new F(encodingFor(value));
        t->addFrame(target);
    }
    target->setTextEncoding(encodingFor(value));
    fill(target, ts(value), created);
}

// The day and month (TDA, "DDMM") and the time (TIM, "HHMM") of a 2.2 tag are frames the library
// keeps unparsed and cannot write in a 2.3 tag: they join the recording time ("2010-04-03T12:30"),
// which the library writes as TYER, TDAT and TIME, so that raising the tag keeps the full date.
void carryId3v22Date(ID3v2::Tag *t)
{
    if (t->header()->majorVersion() != 2 || t->frameList("TDRC").size() != 1)
        return;
    auto *date = dynamic_cast<ID3v2::TextIdentificationFrame *>(t->frameList("TDRC").front());
    const QString year = date ? qs(date->toString()) : QString();
    if (year.size() != 4)
        return;
    // The four digits of a 2.2 frame the library left unparsed, else empty.
    const auto digits = [t](const char *id) {
        const ID3v2::FrameList l = t->frameList(ByteVector(id, 3));
        const auto *u = l.size() == 1 ? dynamic_cast<const ID3v2::UnknownFrame *>(l.front()) : nullptr;
        if (!u || u->data().size() < 2)
            return QString();
        const ByteVector d = u->data();
        const quint8 enc = quint8(d[0]);
        const QString text = enc <= 3 ? qs(String(d.mid(1), String::Type(enc))).remove(QChar(0)) : QString();
        bool ok = false;
        text.toInt(&ok);
        return text.size() == 4 && ok ? text : QString();
    };
    const QString dayMonth = digits("TDA"), time = digits("TIM");
    const int day = dayMonth.left(2).toInt(), month = dayMonth.mid(2, 2).toInt();
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return;
    const bool withTime = !time.isEmpty() && time.left(2).toInt() < 24 && time.mid(2, 2).toInt() < 60;
    QString full = year + u'-' + dayMonth.mid(2, 2) + u'-' + dayMonth.left(2);
    if (withTime)
        full += u'T' + time.left(2) + u':' + time.mid(2, 2);
    date->setText(ts(full));
    t->removeFrames(ByteVector("TDA", 3));
    if (withTime)
        t->removeFrames(ByteVector("TIM", 3));
}

// Sets the value of a frame. A value equal to the frame's shown text changes nothing; a text
// frame holding several values takes a changed value split into values again (field_values.h).
void id3SetFrame(ID3v2::Tag *t, QByteArray id, const QString &text)
{
    const bool textForm = id == "COMM" || id == "WXXX" || id == "USLT" || id == "POPM" || id.startsWith('T')
                          || id.startsWith('W');
    if (!textForm) {
        // Other frames have no text form: only removal is offered.
        if (text.isEmpty())
            t->removeFrames(ByteVector(id.constData(), 4));
        return;
    }
    const std::optional<QStringList> values = FieldValuesToWrite(id3ShownValues(t, id.constData()), text);
    if (!values)
        return;
    const QString value = values->join(QChar(0));
    if (id == "TYER")
        id = "TDRC";
    const ByteVector bid(id.constData(), 4);
    if (id == "COMM") {
        setDescribedFrame<ID3v2::CommentsFrame>(t, "COMM", true, value,
                                                [](ID3v2::CommentsFrame *f, const String &text, bool created) {
                                                    if (created)
                                                        f->setLanguage("eng");
                                                    f->setText(text);
                                                });
        return;
    }
    if (id == "WXXX") {
        setDescribedFrame<ID3v2::UserUrlLinkFrame>(
            t, "WXXX", true, value, [](ID3v2::UserUrlLinkFrame *f, const String &text, bool) { f->setUrl(text); });
        return;
    }
    if (id == "USLT") {
        setDescribedFrame<ID3v2::UnsynchronizedLyricsFrame>(
            t, "USLT", false, value, [](ID3v2::UnsynchronizedLyricsFrame *f, const String &text, bool created) {
                if (created)
                    f->setLanguage("eng");
                f->setText(text);
            });
        return;
    }
    if (id == "POPM") {
        ID3v2::PopularimeterFrame *target = nullptr;
        for (ID3v2::Frame *f : t->frameList("POPM"))
            if ((target = dynamic_cast<ID3v2::PopularimeterFrame *>(f)))
                break;
        bool ok = false;
        const int v = value.trimmed().toInt(&ok);
        if (!ok || value.trimmed().isEmpty()) {
            if (target)
                t->removeFrame(target);
            return;
        }
        if (!target) {
            target = new ID3v2::PopularimeterFrame();
            t->addFrame(target);
        }
        target->setRating(qBound(0, v, 255));
        return;
    }
    if (id.startsWith('T')) {
        t->removeFrames(bid);
        if (values->isEmpty())
            return;
        auto *f = new ID3v2::TextIdentificationFrame(bid, encodingFor(value));
        f->setText(tsList(*values));
        t->addFrame(f);
        return;
    }
    t->removeFrames(bid);
    if (value.isEmpty())
        return;
    auto *f = new ID3v2::UrlLinkFrame(bid);
    f->setUrl(ts(value));
    t->addFrame(f);
}

QList<ID3v2::AttachedPictureFrame *> pictures(const ID3v2::Tag *t)
{
    QList<ID3v2::AttachedPictureFrame *> out;
    if (!t)
        return out;
    for (ID3v2::Frame *f : t->frameList("APIC"))
        if (auto *p = dynamic_cast<ID3v2::AttachedPictureFrame *>(f))
            out.append(p);
    return out;
}

// ---- WMA attribute access -------------------------------------------------------------------

QString wmaAttributeText(const ASF::Attribute &a)
{
    switch (a.type()) {
    case ASF::Attribute::UnicodeType:
        return qs(a.toString());
    case ASF::Attribute::DWordType:
        return QString::number(a.toUInt());
    case ASF::Attribute::QWordType:
        return QString::number(a.toULongLong());
    case ASF::Attribute::WordType:
        return QString::number(a.toUShort());
    case ASF::Attribute::BoolType:
        return a.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

// The values of every attribute of that name, in the order the file gives them (asf_header.h).
QStringList wmaAttributeValues(const ASF::Tag *t, const QString &name, const QHash<QString, QString> &extended)
{
    QStringList out;
    for (const ASF::Attribute &a : t->attribute(ts(name)))
        out.append(wmaAttributeText(a));
    PutExtendedValueFirst(out, extended, name);
    return out;
}

// The values of a field: an attribute's, or a content-description field's text followed by the
// further values other programs store as attributes of the same name ("Author" once per artist
// after the first). An attribute that repeats the text (some encoders store the field both ways)
// is the same value, shown once.
QStringList wmaValues(const ASF::Tag *t, const QString &key, const QHash<QString, QString> &extended)
{
    if (!t)
        return {};
    if (!key.startsWith(QChar(1)))
        return wmaAttributeValues(t, key, extended);
    const QString k = key.mid(1);
    QStringList out;
    if (k == QLatin1String("Author"))
        out = {qs(t->artist())};
    else if (k == QLatin1String("Title"))
        out = {qs(t->title())};
    else if (k == QLatin1String("Description"))
        out = {qs(t->comment())};
    else if (k == QLatin1String("Copyright"))
        out = {qs(t->copyright())};
    else
        return {};
    QStringList more = wmaAttributeValues(t, k, extended);
    if (!out.front().isEmpty())
        more.removeOne(out.front());
    return out + more;
}

// The library writes the first value of a name into the extended content description and the
// others into the metadata objects: the lists are put in the order the file gives them, so that a
// save keeps each value where it was.
void keepAsfValueOrder(ASF::Tag *t, const QHash<QString, QString> &extended)
{
    QList<std::pair<String, ASF::AttributeList>> reordered;
    for (const auto &[name, list] : t->attributeListMap()) {
        if (list.size() < 2 || !extended.contains(qs(name)))
            continue;
        const QString first = extended.value(qs(name));
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it != list.begin() && it->type() == ASF::Attribute::UnicodeType && qs(it->toString()) == first) {
                ASF::AttributeList l = list;
                auto at = l.begin();
                std::advance(at, std::distance(list.begin(), it));
                const ASF::Attribute a = *at;
                l.erase(at);
                l.prepend(a);
                reordered.append({name, l});
                break;
            }
    }
    for (const auto &[name, list] : reordered) {
        t->removeItem(name);
        for (const ASF::Attribute &a : list)
            t->addAttribute(name, a);
    }
}

// A content-description field holds one text; an attribute name may be stored once per value.
void wmaSet(ASF::Tag *t, const QString &key, const QString &text, const QHash<QString, QString> &extended)
{
    const std::optional<QStringList> values = FieldValuesToWrite(wmaValues(t, key, extended), text);
    if (!values)
        return;
    // The first value of a content-description field is its text, the others attributes of its name.
    QString name = key;
    QStringList rest = *values;
    if (key.startsWith(QChar(1))) {
        name = key.mid(1);
        const String first = ts(rest.isEmpty() ? QString() : rest.takeFirst());
        if (name == QLatin1String("Author"))
            t->setArtist(first);
        else if (name == QLatin1String("Title"))
            t->setTitle(first);
        else if (name == QLatin1String("Description"))
            t->setComment(first);
        else if (name == QLatin1String("Copyright"))
            t->setCopyright(first);
    }
    t->removeItem(ts(name));
    for (const QString &v : rest)
        t->addAttribute(ts(name), ASF::Attribute(ts(v)));
}

// ---- MP4 item access ------------------------------------------------------------------------

// The values of an atom as the program shows them: numbers and pairs as one text, texts each.
QStringList mp4Values(const MP4::Tag *t, const QByteArray &atom)
{
    if (!t)
        return {};
    const String key = latin1Key(atom);
    if (!t->contains(key)) {
        if (atom == "\xA9gen" && t->contains("gnre")) {
            const int g = t->item("gnre").toInt();
            return {GenreIDToText(g - 1, true)};
        }
        return {};
    }
    const MP4::Item item = t->item(key);
    if (atom == "trkn" || atom == "disk") {
        const MP4::Item::IntPair p = item.toIntPair();
        if (p.first == 0 && p.second == 0)
            return {};
        return {p.second > 0 ? QStringLiteral("%1/%2").arg(p.first).arg(p.second) : QString::number(p.first)};
    }
    if (atom == "tmpo" || atom == "gnre" || atom == "rate")
        return {QString::number(item.toInt())};
    if (atom == "cpil")
        return {item.toBool() ? QStringLiteral("1") : QStringLiteral("0")};
    return qsList(item.toStringList());
}

QString mp4Get(const MP4::Tag *t, const QByteArray &atom)
{
    return JoinFieldValues(mp4Values(t, atom));
}

void mp4Set(MP4::Tag *t, const QByteArray &atom, const QString &text)
{
    const std::optional<QStringList> values = FieldValuesToWrite(mp4Values(t, atom), text);
    if (!values)
        return;
    const String key = latin1Key(atom);
    // A genre name replaces a genre number.
    if (atom == "\xA9gen")
        t->removeItem("gnre");
    const QString value = values->join(FieldValueSeparator());
    if (value.trimmed().isEmpty()) {
        t->removeItem(key);
        return;
    }
    if (atom == "trkn" || atom == "disk") {
        const int n = value.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
        const int total = value.section(QLatin1Char('/'), 1, 1).trimmed().toInt();
        t->setItem(key, MP4::Item(n, total));
        return;
    }
    if (atom == "tmpo" || atom == "rate") {
        t->setItem(key, MP4::Item(value.trimmed().toInt()));
        return;
    }
    t->setItem(key, MP4::Item(tsList(*values)));
}

std::once_flag g_init;

} // namespace

QByteArray FourCCText(quint32 id)
{
    QByteArray b(4, '\0');
    b[0] = char(id >> 24);
    b[1] = char(id >> 16);
    b[2] = char(id >> 8);
    b[3] = char(id);
    return b;
}

void TagLibraryInitialise()
{
    std::call_once(g_init, [] {
        // Touch the library's lazily built singletons once, on one thread.
        (void)ID3v2::FrameFactory::instance();
        ByteVector v("x");
        (void)String(v, String::Latin1).upper();
        (void)ID3v2::Tag().isEmpty();
    });
}

// The values of a text item of an APE tag (none for a binary item).
QStringList apeValues(const APE::Tag *t, const QString &key)
{
    if (!t)
        return {};
    const auto &map = t->itemListMap();
    const String k = ts(key.toUpper());
    if (!map.contains(k) || map[k].type() != APE::Item::Text)
        return {};
    return qsList(map[k].values());
}

// The values of a Vorbis comment field; COMMENT falls back on DESCRIPTION.
QStringList xiphValues(const Ogg::XiphComment *x, const QString &key)
{
    if (!x)
        return {};
    const auto &map = x->fieldListMap();
    const String k = ts(key.toUpper());
    if (!map.contains(k)) {
        if (k == "COMMENT" && map.contains("DESCRIPTION"))
            return qsList(map["DESCRIPTION"]);
        return {};
    }
    return qsList(map[k]);
}

// =============================================================================================

struct PendingPicture {
    QByteArray data;
    QString mime;
    QString description;
    int type = 3;
};

// APE tags read and written by our own code: those of file types the tag library reads without
// APE support, and those the library would misread, taking "TAG" 128 bytes before the end of the
// file for an ID3v1 tag although the file ends with an APE tag (a 131-byte tag, whose header holds
// "TAG" there, or a value holding it).
bool ownApeTrailer(const OpenedAudioFile &f)
{
    if (f.content == AudioContent::Tta || f.content == AudioContent::Ac3)
        return true;
    const auto readAt = [&f](qint64 at, qint64 len) { return f.readAt(at, len); };
    return f.size >= kId3v1Size && f.readAt(f.size - kId3v1Size, 3) == "TAG" && ApeFooterAtEnd(f.size, readAt);
}

struct TAudioTagLibrary::Private {
    QString path;
    std::unique_ptr<OpenedAudioFile> of;
    AudioContent content = AudioContent::Unknown;

    mutable bool v1Loaded = false;
    mutable bool v1Present = false;
    mutable Id3v1Tag v1;
    mutable bool trailerLoaded = false;
    mutable ApeTrailer trailer;
    mutable ApeLocation trailerLoc;
    mutable bool rawLoaded = false;
    mutable RawStreamProps raw;
    mutable std::optional<QHash<QString, QString>> asfExtended;

    QList<std::pair<TagField, QString>> genericSets;
    QList<std::pair<TagField, QString>> v1Sets;
    QList<std::pair<QByteArray, QString>> id3Sets;
    QList<std::pair<QByteArray, int>> id3Deletes;
    QList<QByteArray> id3DeleteAll;
    QList<PendingPicture> pictureAdds;
    QList<std::pair<int, QString>> pictureDescriptions; // (place from 1, new description)
    QList<std::pair<QString, QString>> oggSets, wmaSets, apeSets, flacSets;
    QList<std::pair<QByteArray, QString>> mp4Sets;
    bool mp4Clear = false;

    // What our own readers read where the library's reading ended early (looked at once).
    mutable bool id3PastChecked = false;
    mutable std::unique_ptr<ID3v2::Tag> id3Past;
    mutable bool flacWalked = false;
    mutable FlacBlocks flacBlocks;
    mutable std::unique_ptr<Ogg::XiphComment> flacCommentPast;
    mutable bool oggPastRead = false;
    mutable std::unique_ptr<Ogg::XiphComment> oggCommentPast;

    // The file's ID3v2 tag as the library read it, or, when the library stopped short at a frame
    // it could not take, the frames our own reader finds.
    const ID3v2::Tag *id3() const
    {
        const ID3v2::Tag *t = of ? of->id3v2(false) : nullptr;
        if (!t)
            return nullptr;
        if (!id3PastChecked) {
            id3PastChecked = true;
            id3Past = ReadId3v2PastLibrary(*of, *t);
        }
        return id3Past ? id3Past.get() : t;
    }

    // Our own walk of a FLAC file's blocks, for a file the library rejected or found no Vorbis
    // comment in, or whose comment block declares fewer bytes than its comment takes.
    const FlacBlocks &walkedFlacBlocks() const
    {
        if (!flacWalked) {
            flacWalked = true;
            const auto readAt = [this](qint64 at, qint64 len) { return of->readAt(at, len); };
            const bool libraryComment = of && of->flac && of->flac->hasXiphComment();
            const FlacCommentPlace place = libraryComment ? FindFlacCommentBlock(of->size, readAt) : FlacCommentPlace();
            // A comment block shorter than its comment leaves the library with its first fields.
            const bool shortComment = libraryComment
                                      && FlacCommentBlockShort(place, of->size, readAt,
                                                               qint64(of->flac->xiphComment(false)->fieldCount()));
            if (of
                && ((of->flac && !of->flac->hasXiphComment()) || (!of->flac && of->rejected == AudioContent::Flac)
                    || shortComment))
                flacBlocks = WalkFlacBlocks(of->size, readAt);
            if (flacBlocks.ok && !flacBlocks.vorbisComment.isEmpty())
                flacCommentPast = std::make_unique<Ogg::XiphComment>(ByteVector(
                    flacBlocks.vorbisComment.constData(), static_cast<unsigned>(flacBlocks.vorbisComment.size())));
            else if (libraryComment && !shortComment)
                flacCommentPast = commentPastCount(*of, place);
        }
        return flacBlocks;
    }

    // Before a save of such a file, the library's comment takes back the fields past the count, so
    // that the block it writes holds them all (and counts them).
    static void takeBackFieldsPastCount(OpenedAudioFile &f)
    {
        if (!f.flac->hasXiphComment())
            return;
        const FlacCommentPlace place = FindFlacCommentBlock(f.size,
                                                            [&f](qint64 at, qint64 len) { return f.readAt(at, len); });
        if (const std::unique_ptr<Ogg::XiphComment> whole = commentPastCount(f, place))
            takeBack(f.flac->xiphComment(false), *whole);
    }

    // The same for the comment packet of an Ogg file: the packet the library writes holds them all.
    static void takeBackOggFieldsPastCount(OpenedAudioFile &f)
    {
        if (const std::unique_ptr<Ogg::XiphComment> whole = everyComment(OggCommentData(f), CommentEnd::Packet))
            takeBack(f.oggComment, *whole);
    }

    // The library's comment x made to hold every field and picture of whole.
    static void takeBack(Ogg::XiphComment *x, Ogg::XiphComment &whole)
    {
        x->removeAllFields();
        for (const auto &[key, values] : whole.fieldListMap())
            for (const String &value : values)
                x->addField(key, value, false);
        x->removeAllPictures();
        for (const FLAC::Picture *picture : whole.pictureList())
            x->addPicture(new FLAC::Picture(picture->render()));
    }

    // A comment block whose count names fewer fields than its length holds leaves the library with
    // the counted fields: the whole block, read with every field counted. Null for every other file
    // (told by the size of what the library read, without reading the block again).
    static std::unique_ptr<Ogg::XiphComment> commentPastCount(const OpenedAudioFile &f, const FlacCommentPlace &place)
    {
        if (!place.found || qint64(f.flac->xiphComment(false)->render(false).size()) >= place.length)
            return nullptr;
        return everyComment(f.readAt(place.at, place.length), CommentEnd::Block);
    }

    // A comment read with every whole field it holds counted; null when it holds none past its count.
    static std::unique_ptr<Ogg::XiphComment> everyComment(const QByteArray &comment, CommentEnd end)
    {
        const QList<QByteArray> past = FieldsPastCommentCount(comment, end).fields;
        if (past.isEmpty())
            return nullptr;
        const QByteArray whole = WithEveryCommentCounted(comment, past.size());
        return std::make_unique<Ogg::XiphComment>(ByteVector(whole.constData(), static_cast<unsigned>(whole.size())));
    }

    const Ogg::XiphComment *xiph() const
    {
        if (!of)
            return nullptr;
        if (of->oggComment) {
            // The library reads the fields the packet's count names; the packet may hold more.
            if (!oggPastRead) {
                oggPastRead = true;
                oggCommentPast = everyComment(OggCommentData(*of), CommentEnd::Packet);
            }
            return oggCommentPast ? oggCommentPast.get() : of->oggComment;
        }
        walkedFlacBlocks();
        if (flacCommentPast)
            return flacCommentPast.get();
        if (of->flac)
            return of->flac->xiphComment(false);
        return nullptr;
    }

    void loadV1() const
    {
        if (v1Loaded)
            return;
        v1Loaded = true;
        const auto readAt = [this](qint64 at, qint64 len) { return of->readAt(at, len); };
        if (of && Id3v1AtEnd(of->size, readAt))
            v1Present = ParseId3v1(of->readAt(of->size - kId3v1Size, kId3v1Size), v1);
    }

    void loadTrailer() const
    {
        if (trailerLoaded)
            return;
        trailerLoaded = true;
        if (of)
            ReadApeTrailer(
                of->size, [this](qint64 at, qint64 len) { return of->readAt(at, len); }, trailer, trailerLoc);
    }

    bool ownTrailer() const
    {
        return content == AudioContent::Tta || content == AudioContent::Ac3 || (of && ownApeTrailer(*of));
    }

    QStringList apeShown(const QString &key) const
    {
        if (ownTrailer()) {
            loadTrailer();
            return trailer.values(key);
        }
        return apeValues(of ? of->apeTag(false) : nullptr, key);
    }

    QString apeGet(const QString &key) const { return JoinFieldValues(apeShown(key)); }

    QString xiphGet(const QString &key) const { return JoinFieldValues(xiphValues(xiph(), key)); }

    QStringList wmaShown(const QString &key) const
    {
        const ASF::Tag *t = of && of->asf ? of->asf->tag() : nullptr;
        if (t && !asfExtended) {
            const qint64 size = AsfHeaderSize(of->readAt(0, 24));
            asfExtended = AsfExtendedDescriptionTexts(size > 0 ? of->readAt(0, size) : QByteArray());
        }
        return wmaValues(t, key, t ? *asfExtended : QHash<QString, QString>());
    }

    QString wmaGet(const QString &key) const { return JoinFieldValues(wmaShown(key)); }

    void loadRaw() const
    {
        if (rawLoaded || !of)
            return;
        rawLoaded = true;
        if (of->rejected == AudioContent::Flac) {
            // A FLAC file the library rejected: the values of its STREAMINFO block, when our walk
            // of its blocks finds it.
            const FlacBlocks &blocks = walkedFlacBlocks();
            loadV1();
            raw = FlacStreamProps(blocks, of->size - blocks.audioStart - (v1Present ? kId3v1Size : 0));
            return;
        }
        if (content != AudioContent::Ac3 && content != AudioContent::AdtsAac)
            return;
        // Skip a leading ID3v2 tag and leave out the trailing tags.
        QByteArray head = of->readAt(0, 10);
        qint64 start = 0;
        if (head.size() == 10 && head.startsWith("ID3")) {
            qint64 sz = 0;
            for (int i = 6; i < 10; ++i)
                sz = (sz << 7) | (quint8(head[i]) & 0x7F);
            start = sz + 10 + ((quint8(head[5]) & 0x10) ? 10 : 0);
        }
        loadTrailer();
        loadV1();
        qint64 end = trailerLoc.present ? trailerLoc.start : of->size - (v1Present ? kId3v1Size : 0);
        if (end < start)
            end = start;
        const QByteArray body = of->readAt(start, qMin<qint64>(end - start, 1 << 20));
        raw = content == AudioContent::Ac3 ? Ac3StreamProps(body, end - start) : AdtsStreamProps(body, end - start);
    }

    // ---- saving -------------------------------------------------------------------------

    // A file is written only when it exists and holds the audio its extension names.
    static TagWriteResult checkTarget(const QString &target)
    {
        if (target.isEmpty())
            return TagWriteResult::fileRefusal(QStringLiteral("No file given"));
        if (!QFileInfo(target).isFile())
            return TagWriteResult::fileRefusal(QStringLiteral("File not found"));
        const AudioContent content = DetectAudioContent(target);
        if (!ContentMatchesExtension(content, LowerExtension(target)))
            return TagWriteResult::fileRefusal(QStringLiteral("The file does not hold the audio its extension names"));
        // The library rewrites a wave file chunk by chunk and loses the tag of one that holds no
        // other chunk: a file without the format chunk every wave file begins with is damaged.
        if (content == AudioContent::Wav && IsWaveWithoutFormatChunk(target))
            return TagWriteResult::fileRefusal(WaveWithoutFormatChunkText());
        return TagWriteResult::success();
    }

    TagWriteResult checkedRewrite(const QString &target, const std::function<TagWriteResult(OpenedAudioFile &)> &apply,
                                  const TagWriteExpectation &expectation) const
    {
        const TagWriteResult checked = checkTarget(target);
        if (!checked.ok)
            return checked;
        const AudioContent c = DetectAudioContent(target);
        return RewriteAudioFile(
            target,
            [&](const QString &copy) {
                auto file = OpenAudioFile(copy, false, false);
                if (!file)
                    return TagWriteResult::failure(QStringLiteral("Cannot open the file"));
                if (file->content != c)
                    return TagWriteResult::failure(QStringLiteral("Cannot parse the file"));
                TagWriteResult r = apply(*file);
                if (!r.ok && r.error.isEmpty())
                    r.error = QStringLiteral("Cannot write the tag");
                return r;
            },
            expectation);
    }

    // ---- what each save may change and must store ---------------------------------------------

    TagWriteExpectation id3Expectation(bool withGeneric) const
    {
        TagWriteExpectation e;
        for (const auto &[id, index] : id3Deletes)
            e.allow("id3v2:" + id + '*');
        for (const QByteArray &id : id3DeleteAll)
            e.allow("id3v2:" + id + '*');
        if (withGeneric)
            for (const auto &[field, value] : genericSets)
                ExpectId3v2Text(e, id3FrameOf(field), value);
        for (const auto &[id, value] : id3Sets)
            ExpectId3v2Text(e, id, value);
        if (!pictureDescriptions.isEmpty())
            e.allow("id3v2:APIC*");
        // The pictures added and deleted are counted in the new file: a save that loses the
        // tag's chunk or drops a picture is not taken for done.
        const QString pictures = LanguageText("TagWriteCheck", 13, "pictures");
        if (id3DeleteAll.contains("APIC")) {
            e.expectCount("id3v2:APIC", int(pictureAdds.size()), pictures);
        } else {
            const auto deleted = std::count_if(id3Deletes.begin(), id3Deletes.end(),
                                               [](const auto &d) { return d.first == "APIC"; });
            if (!pictureAdds.isEmpty() || deleted > 0)
                e.expectCountChange("id3v2:APIC", int(pictureAdds.size() - deleted), pictures);
        }
        return e;
    }

    static TagWriteExpectation removal(const QByteArray &family)
    {
        TagWriteExpectation e;
        e.expectRemoved(family);
        return e;
    }

    TagWriteExpectation id3v1Expectation() const
    {
        TagWriteExpectation e;
        for (const auto &[field, value] : v1Sets) {
            QByteArray key;
            switch (field) {
            case TagField::Artist:
                key = "artist";
                break;
            case TagField::Title:
                key = "title";
                break;
            case TagField::Album:
                key = "album";
                break;
            case TagField::Year:
                key = "year";
                break;
            case TagField::Track:
                key = "track";
                break;
            case TagField::Genre:
                if (!Id3v1StoresGenre(value))
                    continue; // the tag's genre stays as it is
                key = "genre";
                break;
            case TagField::Comment:
                key = "comment";
                break;
            default:
                continue;
            }
            ExpectId3v1Text(e, key, value);
        }
        return e;
    }

    // The items of a Vorbis comment field: a comment the file holds as DESCRIPTION stays there
    // when it is not changed.
    static QList<QByteArray> xiphKeys(const QString &key)
    {
        const QByteArray k = "xiph:" + key.toUpper().toUtf8();
        if (k == "xiph:COMMENT")
            return {k, "xiph:DESCRIPTION"};
        return {k};
    }

    void applyId3(ID3v2::Tag *t, bool withGeneric) const
    {
        // Deletions and descriptions by place refer to the frames as the file held them before
        // this save.
        if (!pictureDescriptions.isEmpty()) {
            const ID3v2::FrameList l = t->frameList("APIC");
            for (const auto &[place, description] : pictureDescriptions)
                if (place >= 1 && place <= int(l.size())) {
                    auto it = l.begin();
                    std::advance(it, place - 1);
                    if (auto *f = dynamic_cast<ID3v2::AttachedPictureFrame *>(*it)) {
                        f->setDescription(ts(description));
                        if (encodingFor(description) != String::Latin1)
                            f->setTextEncoding(encodingFor(description));
                    }
                }
        }
        QList<ID3v2::Frame *> doomed;
        for (const auto &[id, index] : id3Deletes) {
            const ID3v2::FrameList l = t->frameList(ByteVector(id.constData(), 4));
            if (index >= 1 && index <= int(l.size())) {
                auto it = l.begin();
                std::advance(it, index - 1);
                doomed.append(*it);
            }
        }
        for (ID3v2::Frame *f : doomed)
            t->removeFrame(f);
        for (const QByteArray &id : id3DeleteAll)
            t->removeFrames(ByteVector(id.constData(), 4));
        if (withGeneric)
            for (const auto &[field, value] : genericSets)
                id3SetFrame(t, id3FrameOf(field), value);
        for (const auto &[id, value] : id3Sets)
            id3SetFrame(t, id, value);
        for (const PendingPicture &p : pictureAdds) {
            auto *f = new ID3v2::AttachedPictureFrame();
            f->setMimeType(ts(p.mime));
            f->setDescription(ts(p.description));
            f->setTextEncoding(encodingFor(p.description));
            f->setType(ID3v2::AttachedPictureFrame::Type(p.type));
            f->setPicture(ByteVector(p.data.constData(), unsigned(p.data.size())));
            t->addFrame(f);
        }
    }

    // The library saves a True Audio file's ID3v2 tag only as version 2.4: the tag is rendered here in
    // the version asked and put in place of the old one at the start of the file (an empty tag goes).
    // Its other tags are not the library's to write: the ID3v1 step and our APE trailer code do that.
    static bool saveTtaId3v2(TrueAudio::File &file, ID3v2::Version version)
    {
        ID3v2::Tag *tag = file.ID3v2Tag(true);
        const unsigned long old = file.hasID3v2Tag() ? tag->header()->completeTagSize() : 0;
        file.insert(tag->isEmpty() ? ByteVector() : tag->render(version), 0, old);
        return true;
    }

    static TagWriteResult saveId3(OpenedAudioFile &f)
    {
        // The tag stays in the version it has (a 2.2 tag, which the library cannot write, becomes
        // 2.3, the version its frames map to one to one); a new tag is 2.4.
        const ID3v2::Tag *tag = f.id3v2(false);
        const ID3v2::Version version = tag && f.hasId3v2() && tag->header()->majorVersion() < 4 ? ID3v2::v3 : ID3v2::v4;
        bool ok = false;
        if (f.mpeg)
            ok = f.mpeg->save(MPEG::File::ID3v2, File::StripNone, version, File::DoNotDuplicate);
        else if (f.wav)
            ok = f.wav->save(RIFF::WAV::File::ID3v2, File::StripNone, version);
        else if (f.tta)
            ok = saveTtaId3v2(*f.tta, version);
        return ok ? TagWriteResult::success() : TagWriteResult::failure(QString());
    }

    using Id3Step = TAudioTagLibrary::Id3Step;

    // The ID3v2 step of a save, inside the copy: written by the library, or stripped.
    TagWriteResult applyId3v2Step(OpenedAudioFile &f, Id3Step step, bool withGeneric) const
    {
        if (step == Id3Step::Remove) {
            if (f.mpeg)
                return f.mpeg->strip(MPEG::File::ID3v2, false) ? TagWriteResult::success()
                                                               : TagWriteResult::failure(QString());
            if (f.wav)
                f.wav->strip(RIFF::WAV::File::ID3v2);
            if (f.tta) {
                f.tta->strip(TrueAudio::File::ID3v2);
                return f.tta->save() ? TagWriteResult::success() : TagWriteResult::failure(QString());
            }
            return TagWriteResult::success();
        }
        if (step != Id3Step::Write)
            return TagWriteResult::success();
        if (f.mpc || f.wavpack)
            return TagWriteResult::failure(
                QStringLiteral("An ID3v2 tag is not written into Musepack or WavPack files"));
        if (f.mpeg && FindMisplacedId3v2(f.readAt(0, 4096)) > 0)
            return TagWriteResult::fileRefusal(
                QStringLiteral("The ID3v2 tag does not start at the beginning of the file; it is not written"));
        ID3v2::Tag *t = f.id3v2(true);
        if (!t)
            return TagWriteResult::failure(QStringLiteral("This file type carries no ID3v2 tag"));
        carryId3v22Date(t);
        applyId3(t, withGeneric);
        return saveId3(f);
    }

    // The ID3v1 step, after the ID3v2 step: at the end of the file as the library left it, read and
    // written through the library's stream so that nothing it buffered is passed over.
    TagWriteResult applyId3v1Step(OpenedAudioFile &f, Id3Step step) const
    {
        if (step == Id3Step::Keep)
            return TagWriteResult::success();
        const qint64 size = qint64(f.stream->length());
        const auto readAt = [&f](qint64 at, qint64 len) {
            f.stream->seek(long(at));
            const ByteVector v = f.stream->readBlock(static_cast<unsigned long>(len));
            return QByteArray(v.data(), qsizetype(v.size()));
        };
        // Bytes of an APE tag at the end are never taken for an ID3v1 tag.
        const QByteArray last = Id3v1AtEnd(size, readAt) ? readAt(size - kId3v1Size, kId3v1Size) : QByteArray();
        if (step == Id3Step::Remove) {
            if (!last.isEmpty())
                f.stream->truncate(long(size - kId3v1Size));
            return TagWriteResult::success();
        }
        Id3v1Tag tag;
        const bool present = !last.isEmpty() && ParseId3v1(last, tag);
        for (const auto &[field, value] : v1Sets) {
            switch (field) {
            case TagField::Artist:
                tag.Artist = value;
                break;
            case TagField::Title:
                tag.Title = value;
                break;
            case TagField::Album:
                tag.Album = value;
                break;
            case TagField::Year:
                tag.Year = value;
                break;
            case TagField::Track:
                tag.Track = value;
                break;
            case TagField::Genre:
                if (Id3v1StoresGenre(value))
                    tag.Genre = value;
                break;
            case TagField::Comment:
                tag.Comment = value;
                break;
            default:
                break;
            }
        }
        const QByteArray bytes = RenderId3v1(tag);
        f.stream->seek(long(present ? size - kId3v1Size : size));
        f.stream->writeBlock(ByteVector(bytes.constData(), unsigned(bytes.size())));
        return TagWriteResult::success();
    }

    // Both ID3 steps in one checked replacement of the file.
    TagWriteResult saveId3Steps(const QString &target, Id3Step v2, Id3Step v1, bool withGeneric) const
    {
        if (v2 == Id3Step::Keep && v1 == Id3Step::Keep)
            return TagWriteResult::success();
        if (v2 != Id3Step::Write && v1 != Id3Step::Write) {
            // Only removals: nothing to do when the file has none of the tags to remove.
            if (const TagWriteResult checked = checkTarget(target); !checked.ok)
                return checked;
            TAudioTagLibrary probe;
            probe.AUDIOAnalyzeFileW(target);
            if (probe.d->of && (v2 != Id3Step::Remove || !probe.ID3V2ExistsW())
                && (v1 != Id3Step::Remove || probe.ID3V1GetVersionW().isEmpty()))
                return TagWriteResult::success();
        }
        TagWriteExpectation e;
        if (v2 == Id3Step::Write)
            e.merge(id3Expectation(withGeneric));
        else if (v2 == Id3Step::Remove)
            e.merge(removal("id3v2:"));
        if (v1 == Id3Step::Write)
            e.merge(id3v1Expectation());
        else if (v1 == Id3Step::Remove)
            e.merge(removal("id3v1:"));
        return checkedRewrite(
            target,
            [&](OpenedAudioFile &f) {
                if (TagWriteResult r = applyId3v2Step(f, v2, withGeneric); !r.ok)
                    return r;
                return applyId3v1Step(f, v1);
            },
            e);
    }

    TagWriteResult saveId3v2(const QString &target, bool withGeneric) const
    {
        return saveId3Steps(target, Id3Step::Write, Id3Step::Keep, withGeneric);
    }

    void applyXiph(Ogg::XiphComment *x, bool withGeneric, const QList<std::pair<QString, QString>> &sets,
                   QString (*keyOf)(TagField)) const
    {
        auto put = [x](const QString &key, const QString &value) {
            const std::optional<QStringList> values = FieldValuesToWrite(xiphValues(x, key), value);
            if (!values)
                return;
            const String k = ts(key.toUpper());
            x->removeFields(k);
            if (k == "COMMENT")
                x->removeFields("DESCRIPTION");
            for (const QString &v : *values)
                x->addField(k, ts(v), false);
        };
        if (withGeneric)
            for (const auto &[field, value] : genericSets)
                put(keyOf(field), value);
        for (const auto &[key, value] : sets)
            put(key, value);
    }

    void applyApe(APE::Tag *t, bool withGeneric) const
    {
        auto put = [t](const QString &key, const QString &value) {
            const std::optional<QStringList> values = FieldValuesToWrite(apeValues(t, key), value);
            if (!values)
                return;
            // An item keeps the spelling of its key.
            const String k = ts(key.toUpper());
            const String stored = t->itemListMap().contains(k) ? t->itemListMap()[k].key() : k;
            t->removeItem(k);
            if (!values->isEmpty())
                t->setItem(stored, APE::Item(stored, tsList(*values)));
        };
        if (withGeneric)
            for (const auto &[field, value] : genericSets)
                put(apeKeyOf(field), value);
        for (const auto &[key, value] : apeSets)
            put(key, value);
    }

    void applyTrailer(ApeTrailer &t, bool withGeneric) const
    {
        auto put = [&t](const QString &key, const QString &value) {
            if (const std::optional<QStringList> values = FieldValuesToWrite(t.values(key), value))
                t.setValues(key, *values);
        };
        if (withGeneric)
            for (const auto &[field, value] : genericSets)
                put(apeKeyOf(field), value);
        for (const auto &[key, value] : apeSets)
            put(key.toUpper(), value);
    }

    TagWriteResult saveFamily(const QString &target, Family family, bool withGeneric) const;
};

namespace {

// The ASF header of the copy as the library left it.
QByteArray asfHeader(const OpenedAudioFile &f)
{
    f.stream->seek(0);
    const ByteVector head = f.stream->readBlock(24);
    const qint64 size = AsfHeaderSize(QByteArray(head.data(), qsizetype(head.size())));
    if (size == 0)
        return QByteArray();
    f.stream->seek(0);
    const ByteVector header = f.stream->readBlock(static_cast<unsigned long>(size));
    return QByteArray(header.data(), qsizetype(header.size()));
}

// Saves a WMA file's tag inside the copy; texts of the content description the file did not hold
// stay absent (asf_header.h).
TagWriteResult saveAsf(OpenedAudioFile &f)
{
    // A text the content description cannot count is refused before the library writes anything.
    if (const QString refused = AsfDescriptionOverflow(*f.asf->tag()); !refused.isEmpty())
        return TagWriteResult::failure(refused);
    const AsfDescriptionShape before = AsfDescriptionShapeOf(asfHeader(f));
    if (!f.asf->save())
        return TagWriteResult::failure(QString());
    const QByteArray written = asfHeader(f);
    const QByteArray restored = RestoreAsfDescriptionShape(written, before);
    if (restored != written)
        f.stream->insert(ByteVector(restored.constData(), unsigned(restored.size())), 0,
                         static_cast<unsigned long>(written.size()));
    return TagWriteResult::success();
}

// Rewrites the APE trailer of a file the library does not handle (TTA, AC3) inside the copy.
TagWriteResult writeTrailer(OpenedAudioFile &f, const std::function<void(ApeTrailer &)> &edit, bool remove)
{
    ApeTrailer tag;
    ApeLocation loc;
    ReadApeTrailer(
        f.size, [&f](qint64 at, qint64 len) { return f.readAt(at, len); }, tag, loc);
    if (!loc.present && remove)
        return TagWriteResult::success();
    qint64 start = f.size, end = f.size;
    if (loc.present) {
        start = loc.start;
        end = loc.end;
    } else if (f.size >= kId3v1Size && f.readAt(f.size - kId3v1Size, 3) == "TAG") {
        start = end = f.size - kId3v1Size;
    }
    if (remove)
        tag.clear();
    else
        edit(tag);
    const QByteArray tail = f.readAt(end, f.size - end);
    QByteArray out = RenderApeTrailer(tag);
    out.append(tail);
    f.stream->truncate(long(start));
    f.stream->seek(long(start));
    f.stream->writeBlock(ByteVector(out.constData(), unsigned(out.size())));
    return TagWriteResult::success();
}

} // namespace

TagWriteResult TAudioTagLibrary::Private::saveFamily(const QString &target, Family family, bool withGeneric) const
{
    using M = TagWriteExpectation::Match;
    TagWriteExpectation e;
    auto fieldSets = [&](const QList<std::pair<QString, QString>> &sets, QString (*keyOf)(TagField), auto add) {
        if (withGeneric)
            for (const auto &[field, value] : genericSets)
                add(keyOf(field), value);
        for (const auto &[key, value] : sets)
            add(key, value);
    };
    // A writer sets every field it holds; one set to the text the file shows for it was not asked to
    // change and is written as it was (FieldValuesToWrite): it must show that text after the write,
    // and a write that changes it anyway is refused as a change of a field not asked to change.
    const bool readHere = of && target == path;
    const auto unchanged = [readHere](const QStringList &shown, const QString &value) {
        return readHere && !FieldValuesToWrite(shown, value);
    };
    const auto expectText = [&](const QList<QByteArray> &keys, const QStringList &shown, const QString &v) {
        if (unchanged(shown, v))
            e.keep(keys);
        else
            e.expect(keys, v);
    };
    switch (family) {
    case Family::Ogg:
    case Family::Flac: {
        // Whichever list the file's kind takes (see below).
        const auto add = [&](const QString &k, const QString &v) { expectText(xiphKeys(k), xiphValues(xiph(), k), v); };
        fieldSets(oggSets, oggKeyOf, add);
        fieldSets(flacSets, oggKeyOf, add);
        break;
    }
    case Family::Ape:
        fieldSets(apeSets, apeKeyOf, [&](const QString &k, const QString &v) {
            expectText({"ape:" + k.toUpper().toUtf8()}, apeShown(k), v);
        });
        break;
    case Family::Wma:
        fieldSets(wmaSets, wmaKeyOf, [&](const QString &k, const QString &v) {
            // A content-description field's further values are attributes of its name.
            if (k.startsWith(QChar(1)))
                expectText({"wma:" + k.toUtf8(), "wma:" + k.mid(1).toUtf8()}, wmaShown(k), v);
            else
                expectText({"wma:" + k.toUtf8()}, wmaShown(k), v);
        });
        break;
    case Family::Mp4: {
        if (mp4Clear)
            e.allow("mp4:*");
        const MP4::Tag *stored = of && of->mp4 ? of->mp4->tag() : nullptr;
        auto add = [&](const QByteArray &atom, const QString &v) {
            // Numbers, pairs and genres are stored in forms of their own: a new one is only looked
            // for. A number or pair written as the file shows it must read as it did (the check
            // reads them as numbers); a genre may move between its number and its name.
            const bool number = atom == "trkn" || atom == "disk" || atom == "tmpo" || atom == "rate";
            if (number && unchanged(mp4Values(stored, atom), v))
                e.keep({"mp4:" + atom});
            else if (number || atom == "\xA9gen")
                e.expect({"mp4:" + atom}, v, M::Present);
            else
                expectText({"mp4:" + atom}, mp4Values(stored, atom), v);
            if (atom == "\xA9gen")
                e.allow("mp4:gnre");
        };
        if (withGeneric)
            for (const auto &[field, value] : genericSets)
                add(mp4AtomOf(field), value);
        for (const auto &[atom, value] : mp4Sets)
            add(atom, value);
        break;
    }
    default:
        break;
    }
    switch (family) {
    case Family::Id3v2:
        return saveId3v2(target, withGeneric);
    case Family::Ogg:
    case Family::Flac:
        return checkedRewrite(
            target,
            [&](OpenedAudioFile &f) {
                if (f.oggComment) {
                    takeBackOggFieldsPastCount(f);
                    applyXiph(f.oggComment, withGeneric, family == Family::Ogg ? oggSets : flacSets,
                              family == Family::Ogg ? oggKeyOf : oggKeyOf);
                    return f.file->save() ? TagWriteResult::success() : TagWriteResult::failure(QString());
                }
                if (f.flac) {
                    takeBackFieldsPastCount(f);
                    applyXiph(f.flac->xiphComment(true), withGeneric, family == Family::Flac ? flacSets : oggSets,
                              oggKeyOf);
                    return f.flac->save() ? TagWriteResult::success() : TagWriteResult::failure(QString());
                }
                return TagWriteResult::failure(QStringLiteral("This file carries no Vorbis comment"));
            },
            e);
    case Family::Ape:
        return checkedRewrite(
            target,
            [&](OpenedAudioFile &f) {
                if (ownApeTrailer(f))
                    return writeTrailer(
                        f, [&](ApeTrailer &t) { applyTrailer(t, withGeneric); }, false);
                APE::Tag *t = f.apeTag(true);
                if (!t)
                    return TagWriteResult::failure(QStringLiteral("This file type carries no APE tag"));
                applyApe(t, withGeneric);
                return f.file->save() ? TagWriteResult::success() : TagWriteResult::failure(QString());
            },
            e);
    case Family::Wma:
        return checkedRewrite(
            target,
            [&](OpenedAudioFile &f) {
                if (!f.asf)
                    return TagWriteResult::failure(QStringLiteral("This file is not a WMA file"));
                ASF::Tag *t = f.asf->tag();
                const QHash<QString, QString> extended = AsfExtendedDescriptionTexts(asfHeader(f));
                keepAsfValueOrder(t, extended);
                if (withGeneric)
                    for (const auto &[field, value] : genericSets)
                        wmaSet(t, wmaKeyOf(field), value, extended);
                for (const auto &[key, value] : wmaSets)
                    wmaSet(t, key, value, extended);
                return saveAsf(f);
            },
            e);
    case Family::Mp4:
        return checkedRewrite(
            target,
            [&](OpenedAudioFile &f) {
                if (!f.mp4)
                    return TagWriteResult::failure(
                        QStringLiteral("This file carries no MP4 metadata (raw AAC stream)"));
                MP4::Tag *t = f.mp4->tag();
                if (mp4Clear) {
                    QList<String> keys;
                    for (const auto &kv : t->itemMap())
                        keys.append(kv.first);
                    for (const String &k : keys)
                        t->removeItem(k);
                }
                if (withGeneric)
                    for (const auto &[field, value] : genericSets)
                        mp4Set(t, mp4AtomOf(field), value);
                for (const auto &[atom, value] : mp4Sets)
                    mp4Set(t, atom, value);
                return f.mp4->save() ? TagWriteResult::success() : TagWriteResult::failure(QString());
            },
            e);
    case Family::None:
        break;
    }
    return TagWriteResult::failure(QStringLiteral("Tags cannot be written into this file type"));
}

// =============================================================================================

TAudioTagLibrary::TAudioTagLibrary() : d(std::make_unique<Private>())
{
    TagLibraryInitialise();
}
TAudioTagLibrary::~TAudioTagLibrary() = default;

TAudioFormatID TAudioTagLibrary::AUDIOAnalyzeFileW(const QString &path)
{
    d->of.reset();
    d->path = path;
    d->content = AudioContent::Unknown;
    d->v1Loaded = d->v1Present = false;
    d->v1 = Id3v1Tag();
    d->trailerLoaded = false;
    d->trailer.clear();
    d->trailerLoc = ApeLocation();
    d->rawLoaded = false;
    d->raw = RawStreamProps();
    d->asfExtended.reset();
    d->id3PastChecked = false;
    d->id3Past.reset();
    d->flacWalked = false;
    d->flacBlocks = FlacBlocks();
    d->flacCommentPast.reset();
    d->oggPastRead = false;
    d->oggCommentPast.reset();
    try {
        d->of = OpenAudioFile(path, true, true);
    } catch (...) {
        d->of.reset();
    }
    if (!d->of)
        return UNKNOWN;
    d->content = d->of->content;
    return FormatIdOf(d->content);
}

AudioContent TAudioTagLibrary::AnalysedContent() const
{
    return d->content;
}
QString TAudioTagLibrary::AnalysedPath() const
{
    return d->path;
}

qint64 TAudioTagLibrary::ReadAnalysedFile(qint64 offset, char *buffer, qint64 length) const
{
    if (!d->of || d->of->fd < 0)
        return -1;
    return d->of->readInto(offset, buffer, length);
}

qint64 TAudioTagLibrary::AnalysedFileSize() const
{
    return d->of ? d->of->size : 0;
}

int TAudioTagLibrary::AUDIOGetBitrateW() const
{
    // A constant-bitrate stream shows its nominal rate, not the average over the frames.
    if (d->of && d->of->mpeg && d->of->mpeg->isValid())
        if (const int cbr = MpegCbrNominalBitrate(d->of->readAt(d->of->mpeg->firstFrameOffset(), 64)))
            return cbr;
    if (d->of && d->of->file && d->of->file->audioProperties())
        return d->of->file->audioProperties()->bitrate();
    d->loadRaw();
    return d->raw.bitrate;
}

int TAudioTagLibrary::AUDIOGetSampleRateW() const
{
    if (d->of && d->of->file && d->of->file->audioProperties())
        return d->of->file->audioProperties()->sampleRate();
    d->loadRaw();
    return d->raw.sampleRate;
}

float TAudioTagLibrary::AUDIOGetDurationW() const
{
    if (d->of && d->of->file && d->of->file->audioProperties())
        return float(d->of->file->audioProperties()->lengthInMilliseconds()) / 1000.0f;
    d->loadRaw();
    return float(d->raw.duration);
}

qint64 TAudioTagLibrary::AUDIOGetFileSizeW() const
{
    if (d->of)
        return d->of->size;
    const QFileInfo info(d->path);
    return info.isFile() ? info.size() : 0;
}

int TAudioTagLibrary::WAVGetFormatIDW() const
{
    if (d->of && d->of->wav && d->of->wav->audioProperties())
        return d->of->wav->audioProperties()->format();
    return 0;
}

// ---- generic ---------------------------------------------------------------------------------

QString TAudioTagLibrary::AUDIOGetW(TagField field) const
{
    switch (genericFamily(d->content)) {
    case Family::Id3v2: {
        const QString v = id3GetFrame(d->id3(), id3FrameOf(field));
        if (v.isEmpty() && d->of && d->of->wav && d->of->wav->hasInfoTag()) {
            const RIFF::Info::Tag *info = d->of->wav->InfoTag();
            switch (field) {
            case TagField::Artist:
                return qs(info->artist());
            case TagField::Title:
                return qs(info->title());
            case TagField::Album:
                return qs(info->album());
            case TagField::Year:
                return info->year() ? QString::number(info->year()) : QString();
            case TagField::Track:
                return info->track() ? QString::number(info->track()) : QString();
            case TagField::Genre:
                return qs(info->genre());
            case TagField::Comment:
                return qs(info->comment());
            default:
                break;
            }
        }
        if (field == TagField::Genre)
            return ID3V2GetGenreW();
        return v;
    }
    case Family::Ape:
        return d->apeGet(apeKeyOf(field));
    case Family::Ogg:
    case Family::Flac:
        return d->xiphGet(oggKeyOf(field));
    case Family::Wma:
        return d->wmaGet(wmaKeyOf(field));
    case Family::Mp4:
        return mp4Get(d->of && d->of->mp4 ? d->of->mp4->tag() : nullptr, mp4AtomOf(field));
    case Family::None:
        break;
    }
    return QString();
}

void TAudioTagLibrary::AUDIOSetW(TagField field, const QString &value)
{
    d->genericSets.append({field, value});
}

TagWriteResult TAudioTagLibrary::AUDIOSaveChangesToFileW(const QString &path)
{
    const AudioContent c = DetectAudioContent(path);
    Family fam = genericFamily(c);
    if ((c == AudioContent::Musepack || c == AudioContent::WavPack)
        && (!d->id3Sets.isEmpty() || !d->id3DeleteAll.isEmpty() || !d->id3Deletes.isEmpty()))
        fam = Family::Id3v2; // the ID3v2 writer refuses these files and says so
    if (fam == Family::None && c == AudioContent::AdtsAac)
        fam = Family::Mp4;
    return d->saveFamily(path, fam, true);
}

TagWriteResult TAudioTagLibrary::AUDIOSaveChangesW()
{
    return AUDIOSaveChangesToFileW(d->path);
}

// ---- ID3v1 -----------------------------------------------------------------------------------

static QString v1Field(const Id3v1Tag &t, TagField f)
{
    switch (f) {
    case TagField::Artist:
        return t.Artist;
    case TagField::Title:
        return t.Title;
    case TagField::Album:
        return t.Album;
    case TagField::Year:
        return t.Year;
    case TagField::Track:
        return t.Track;
    case TagField::Genre:
        return t.Genre;
    case TagField::Comment:
        return t.Comment;
    default:
        return QString();
    }
}

QString TAudioTagLibrary::ID3V1GetW(TagField field) const
{
    d->loadV1();
    return d->v1Present ? v1Field(d->v1, field) : QString();
}

void TAudioTagLibrary::ID3V1SetW(TagField field, const QString &value)
{
    d->v1Sets.append({field, value});
}

QString TAudioTagLibrary::ID3V1GetVersionW() const
{
    d->loadV1();
    if (!d->v1Present)
        return QString();
    return d->v1.v11 ? QStringLiteral("1.1") : QStringLiteral("1.0");
}

TagWriteResult TAudioTagLibrary::ID3V1SaveChangesToFileW(const QString &path)
{
    return d->saveId3Steps(path, Id3Step::Keep, Id3Step::Write, false);
}

TagWriteResult TAudioTagLibrary::ID3V1RemoveTagFromFileW(const QString &path)
{
    return d->saveId3Steps(path, Id3Step::Keep, Id3Step::Remove, false);
}

// ---- ID3v2 -----------------------------------------------------------------------------------

QString TAudioTagLibrary::ID3V2GetTextFrameW(TID3FrameID id) const
{
    return JoinFieldValues(ID3V2GetTextFrameValuesW(id));
}

QStringList TAudioTagLibrary::ID3V2GetTextFrameValuesW(TID3FrameID id) const
{
    const char text[5] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id), '\0'};
    return id3FrameValues(d->id3(), text);
}

void TAudioTagLibrary::ID3V2SetTextFrameW(TID3FrameID id, const QString &value)
{
    d->id3Sets.append({FourCCText(id), value});
}

QString TAudioTagLibrary::ID3V2GetGenreW() const
{
    return JoinFieldValues(genreNames(d->id3()));
}

QString TAudioTagLibrary::ID3V2GetVersionW() const
{
    const ID3v2::Tag *t = d->id3();
    if (!t)
        return QString();
    return QStringLiteral("2.%1.%2").arg(t->header()->majorVersion()).arg(t->header()->revisionNumber());
}

bool TAudioTagLibrary::ID3V2ExistsW() const
{
    return d->of && d->of->hasId3v2();
}

int TAudioTagLibrary::ID3V2GetPopularimeterRatingW(int index) const
{
    const ID3v2::Tag *t = d->id3();
    if (!t || index < 1)
        return 0;
    int i = 0;
    for (ID3v2::Frame *f : t->frameList("POPM"))
        if (auto *p = dynamic_cast<ID3v2::PopularimeterFrame *>(f); p && ++i == index)
            return p->rating();
    return 0;
}

qint64 TAudioTagLibrary::ID3V2GetPictureSizeW(int index) const
{
    const auto pics = pictures(d->id3());
    return (index >= 1 && index <= pics.size()) ? qint64(pics[index - 1]->picture().size()) : 0;
}

QString TAudioTagLibrary::ID3V2GetPictureMimeW(int index) const
{
    const auto pics = pictures(d->id3());
    return (index >= 1 && index <= pics.size()) ? qs(pics[index - 1]->mimeType()) : QString();
}

QString TAudioTagLibrary::ID3V2GetPictureDescriptionW(int index) const
{
    const auto pics = pictures(d->id3());
    return (index >= 1 && index <= pics.size()) ? qs(pics[index - 1]->description()) : QString();
}

int TAudioTagLibrary::ID3V2GetPictureTypeW(int index) const
{
    const auto pics = pictures(d->id3());
    return (index >= 1 && index <= pics.size()) ? int(pics[index - 1]->type()) : 0;
}

QByteArray TAudioTagLibrary::ID3V2GetPictureDataW(int index) const
{
    const auto pics = pictures(d->id3());
    if (index < 1 || index > pics.size())
        return QByteArray();
    const ByteVector v = pics[index - 1]->picture();
    return QByteArray(v.data(), qsizetype(v.size()));
}

bool TAudioTagLibrary::ID3V2DeleteSelectedFrameW(TID3FrameID id, int index)
{
    const ID3v2::Tag *t = d->id3();
    if (!t || index < 1)
        return false;
    const QByteArray fid = FourCCText(id);
    if (index > int(t->frameList(ByteVector(fid.constData(), 4)).size()))
        return false;
    const std::pair<QByteArray, int> key {fid, index};
    if (d->id3Deletes.contains(key))
        return false;
    d->id3Deletes.append(key);
    return true;
}

void TAudioTagLibrary::ID3V2SetPictureDescriptionW(int index, const QString &description)
{
    d->pictureDescriptions.append({index, description});
}

void TAudioTagLibrary::ID3V2DeleteAllFramesW(TID3FrameID id)
{
    d->id3DeleteAll.append(FourCCText(id));
}

bool TAudioTagLibrary::ID3V2AddPictureFileW(const QString &pictureFile, const QString &description, int pictureType)
{
    QFile f(pictureFile);
    if (!QFileInfo(pictureFile).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    const QString mime = QMimeDatabase().mimeTypeForFileNameAndData(pictureFile, data).name();
    ID3V2AddPictureW(data, mime, description, pictureType);
    return true;
}

void TAudioTagLibrary::ID3V2AddPictureW(const QByteArray &data, const QString &mime, const QString &description,
                                        int pictureType)
{
    d->pictureAdds.append({data, mime, description, pictureType});
}

TagWriteResult TAudioTagLibrary::ID3V2SaveChangesW()
{
    return ID3V2SaveChangesToFileW(d->path);
}

TagWriteResult TAudioTagLibrary::ID3V2SaveChangesToFileW(const QString &path)
{
    return d->saveId3v2(path, true);
}

TagWriteResult TAudioTagLibrary::ID3V2RemoveTagFromFileW(const QString &path)
{
    return d->saveId3Steps(path, Id3Step::Remove, Id3Step::Keep, false);
}

TagWriteResult TAudioTagLibrary::ID3SaveChangesToFileW(const QString &path, Id3Step v2, Id3Step v1)
{
    return d->saveId3Steps(path, v2, v1, true);
}

// ---- Ogg -------------------------------------------------------------------------------------

QString TAudioTagLibrary::OGGGetW(TagField field) const
{
    return d->xiphGet(oggKeyOf(field));
}
void TAudioTagLibrary::OGGSetW(TagField field, const QString &value)
{
    d->oggSets.append({oggKeyOf(field), value});
}
QString TAudioTagLibrary::OGGGetUserItemW(const QString &key) const
{
    return d->xiphGet(key);
}
void TAudioTagLibrary::OGGSetUserItemW(const QString &key, const QString &value)
{
    d->oggSets.append({key, value});
}
TagWriteResult TAudioTagLibrary::OGGSaveChangesW()
{
    return d->saveFamily(d->path, Family::Ogg, false);
}

TagWriteResult TAudioTagLibrary::OGGRemoveTagW()
{
    return d->checkedRewrite(
        d->path,
        [&](OpenedAudioFile &f) {
            if (!f.oggComment)
                return TagWriteResult::failure(QStringLiteral("This file is not an Ogg file"));
            f.oggComment->removeAllFields();
            return f.file->save() ? TagWriteResult::success() : TagWriteResult::failure(QString());
        },
        Private::removal("xiph:"));
}

// ---- WMA -------------------------------------------------------------------------------------

QString TAudioTagLibrary::WMAGetW(TagField field) const
{
    return d->wmaGet(wmaKeyOf(field));
}
void TAudioTagLibrary::WMASetW(TagField field, const QString &value)
{
    d->wmaSets.append({wmaKeyOf(field), value});
}
QString TAudioTagLibrary::WMAGetUserItemW(const QString &key) const
{
    return d->wmaGet(key);
}
void TAudioTagLibrary::WMASetUserItemW(const QString &key, const QString &value)
{
    d->wmaSets.append({key, value});
}
TagWriteResult TAudioTagLibrary::WMASaveChangesW()
{
    return d->saveFamily(d->path, Family::Wma, false);
}

TagWriteResult TAudioTagLibrary::WMARemoveTagW()
{
    static const char *const kDescriptive[] = {
        "WM/AlbumTitle",
        "WM/AlbumArtist",
        "WM/Composer",
        "WM/Conductor",
        "WM/Genre",
        "WM/GenreID",
        "WM/Year",
        "WM/TrackNumber",
        "WM/Track",
        "WM/PartOfSet",
        "WM/Lyrics",
        "WM/Lyrics_Synchronised",
        "WM/Picture",
        "WM/Publisher",
        "WM/ProviderRating",
        "WM/SharedUserRating",
        "WM/Mood",
        "WM/Writer",
        "WM/OriginalArtist",
        "WM/OriginalAlbumTitle",
        "WM/OriginalReleaseYear",
        "WM/OriginalLyricist",
        "WM/OriginalFilename",
        "WM/ContentGroupDescription",
        "WM/SubTitle",
        "WM/SetSubTitle",
        "WM/BeatsPerMinute",
        "WM/InitialKey",
        "WM/Language",
        "WM/ISRC",
        "WM/Provider",
        "WM/ProviderStyle",
        "WM/AuthorURL",
        "WM/PromotionURL",
        "WM/UserWebURL",
        "WM/AudioFileURL",
        "WM/AudioSourceURL",
        "WM/EncodedBy",
        "WM/Category",
        "WM/Director",
        "WM/Producer",
        "WM/Period",
        "WM/Copyright",
        "WM/ProviderCopyright",
        "WM/Description",
        "WM/Text",
        "WM/ORIGINALARTIST",
        "WM/URL",
        "WM/ENCODEDBY",
        "WM/Title",
        "WM/Author",
        // Content-description fields that some writers store as attributes as well.
        "Title",
        "Author",
        "Description",
        "Copyright",
        "Rating",
        "Date",
        "Album",
        "Genre",
        "Comment",
    };
    TagWriteExpectation wmaRemoval;
    wmaRemoval.allow("wma:\x01*");
    if (d->of && d->of->asf)
        for (const auto &kv : d->of->asf->tag()->attributeListMap())
            for (const char *name : kDescriptive)
                if (qs(kv.first).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    wmaRemoval.allow("wma:" + qs(kv.first).toUtf8());
    return d->checkedRewrite(
        d->path,
        [&](OpenedAudioFile &f) {
            if (!f.asf)
                return TagWriteResult::failure(QStringLiteral("This file is not a WMA file"));
            ASF::Tag *t = f.asf->tag();
            t->setTitle(String());
            t->setArtist(String());
            t->setComment(String());
            t->setCopyright(String());
            t->setRating(String());
            QStringList doomed;
            for (const auto &kv : t->attributeListMap()) {
                const QString name = qs(kv.first);
                for (const char *d : kDescriptive)
                    if (name.compare(QLatin1String(d), Qt::CaseInsensitive) == 0)
                        doomed.append(name);
            }
            for (const QString &name : doomed)
                t->removeItem(ts(name));
            return saveAsf(f);
        },
        wmaRemoval);
}

// ---- APE -------------------------------------------------------------------------------------

QString TAudioTagLibrary::APEGetW(TagField field) const
{
    return d->apeGet(apeKeyOf(field));
}
void TAudioTagLibrary::APESetW(TagField field, const QString &value)
{
    d->apeSets.append({apeKeyOf(field), value});
}
QString TAudioTagLibrary::APEGetUserItemW(const QString &key) const
{
    return d->apeGet(key);
}
void TAudioTagLibrary::APESetUserItemW(const QString &key, const QString &value)
{
    d->apeSets.append({key, value});
}

bool TAudioTagLibrary::APEExistsW() const
{
    if (!d->of)
        return false;
    if (d->ownTrailer()) {
        d->loadTrailer();
        return d->trailerLoc.present;
    }
    return d->of->apeTag(false) != nullptr;
}

TagWriteResult TAudioTagLibrary::APESaveChangesW()
{
    return d->saveFamily(d->path, Family::Ape, false);
}

TagWriteResult TAudioTagLibrary::APERemoveTagFromFileW(const QString &path)
{
    {
        if (const TagWriteResult checked = Private::checkTarget(path); !checked.ok)
            return checked;
        TAudioTagLibrary probe;
        probe.AUDIOAnalyzeFileW(path);
        if (probe.d->of && !probe.APEExistsW())
            return TagWriteResult::success(); // nothing to remove
    }
    return d->checkedRewrite(
        path,
        [&](OpenedAudioFile &f) {
            if (ownApeTrailer(f))
                return writeTrailer(f, {}, true);
            // These classes strip in memory; the save makes it permanent.
            bool ok = true;
            if (f.ape) {
                f.ape->strip(APE::File::APE);
                ok = f.ape->save();
            } else if (f.mpc) {
                f.mpc->strip(MPC::File::APE);
                ok = f.mpc->save();
            } else if (f.wavpack) {
                f.wavpack->strip(WavPack::File::APE);
                ok = f.wavpack->save();
            } else if (f.mpeg) {
                ok = f.mpeg->strip(MPEG::File::APE, false);
            }
            return ok ? TagWriteResult::success() : TagWriteResult::failure(QString());
        },
        Private::removal("ape:"));
}

// ---- FLAC ------------------------------------------------------------------------------------

QString TAudioTagLibrary::FLACGetW(TagField field) const
{
    return d->xiphGet(oggKeyOf(field));
}
void TAudioTagLibrary::FLACSetW(TagField field, const QString &value)
{
    d->flacSets.append({oggKeyOf(field), value});
}
QString TAudioTagLibrary::FLACGetUserItemW(const QString &key) const
{
    return d->xiphGet(key);
}
void TAudioTagLibrary::FLACSetUserItemW(const QString &key, const QString &value)
{
    d->flacSets.append({key, value});
}
TagWriteResult TAudioTagLibrary::FLACSaveChangesW()
{
    return d->saveFamily(d->path, Family::Flac, false);
}

bool TAudioTagLibrary::FLACCommentReadPastLibraryW() const
{
    d->xiph();
    return d->flacCommentPast != nullptr;
}

// ---- MP4 -------------------------------------------------------------------------------------

QString TAudioTagLibrary::MP4GetTextFrameW(TMP4FrameID atom) const
{
    return mp4Get(d->of && d->of->mp4 ? d->of->mp4->tag() : nullptr, FourCCText(atom));
}
void TAudioTagLibrary::MP4SetTextFrameW(TMP4FrameID atom, const QString &value)
{
    d->mp4Sets.append({FourCCText(atom), value});
}
void TAudioTagLibrary::MP4SetGenreW(const QString &genre)
{
    d->mp4Sets.append({QByteArray("\xA9gen"), genre});
}
void TAudioTagLibrary::MP4DeleteEntriesW()
{
    d->mp4Clear = true;
    d->mp4Sets.clear();
}
TagWriteResult TAudioTagLibrary::MP4SaveChangesW()
{
    return d->saveFamily(d->path, Family::Mp4, false);
}
