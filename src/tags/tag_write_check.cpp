#include "tags/tag_write_check.h"

#include "platform/lang_format.h"
#include "platform/language_text.h"

#include "tags/ape_trailer.h"
#include "tags/asf_header.h"
#include "tags/field_values.h"
#include "tags/flac_block_walk.h"
#include "tags/genres.h"
#include "tags/tag_field_names.h"
#include "tags/id3v1_codec.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <taglib/asffile.h>
#include <taglib/asftag.h>
#include <taglib/tfilestream.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Range = std::pair<qint64, qint64>;

quint32 be32(const QByteArray &b, qint64 at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

quint32 le32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint8 byteAt(const QByteArray &b, qint64 at)
{
    return quint8(b.at(at));
}

// tag: the bytes of the tag that cannot be read, which a write may leave as they are; none when they
// cannot be told apart from the rest of the file.
void markIncomplete(TagSnapshot &s, const QString &reason, const QByteArray &family, QByteArrayView tag = {})
{
    if (s.complete) {
        s.complete = false;
        s.incompleteReason = reason;
        s.incompleteFamily = family;
        s.incompleteBytes = QByteArray(tag.data(), tag.size());
    }
}

// The bytes [from, to) of b, cut at its end.
QByteArrayView span(const QByteArray &b, qint64 from, qint64 to)
{
    from = qBound<qint64>(0, from, b.size());
    return QByteArrayView(b).sliced(from, qBound<qint64>(from, to, b.size()) - from);
}

void addItem(TagSnapshot &s, const QByteArray &key, const QByteArray &value, const QString &text = QString())
{
    s.items.append({key, value, text});
}

// ---- ID3v2 -----------------------------------------------------------------------------------

QByteArray removeUnsync(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        out.append(in[i]);
        if (quint8(in[i]) == 0xFF && i + 1 < in.size() && in[i + 1] == 0)
            ++i;
    }
    return out;
}

quint32 syncSafe(const QByteArray &b, qint64 at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 7) | (byteAt(b, at + i) & 0x7F);
    return v;
}

bool isSyncSafe(const QByteArray &b, qint64 at)
{
    for (int i = 0; i < 4; ++i)
        if (byteAt(b, at + i) & 0x80)
            return false;
    return true;
}

// The 2.3 name of a 2.2 frame, so that a tag raised from 2.2 keeps its keys.
QByteArray id3v22To23(const QByteArray &id)
{
    static const QHash<QByteArray, QByteArray> map = {
        {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"}, {"EQU", "EQUA"},
        {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"LNK", "LINK"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"},
        {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"},
        {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"},
        {"TEN", "TENC"}, {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
        {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"},
        {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"},
        {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"},
        {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"},
        {"ULT", "USLT"}, {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
        {"WPB", "WPUB"}, {"WXX", "WXXX"},
    };
    return map.value(id, id);
}

// One string of an ID3v2 frame in an encoding (0 Latin-1, 1 UTF-16 with BOM, 2 UTF-16BE, 3 UTF-8),
// up to its terminator or the end; pos moves past the terminator.
QString readId3String(const QByteArray &p, qsizetype &pos, int enc)
{
    const bool wide = enc == 1 || enc == 2;
    qsizetype end = pos;
    if (wide) {
        while (end + 1 < p.size() && !(p[end] == 0 && p[end + 1] == 0))
            end += 2;
        if (end + 1 >= p.size())
            end = p.size();
    } else {
        while (end < p.size() && p[end] != 0)
            ++end;
    }
    const QByteArray raw = p.mid(pos, end - pos);
    pos = qMin<qsizetype>(p.size(), end + (wide ? 2 : 1));
    switch (enc) {
    case 0:
        return QString::fromLatin1(raw);
    case 3:
        return QString::fromUtf8(raw);
    case 2: {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d.decode(raw);
    }
    default: {
        QStringDecoder::Encoding e = QStringDecoder::Utf16LE;
        QByteArray body = raw;
        if (body.startsWith("\xFE\xFF")) {
            e = QStringDecoder::Utf16BE;
            body.remove(0, 2);
        } else if (body.startsWith("\xFF\xFE")) {
            body.remove(0, 2);
        }
        QStringDecoder d(e);
        return d.decode(body);
    }
    }
}

// The genres of a TCON frame as a sorted list of tokens: "(17)Rock", "17" and "Rock" in two strings
// all hold the same genre number and name, which writers store in different forms.
QString genreTokens(const QStringList &strings)
{
    QStringList tokens;
    for (QString rest : strings) {
        while (rest.startsWith(u'(') && !rest.startsWith(QLatin1String("(("))) {
            const qsizetype close = rest.indexOf(u')');
            if (close < 0)
                break;
            tokens.append(rest.mid(1, close - 1));
            rest = rest.mid(close + 1);
        }
        if (!rest.isEmpty())
            tokens.append(rest);
    }
    tokens.sort();
    tokens.removeDuplicates();
    return tokens.join(QChar(0));
}

void addId3Frame(TagSnapshot &s, const QByteArray &id, const QByteArray &p, bool opaque)
{
    const QByteArray key = "id3v2:" + id;
    if (opaque || p.isEmpty()) {
        addItem(s, key, p);
        return;
    }
    const int enc = byteAt(p, 0);
    const bool encoded = enc <= 3;
    qsizetype pos = 1;
    if (id.startsWith('T') && id != "TXXX" && encoded) {
        // Text frames compare by their text: the encoding and a closing zero may change.
        QStringList list;
        while (pos < p.size())
            list.append(readId3String(p, pos, enc));
        while (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        const QString text = list.join(QChar(0));
        addItem(s, key, (id == "TCON" ? genreTokens(list) : text).toUtf8(), text);
    } else if (id == "APIC" && encoded && p.indexOf('\0', 1) > 0 && p.indexOf('\0', 1) + 1 < p.size()) {
        // Pictures compare by MIME type, picture type, description text and data.
        const QString mime = readId3String(p, pos, 0);
        const char type = p[pos++];
        const QString desc = readId3String(p, pos, enc);
        addItem(s, key, mime.toUtf8() + '\0' + type + desc.toUtf8() + '\0' + p.mid(pos));
    } else if ((id == "COMM" || id == "USLT") && encoded && p.size() >= 4) {
        const QByteArray lang = p.mid(1, 3);
        pos = 4;
        const QString desc = readId3String(p, pos, enc);
        QString text;
        if (pos < p.size())
            text = readId3String(p, pos, enc);
        addItem(s, key + '/' + desc.toUtf8(), lang + '\0' + text.toUtf8(), text);
    } else if ((id == "TXXX" || id == "WXXX") && encoded) {
        const QString desc = readId3String(p, pos, enc);
        QString text;
        if (pos < p.size())
            text = id == "WXXX" ? readId3String(p, pos, 0) : readId3String(p, pos, enc);
        addItem(s, key + '/' + desc.toUtf8(), text.toUtf8(), text);
    } else if (id.startsWith('W') && id != "WXXX") {
        pos = 0;
        const QString url = readId3String(p, pos, 0);
        addItem(s, key, url.toLatin1(), url);
    } else {
        addItem(s, key, p);
    }
}

bool validId3Header(const QByteArray &b, qint64 at)
{
    return at + 10 <= b.size() && b.mid(at, 3) == "ID3" && byteAt(b, at + 3) >= 2 && byteAt(b, at + 3) <= 4
           && byteAt(b, at + 4) != 0xFF && isSyncSafe(b, at + 6);
}

// The bytes the format flags of an ID3v2 frame put before its data.
qint64 frameFlagBytes(int ver, quint8 format)
{
    if (ver == 3)
        return (format & 0x80 ? 4 : 0) + (format & 0x40 ? 1 : 0) + (format & 0x20 ? 1 : 0);
    if (ver == 4)
        return (format & 0x40 ? 1 : 0) + (format & 0x04 ? 1 : 0) + (format & 0x01 ? 4 : 0);
    return 0;
}

// Parses the ID3v2 tag at offset at; answers the offset after it.
qint64 parseId3v2(const QByteArray &b, qint64 at, TagSnapshot &s)
{
    static const QByteArray family = "id3v2:";
    const int ver = byteAt(b, at + 3);
    const quint8 flags = byteAt(b, at + 5);
    const qint64 size = syncSafe(b, at + 6);
    qint64 end = at + 10 + size;
    if (ver == 4 && (flags & 0x10) && b.mid(end, 3) == "3DI")
        end += 10;
    const auto incomplete = [&](const QString &reason) { markIncomplete(s, reason, family, span(b, at, end)); };
    if (at + 10 + size > b.size()) {
        incomplete(QStringLiteral("the ID3v2 tag claims more bytes than the file holds"));
        return qMin<qint64>(end, b.size());
    }
    QByteArray body = b.mid(at + 10, size);
    if (ver < 4 && (flags & 0x80))
        body = removeUnsync(body);
    if (ver == 2 && (flags & 0x40)) {
        incomplete(QStringLiteral("the ID3v2.2 tag is compressed"));
        return end;
    }
    qint64 pos = 0;
    if (ver > 2 && (flags & 0x40)) {
        bool valid = false;
        if (ver == 3 && body.size() >= 4) {
            const quint32 ext = be32(body, 0);
            valid = (ext == 6 || ext == 10) && 4 + qint64(ext) <= body.size();
            pos = 4 + qint64(ext);
        } else if (ver == 4 && body.size() >= 6) {
            const quint32 ext = syncSafe(body, 0);
            valid = isSyncSafe(body, 0) && ext >= 6 && byteAt(body, 4) == 1 && qint64(ext) <= body.size();
            pos = ext;
        }
        if (!valid) {
            incomplete(QStringLiteral("the ID3v2 tag announces an extended header it does not hold"));
            return end;
        }
    }
    const int idLen = ver == 2 ? 3 : 4;
    const int headLen = ver == 2 ? 6 : 10;
    while (pos + headLen <= body.size()) {
        if (body[pos] == 0) {
            for (qint64 i = pos; i < body.size(); ++i)
                if (body[i] != 0) {
                    incomplete(QStringLiteral("the ID3v2 tag holds data after its padding"));
                    break;
                }
            return end;
        }
        QByteArray id = body.mid(pos, idLen);
        for (char c : id)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
                incomplete(QStringLiteral("the ID3v2 tag holds an unreadable frame"));
                return end;
            }
        qint64 frameSize = 0;
        quint8 format = 0;
        if (ver == 2) {
            frameSize = (qint64(byteAt(body, pos + 3)) << 16) | (byteAt(body, pos + 4) << 8) | byteAt(body, pos + 5);
        } else {
            frameSize = ver == 4 && isSyncSafe(body, pos + 4) ? syncSafe(body, pos + 4) : be32(body, pos + 4);
            format = byteAt(body, pos + 9);
        }
        if (pos + headLen + frameSize > body.size()) {
            incomplete(QStringLiteral("an ID3v2 frame runs past the end of the tag"));
            return end;
        }
        // A frame whose flags announce more header bytes (a group, an encryption method, a size
        // before compression or a data length) than its size holds: its bytes cannot be read, but
        // its size says where the next frame begins.
        if (frameSize < frameFlagBytes(ver, format)) {
            incomplete(QStringLiteral("frame %1 is shorter than its flags say").arg(QString::fromLatin1(id)));
            pos += headLen + frameSize;
            continue;
        }
        QByteArray payload = body.mid(pos + headLen, frameSize);
        bool opaque = false;
        if (ver == 3) {
            opaque = format & 0xC0; // compressed or encrypted
            if (format & 0x20)
                payload.remove(0, 1); // group id
        } else if (ver == 4) {
            opaque = format & 0x0C;
            if (format & 0x40)
                payload.remove(0, 1);
            if (format & 0x01)
                payload.remove(0, 4);
            if (format & 0x02)
                payload = removeUnsync(payload);
        }
        if (ver == 2)
            id = id3v22To23(id);
        addId3Frame(s, id, payload, opaque);
        pos += headLen + frameSize;
    }
    return end;
}

// ---- ID3v1 and APE trailers, and the layout of files tagged at both ends ------------------------

qint64 parseTrailers(const QByteArray &b, qint64 start, TagSnapshot &s)
{
    qint64 end = b.size();
    Id3v1Tag v1;
    auto readAt = [&b](qint64 at, qint64 len) { return b.mid(at, len); };
    if (end - start >= kId3v1Size && Id3v1AtEnd(end, readAt) && ParseId3v1(b.mid(end - kId3v1Size, kId3v1Size), v1)) {
        // Fields compare by their text: a blank field and one padded otherwise are the same. A genre
        // byte outside the list is an item of its own, which a write of no genre keeps.
        const QString genre = v1.genreByte == Genres::kNone ? QString() : QString::number(v1.genreByte);
        const bool listed = v1.genreByte < Genres::kCount;
        const std::pair<const char *, QString> fields[] = {
            {"title", v1.Title},
            {"artist", v1.Artist},
            {"album", v1.Album},
            {"year", v1.Year},
            {"comment", v1.Comment},
            {"track", v1.Track},
            {"genre", listed ? genre : QString()},
            {"genrebyte", listed ? QString() : genre},
        };
        for (const auto &[name, text] : fields)
            if (!text.trimmed().isEmpty())
                addItem(s, QByteArray("id3v1:") + name, text.trimmed().toUtf8(), text.trimmed());
        end -= kId3v1Size;
    }
    ApeTrailer ape;
    ApeLocation loc;
    if (end - start >= 32 && b.mid(end - 32, 8) == "APETAGEX") {
        if (!ReadApeTrailer(end, readAt, ape, loc) || loc.start < start) {
            // From the start the footer gives it (its items and footer) to the end of the footer.
            markIncomplete(s, QStringLiteral("the APE tag cannot be read"),
                           "ape:", span(b, qMax<qint64>(start, end - 32 - qint64(le32(b, end - 20))), end));
        } else {
            for (const ApeItem &item : ape.items) {
                QByteArray value(4, '\0');
                qToLittleEndian<quint32>(item.flags, value.data());
                addItem(s, "ape:" + item.key.toUpper().toUtf8(), value + item.value,
                        (item.flags & 6) == 0 ? QString::fromUtf8(item.value) : QString());
            }
            end = loc.start;
        }
    }
    return end;
}

qint64 FindMisplacedId3v2In(const QByteArray &b)
{
    if (b.startsWith("ID3"))
        return -1;
    const qint64 limit = qMin<qint64>(b.size(), 4096);
    for (qint64 at = b.indexOf("ID3", 1); at > 0 && at < limit; at = b.indexOf("ID3", at + 1))
        if (validId3Header(b, at))
            return at;
    return -1;
}

void snapshotTaggedAtBothEnds(const QByteArray &b, TagSnapshot &s)
{
    qint64 start = 0;
    qint64 junk = -1;
    if (validId3Header(b, 0))
        start = parseId3v2(b, 0, s);
    else if (s.content == AudioContent::Mpeg && (junk = FindMisplacedId3v2In(b)) > 0) {
        s.misplacedId3v2 = true;
        s.audio.append({0, junk});
        start = parseId3v2(b, junk, s);
    }
    start = qMin<qint64>(start, b.size());
    const qint64 end = parseTrailers(b, start, s);
    s.audio.append({start, qMax<qint64>(0, end - start)});
}

// ---- Vorbis comments ------------------------------------------------------------------------

// A field without '=' is named by its whole text; an empty one holds nothing and is no field.
void addVorbisField(TagSnapshot &s, const QByteArray &field)
{
    if (field.isEmpty())
        return;
    const qsizetype eq = field.indexOf('=');
    const QByteArray name = (eq < 0 ? field : field.left(eq)).toUpper();
    const QByteArray value = eq < 0 ? QByteArray() : field.mid(eq + 1);
    addItem(s, "xiph:" + name, value, QString::fromUtf8(value));
}

// The fields of a Vorbis comment (vendor string, count, fields) from offset at, read to end (a FLAC
// comment block, or an Ogg comment packet's end): the whole fields it holds after those its count
// names are fields too, and it is read in part when it ends inside the text of one more.
void parseVorbisComment(const QByteArray &b, qint64 at, qint64 end, TagSnapshot &s, CommentEnd ending)
{
    static const QByteArray family = "xiph:";
    const QByteArrayView whole = span(b, at, end);
    auto fail = [&] {
        markIncomplete(s, QStringLiteral("the comment block is shorter than the fields it counts"), family, whole);
    };
    const CommentsPastCount past = FieldsPastCommentCount(b.mid(at, end - at), ending);
    if (at + 4 > end)
        return fail();
    const qint64 vendor = le32(b, at);
    at += 4 + vendor;
    if (at + 4 > end)
        return fail();
    const quint32 count = le32(b, at);
    at += 4;
    for (quint32 i = 0; i < count; ++i) {
        if (at + 4 > end)
            return fail();
        const qint64 len = le32(b, at);
        at += 4;
        if (at + len > end)
            return fail();
        addVorbisField(s, b.mid(at, len));
        at += len;
    }
    for (const QByteArray &field : past.fields)
        addVorbisField(s, field);
    if (past.restHoldsText())
        markIncomplete(s,
                       ending == CommentEnd::Block ? QStringLiteral("the comment block ends inside a field")
                                                   : QStringLiteral("the comment packet ends inside a field"),
                       family, whole);
}

void snapshotFlac(const QByteArray &b, TagSnapshot &s)
{
    qint64 at = validId3Header(b, 0) ? parseId3v2(b, 0, s) : 0;
    if (b.mid(at, 4) != "fLaC") {
        markIncomplete(s, QStringLiteral("the FLAC stream cannot be found"), "flac:");
        return;
    }
    at += 4;
    for (;;) {
        if (at + 4 > b.size()) {
            markIncomplete(s, QStringLiteral("the FLAC metadata runs past the end of the file"), "flac:");
            return;
        }
        const quint8 head = byteAt(b, at);
        const int type = head & 0x7F;
        const qint64 len = be32(b, at) & 0xFFFFFF;
        const qint64 body = at + 4;
        if (body + len > b.size()) {
            markIncomplete(s, QStringLiteral("the FLAC metadata runs past the end of the file"), "flac:");
            return;
        }
        if (type == 4)
            parseVorbisComment(b, body, body + len, s, CommentEnd::Block);
        else if (type != 1)
            addItem(s, "flac:block" + QByteArray::number(type), b.mid(body, len));
        at = body + len;
        if (head & 0x80)
            break;
    }
    s.audio.append({at, b.size() - at});
}

// Ogg: the comment packet (the second packet of the first stream) is read as a Vorbis comment;
// every other byte of packet data is audio.
void snapshotOgg(const QByteArray &b, TagSnapshot &s)
{
    qint64 at = 0;
    qint32 serial = 0;
    bool first = true;
    int packet = 0;
    QByteArray comment;
    bool commentDone = false;
    while (at + 27 <= b.size() && b.mid(at, 4) == "OggS") {
        const int segs = byteAt(b, at + 26);
        const qint32 pageSerial = qint32(le32(b, at + 14));
        if (at + 27 + segs > b.size())
            break;
        if (first) {
            serial = pageSerial;
            first = false;
        }
        qint64 body = at + 27 + segs;
        for (int i = 0; i < segs; ++i) {
            const int lace = byteAt(b, at + 27 + i);
            if (body + lace > b.size())
                break;
            if (pageSerial == serial && packet == 1)
                comment.append(b.constData() + body, lace);
            else if (lace > 0) {
                if (!s.audio.isEmpty() && s.audio.last().first + s.audio.last().second == body)
                    s.audio.last().second += lace;
                else
                    s.audio.append({body, lace});
            }
            body += lace;
            if (pageSerial == serial && lace < 255) {
                if (packet == 1)
                    commentDone = true;
                ++packet;
            }
        }
        at = body;
    }
    if (!commentDone) {
        markIncomplete(s, QStringLiteral("the Ogg comment packet cannot be found"), "xiph:");
        return;
    }
    qint64 skip = 0;
    qint64 end = comment.size();
    if (comment.startsWith("\x03vorbis"))
        skip = 7;
    else if (comment.startsWith("OpusTags"))
        skip = 8;
    else if (s.content == AudioContent::OggFlac) {
        // A FLAC metadata block: its header gives the comment's length.
        skip = 4;
        if (comment.size() >= 4)
            end = qMin<qint64>(end, 4 + (be32(comment, 0) & 0xFFFFFF));
    }
    // A Vorbis framing bit, or padding, after the fields is not part of them.
    parseVorbisComment(comment, skip, end, s, CommentEnd::Packet);
}

// ---- MP4 ------------------------------------------------------------------------------------

struct Atom {
    QByteArray name;
    qint64 body = 0;
    qint64 end = 0;
};

// The atoms between at and end; false when one runs past end (*stop: where that one starts).
bool atoms(const QByteArray &b, qint64 at, qint64 end, QList<Atom> &out, qint64 *stop = nullptr)
{
    const auto stopped = [&] {
        if (stop)
            *stop = at;
        return false;
    };
    while (at + 8 <= end) {
        qint64 size = be32(b, at);
        qint64 head = 8;
        if (size == 1) {
            if (at + 16 > end)
                return stopped();
            size = qint64(qFromBigEndian<quint64>(b.constData() + at + 8));
            head = 16;
        } else if (size == 0) {
            size = end - at;
        }
        if (size < head || size > end - at)
            return stopped();
        out.append({b.mid(at + 4, 4), at + head, at + size});
        at += size;
    }
    return true;
}

const Atom *child(const QList<Atom> &list, const char *name)
{
    for (const Atom &a : list)
        if (a.name == name)
            return &a;
    return nullptr;
}

// The numbers of a track or disc pair (number and total after two bytes, a byte missing read as
// zero) and of a tempo or rating integer (its first eight bytes), as text; a null string for other
// atoms.
QString mp4NumberText(const QByteArray &atom, const QByteArray &payload)
{
    const auto be16 = [&payload](qsizetype at) {
        return (at < payload.size() ? quint8(payload[at]) << 8 : 0)
               | (at + 1 < payload.size() ? quint8(payload[at + 1]) : 0);
    };
    if (atom == "trkn" || atom == "disk")
        return QStringLiteral("%1/%2").arg(be16(2)).arg(be16(4));
    if (atom == "tmpo" || atom == "rate") {
        qint64 v = 0;
        for (char c : payload.left(8))
            v = (v << 8) | quint8(c);
        return QString::number(v);
    }
    return QString();
}

// The value a number or pair atom's data compares by: the numbers it holds and the bytes beside
// them that are not zero (writers store the same numbers in more or fewer bytes, and as either
// integer type), else the type and payload as stored.
QByteArray mp4DataValue(const QByteArray &atom, quint32 type, const QByteArray &head, const QByteArray &payload)
{
    const bool integer = type == 0 || type == 21;
    const QString number = integer ? mp4NumberText(atom, payload) : QString();
    if (number.isNull())
        return head + payload;
    QByteArray rest = atom == "trkn" || atom == "disk" ? payload.left(2) + payload.mid(6) : payload.mid(8);
    while (rest.endsWith('\0'))
        rest.chop(1);
    return "number:" + number.toLatin1() + (rest.isEmpty() ? QByteArray() : ':' + rest.toHex());
}

// The podcast atoms (purl, egid) hold UTF-8 text under type 1, or under type 0, which leaves the
// type to the atom (the form iTunes writes). The tag library reads them under any type and writes
// them back under 0; readers show the same text either way, so such data compares by the text's
// bytes alone. Under any other type (UTF-16 ...) the same bytes read as another text.
bool mp4PodcastText(const QByteArray &atom, quint32 type)
{
    return (atom == "purl" || atom == "egid") && (type == 0 || type == 1);
}

void snapshotMp4(const QByteArray &b, TagSnapshot &s)
{
    static const QByteArray family = "mp4:";
    QList<Atom> top;
    // The walk of the top-level atoms stops at one that runs past the end of the file (a download
    // cut in its last atom, a "free" atom that claims more bytes than remain). The atoms before it
    // are whole: a "moov" among them holds the whole tag, and the cut atom after it is no tag but
    // bytes every write keeps as they are.
    qint64 cut = -1;
    const bool whole = atoms(b, 0, b.size(), top, &cut);
    const Atom *moov = child(top, "moov");
    if (!whole && !moov)
        return markIncomplete(s, QStringLiteral("an MP4 atom runs past the end of the file"), family);
    for (const Atom &a : top)
        if (a.name == "mdat")
            s.audio.append({a.body, a.end - a.body});
    if (!whole)
        s.audio.append({cut, b.size() - cut});
    if (!moov)
        return;
    auto broken = [&] {
        markIncomplete(s, QStringLiteral("an MP4 atom runs past its container"), family,
                       span(b, moov->body, moov->end));
    };
    QList<Atom> l1, l2, l3, items;
    if (!atoms(b, moov->body, moov->end, l1))
        return broken();
    const Atom *udta = child(l1, "udta");
    if (!udta || !atoms(b, udta->body, udta->end, l2))
        return udta ? broken() : void();
    const Atom *meta = child(l2, "meta");
    if (!meta || !atoms(b, meta->body + 4, meta->end, l3))
        return meta ? broken() : void();
    const Atom *ilst = child(l3, "ilst");
    if (!ilst || !atoms(b, ilst->body, ilst->end, items))
        return ilst ? broken() : void();
    for (const Atom &item : items) {
        QList<Atom> parts;
        if (!atoms(b, item.body, item.end, parts))
            return broken();
        QByteArray key = family + item.name;
        QByteArray value;
        QStringList texts; // several data atoms are several values
        for (const Atom &p : parts) {
            if (p.name == "mean" || p.name == "name") {
                key += ':' + b.mid(p.body + 4, p.end - p.body - 4);
            } else if (p.name == "data" && p.end - p.body >= 8) {
                // Type and payload; the locale is left aside.
                const quint32 type = be32(b, p.body) & 0xFFFFFF;
                const QByteArray payload = b.mid(p.body + 8, p.end - p.body - 8);
                if (mp4PodcastText(item.name, type)) {
                    // The version and the text's bytes; which of the two types holds them is left
                    // aside.
                    value += b.mid(p.body, 1) + "text:" + payload;
                    texts.append(QString::fromUtf8(payload));
                    continue;
                }
                value += mp4DataValue(item.name, type, b.mid(p.body, 4), payload);
                if (type == 1)
                    texts.append(QString::fromUtf8(payload));
                else if (const QString number = mp4NumberText(item.name, payload); !number.isNull())
                    texts.append(number);
            } else {
                value += p.name + b.mid(p.body, p.end - p.body);
            }
        }
        addItem(s, key, value, texts.join(QChar(0)));
    }
}

// ---- RIFF WAVE ------------------------------------------------------------------------------

void snapshotWav(const QByteArray &b, TagSnapshot &s)
{
    // Tags may follow the RIFF form (an ID3v1 tag at the very end).
    const qint64 riffEnd = b.size() >= 8 ? qMin<qint64>(b.size(), 8 + qint64(le32(b, 4))) : b.size();
    const qint64 tail = riffEnd < b.size() ? parseTrailers(b, riffEnd, s) : b.size();
    if (tail < b.size() || riffEnd < b.size())
        s.audio.append({riffEnd, tail - riffEnd});
    const qint64 limit = riffEnd;
    qint64 at = 12;
    while (at + 8 <= limit) {
        const QByteArray id = b.mid(at, 4);
        qint64 len = le32(b, at + 4);
        const qint64 body = at + 8;
        if (body + len > limit)
            len = limit - body; // streams written without a final size
        if (id == "data") {
            s.audio.append({body, len});
        } else if (id == "id3 " || id == "ID3 ") {
            const QByteArray tag = b.mid(body, len);
            if (validId3Header(tag, 0))
                parseId3v2(tag, 0, s);
        } else if (id == "LIST" && b.mid(body, 4) == "INFO") {
            qint64 p = body + 4;
            while (p + 8 <= body + len) {
                const qint64 l = le32(b, p + 4);
                addItem(s, "riff:INFO/" + b.mid(p, 4), b.mid(p + 8, l),
                        QString::fromUtf8(b.mid(p + 8, l)).remove(QChar(0)));
                p += 8 + l + (l & 1);
            }
        } else if (id != "JUNK" && id != "PAD " && id != "junk" && id != "pad ") {
            addItem(s, "riff:" + id, b.mid(body, len));
        }
        at = body + len + (len & 1);
    }
}

// ---- WMA ------------------------------------------------------------------------------------

void snapshotAsf(const QByteArray &b, const QString &path, TagSnapshot &s)
{
    if (b.size() < 30) {
        markIncomplete(s, QStringLiteral("the ASF header cannot be read"), "wma:");
        return;
    }
    const qint64 header = qint64(qFromLittleEndian<quint64>(b.constData() + 16));
    if (header < 30 || header > b.size()) {
        markIncomplete(s, QStringLiteral("the ASF header cannot be read"), "wma:");
        return;
    }
    s.audio.append({header, b.size() - header});
    if (path.isEmpty())
        return;
    TagLib::FileStream stream(QFile::encodeName(path).constData(), true);
    TagLib::ASF::File file(&stream, false);
    TagLib::ASF::Tag *tag = file.isValid() ? file.tag() : nullptr;
    if (!tag) {
        markIncomplete(s, QStringLiteral("the ASF header cannot be read"), "wma:");
        return;
    }
    auto text = [](const TagLib::String &v) { return QString::fromStdWString(v.toWString()); };
    const std::array<QString, 5> described = AsfDescriptionTexts(*tag);
    for (size_t i = 0; i < described.size(); ++i)
        if (!described[i].isEmpty())
            addItem(s, QByteArray("wma:\x01") + kAsfDescriptionNames[i], described[i].toUtf8(), described[i]);
    // Several values of a name in the order the file gives them (asf_header.h).
    const QHash<QString, QString> extended = AsfExtendedDescriptionTexts(b.left(header));
    for (const auto &[name, stored] : tag->attributeListMap()) {
        TagLib::ASF::AttributeList list = stored;
        const auto first = extended.constFind(text(name));
        for (auto it = list.begin(); first != extended.constEnd() && it != list.end(); ++it)
            if (it != list.begin() && it->type() == TagLib::ASF::Attribute::UnicodeType
                && text(it->toString()) == *first) {
                const TagLib::ASF::Attribute a = *it;
                list.erase(it);
                list.prepend(a);
                break;
            }
        for (const TagLib::ASF::Attribute &a : list) {
            QByteArray value;
            QString t;
            switch (a.type()) {
            case TagLib::ASF::Attribute::UnicodeType:
                t = text(a.toString());
                value = t.toUtf8();
                break;
            case TagLib::ASF::Attribute::BoolType:
                value = QByteArray::number(a.toBool());
                break;
            case TagLib::ASF::Attribute::DWordType:
                value = QByteArray::number(a.toUInt());
                break;
            case TagLib::ASF::Attribute::QWordType:
                value = QByteArray::number(a.toULongLong());
                break;
            case TagLib::ASF::Attribute::WordType:
                value = QByteArray::number(a.toUShort());
                break;
            default: {
                const TagLib::ByteVector data = a.toByteVector();
                value = QByteArray(data.data(), qsizetype(data.size()));
                break;
            }
            }
            if (t.isEmpty() && a.type() != TagLib::ASF::Attribute::BytesType
                && a.type() != TagLib::ASF::Attribute::GuidType)
                t = QString::fromLatin1(value); // numbers by their text, as the readers show them
            addItem(s, "wma:" + QByteArray(name.toCString(true)),
                    QByteArray::number(int(a.type())) + ':' + QByteArray::number(a.language()) + ':'
                        + QByteArray::number(a.stream()) + ':' + value,
                    t);
        }
    }
}

// Walks two lists of byte ranges side by side in pieces of at most maxPiece bytes, asking same(atA,
// atB, n) of each piece; equal when the totals match and every piece is the same.
template<typename Same>
bool rangesEqualBy(const QList<Range> &ra, const QList<Range> &rb, qint64 maxPiece, Same same)
{
    qint64 ta = 0, tb = 0;
    for (const Range &r : ra)
        ta += r.second;
    for (const Range &r : rb)
        tb += r.second;
    if (ta != tb)
        return false;
    int ia = 0, ib = 0;
    qint64 oa = 0, ob = 0;
    while (ia < ra.size() && ib < rb.size()) {
        const qint64 n = qMin(maxPiece, qMin(ra[ia].second - oa, rb[ib].second - ob));
        if (n > 0 && !same(ra[ia].first + oa, rb[ib].first + ob, n))
            return false;
        oa += n;
        ob += n;
        if (oa == ra[ia].second) {
            ++ia;
            oa = 0;
        }
        if (ob == rb[ib].second) {
            ++ib;
            ob = 0;
        }
    }
    return true;
}

bool rangesEqual(const QByteArray &a, const QList<Range> &ra, const QByteArray &b, const QList<Range> &rb)
{
    return rangesEqualBy(ra, rb, std::numeric_limits<qint64>::max(), [&](qint64 atA, qint64 atB, qint64 n) {
        return std::memcmp(a.constData() + atA, b.constData() + atB, size_t(n)) == 0;
    });
}

// The same over two open files, read in blocks into one reused buffer: mapping every page of large
// files costs more than the comparison itself.
bool filesEqual(int fa, const QList<Range> &ra, int fb, const QList<Range> &rb)
{
    constexpr qint64 kBlock = 1 << 20;
    static thread_local std::vector<char> bufA(kBlock), bufB(kBlock);
    auto readFully = [](int fd, char *to, qint64 n, qint64 at) {
        while (n > 0) {
            const ssize_t got = ::pread(fd, to, size_t(n), off_t(at));
            if (got <= 0) {
                if (got < 0 && errno == EINTR)
                    continue;
                return false;
            }
            to += got;
            n -= got;
            at += got;
        }
        return true;
    };
    return rangesEqualBy(ra, rb, kBlock, [&](qint64 atA, qint64 atB, qint64 n) {
        return readFully(fa, bufA.data(), n, atA) && readFully(fb, bufB.data(), n, atB)
               && std::memcmp(bufA.data(), bufB.data(), size_t(n)) == 0;
    });
}

// A whole file, mapped into memory for the time of the check; the tag parsers touch only the pages
// they read.
class MappedFile {
public:
    explicit MappedFile(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        m_fd = fd;
        if (fd < 0)
            return;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            m_ok = true;
            m_size = size_t(st.st_size);
            if (m_size > 0) {
                m_map = ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, fd, 0);
                if (m_map == MAP_FAILED) {
                    m_map = nullptr;
                    m_ok = false;
                } else {
                    m_bytes = QByteArray::fromRawData(static_cast<const char *>(m_map), qsizetype(m_size));
                }
            }
        }
    }
    ~MappedFile()
    {
        if (m_map)
            ::munmap(m_map, m_size);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    bool ok() const { return m_ok; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    int m_fd = -1;
    void *m_map = nullptr;
    size_t m_size = 0;
    QByteArray m_bytes;
    bool m_ok = false;
};

} // namespace

QByteArray Id3v2ItemKey(const QByteArray &frameId)
{
    return "id3v2:" + (frameId.size() == 3 ? id3v22To23(frameId) : frameId);
}

qint64 FindMisplacedId3v2(const QByteArray &head)
{
    return FindMisplacedId3v2In(head);
}

TagSnapshot TakeTagSnapshot(const QByteArray &bytes, const QString &path)
{
    TagSnapshot s;
    s.content = DetectAudioContentFrom(bytes.size(), [&bytes](qint64 at, qint64 len) { return bytes.mid(at, len); });
    switch (s.content) {
    case AudioContent::Flac:
        snapshotFlac(bytes, s);
        break;
    case AudioContent::OggVorbis:
    case AudioContent::OggSpeex:
    case AudioContent::OggOpus:
    case AudioContent::OggFlac:
        snapshotOgg(bytes, s);
        break;
    case AudioContent::Mp4:
        snapshotMp4(bytes, s);
        break;
    case AudioContent::Wav:
        snapshotWav(bytes, s);
        break;
    case AudioContent::Asf:
        snapshotAsf(bytes, path, s);
        break;
    default:
        snapshotTaggedAtBothEnds(bytes, s);
        break;
    }
    return s;
}

TagSnapshot TakeTagSnapshot(const QString &path)
{
    const MappedFile f(path);
    return TakeTagSnapshot(f.bytes(), path);
}

void TagWriteExpectation::allow(const QByteArray &key)
{
    if (!m_allowed.contains(key))
        m_allowed.append(key);
}

void TagWriteExpectation::expect(const QList<QByteArray> &keys, const QString &text, Match match)
{
    for (const QByteArray &k : keys)
        allow(k);
    m_values.append({keys, text, match});
}

void TagWriteExpectation::keep(const QList<QByteArray> &keys)
{
    for (const QByteArray &k : keys)
        allow(k);
    m_kept.append(keys);
}

void TagWriteExpectation::expectRemoved(const QByteArray &prefix)
{
    allow(prefix + '*');
    m_removed.append(prefix);
}

void TagWriteExpectation::expectCountChange(const QByteArray &key, int delta, const QString &what)
{
    allow(key);
    m_counts.append({key, delta, true, what});
}

void TagWriteExpectation::expectCount(const QByteArray &key, int count, const QString &what)
{
    allow(key);
    m_counts.append({key, count, false, what});
}

void TagWriteExpectation::merge(const TagWriteExpectation &other)
{
    for (const QByteArray &k : other.m_allowed)
        allow(k);
    m_values += other.m_values;
    m_kept += other.m_kept;
    m_removed += other.m_removed;
    m_counts += other.m_counts;
}

void ExpectId3v2Text(TagWriteExpectation &e, const QByteArray &frame, const QString &value)
{
    using M = TagWriteExpectation::Match;
    const QByteArray key = "id3v2:" + frame;
    if (frame == "COMM" || frame == "WXXX")
        e.expect({key + '/'}, value);
    else if (frame == "USLT")
        e.expect({key + "/*"}, value);
    else if (frame == "POPM" || frame == "TCON")
        e.expect({key}, value, M::Present);
    else if (frame == "TDRC" || frame == "TYER") {
        e.expect({"id3v2:TDRC", "id3v2:TYER"}, value, M::Prefix);
        e.allow("id3v2:TDAT");
        e.allow("id3v2:TIME");
    } else if (frame.startsWith('T') || frame.startsWith('W'))
        e.expect({key}, value);
    else
        e.allow(key + '*');
}

void ExpectId3v1Text(TagWriteExpectation &e, const QByteArray &field, const QString &value)
{
    using M = TagWriteExpectation::Match;
    const bool latin1 = std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 256; });
    e.expect({"id3v1:" + field}, value, field == "genre" || field == "track" || !latin1 ? M::Present : M::Prefix);
    // A genre of the list takes the place of a genre byte outside it; no genre keeps that byte.
    if (field == "genre" && !value.trimmed().isEmpty())
        e.allow("id3v1:genrebyte");
    if (field == "track")
        e.allow("id3v1:comment");
    if (field == "comment")
        e.allow("id3v1:track");
}

namespace {

// A key, or with a closing '*' every key that starts with what comes before it.
bool keyMatches(const QByteArray &pattern, const QByteArray &key)
{
    return pattern.endsWith('*') ? key.startsWith(QByteArrayView(pattern).chopped(1)) : key == pattern;
}

// The values an item's text holds (zero characters between them).
QStringList itemValues(const TagItem &i)
{
    QStringList values = i.text.split(QChar(0));
    while (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    return values;
}

// The refusal of a write that changes a field it was not asked to change.
QString notAsked(const QByteArray &key, bool lost)
{
    const QString field = TagFieldName(QByteArray(key).replace('*', ""));
    return LangFormat(
        lost
            ? LanguageText("TagWriteCheck", 1, "The write would lose the field %s, which it was not asked to change")
            : LanguageText("TagWriteCheck", 2, "The write would change the field %s, which it was not asked to change"),
        {field});
}

} // namespace

bool TagWriteExpectation::allows(const QByteArray &key) const
{
    return std::any_of(m_allowed.begin(), m_allowed.end(), [&key](const QByteArray &a) { return keyMatches(a, key); });
}

QString TagWriteExpectation::verify(const TagSnapshot &before, const TagSnapshot &after, const QByteArray &beforeBytes,
                                    const QByteArray &afterBytes) const
{
    return verifyWith(before, after, [&] { return rangesEqual(beforeBytes, before.audio, afterBytes, after.audio); });
}

QString TagWriteExpectation::originalRefusal(const TagSnapshot &before, const TagSnapshot &after) const
{
    // A tag we cannot read completely may only be removed as a whole, or left exactly as it was, byte
    // for byte (when the write is about another tag).
    const bool keptAsItWas = !after.complete && after.incompleteReason == before.incompleteReason
                             && after.incompleteFamily == before.incompleteFamily && !before.incompleteBytes.isEmpty()
                             && after.incompleteBytes == before.incompleteBytes;
    if (!before.complete && !allows(before.incompleteFamily + '*') && !keptAsItWas)
        return LangFormat(
            LanguageText("TagWriteCheck", 3, "The tag of the file cannot be read completely (%s); it is not written"),
            {before.incompleteReason});
    return QString();
}

QString TagWriteExpectation::verifyWith(const TagSnapshot &before, const TagSnapshot &after,
                                        const std::function<bool()> &audioEqual) const
{
    if (const QString refused = originalRefusal(before, after); !refused.isEmpty())
        return refused;
    if (!after.complete && before.complete)
        return LangFormat(LanguageText("TagWriteCheck", 4, "The new tag cannot be read back (%s)"),
                          {after.incompleteReason});
    if (before.content != after.content)
        return LanguageText("TagWriteCheck", 5, "The new file no longer holds the same kind of audio");
    if (!audioEqual())
        return LanguageText("TagWriteCheck", 6, "The write would change the audio data");

    // Every field the write does not name keeps its values.
    QHash<QByteArray, QList<QByteArray>> old, now;
    for (const TagItem &i : before.items)
        if (!allows(i.key))
            old[i.key].append(i.value);
    for (const TagItem &i : after.items)
        if (!allows(i.key))
            now[i.key].append(i.value);
    QList<QByteArray> keys = old.keys();
    for (const QByteArray &k : now.keys())
        if (!old.contains(k))
            keys.append(k);
    std::sort(keys.begin(), keys.end());
    for (const QByteArray &k : keys) {
        QList<QByteArray> a = old.value(k), b = now.value(k);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b)
            return notAsked(k, b.isEmpty());
    }
    // Fields written with the text they show still show it.
    for (const QList<QByteArray> &keys : m_kept) {
        const auto shown = [&keys](const TagSnapshot &s) {
            QList<std::pair<QByteArray, QStringList>> out;
            for (const TagItem &i : s.items)
                if (std::any_of(keys.begin(), keys.end(), [&i](const QByteArray &k) { return keyMatches(k, i.key); }))
                    out.append({i.key, itemValues(i)});
            std::stable_sort(out.begin(), out.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
            return out;
        };
        const auto was = shown(before), now = shown(after);
        if (was != now)
            return notAsked(keys.first(), now.isEmpty());
    }

    // Every field the write names holds its new value. A field of several values (zero characters
    // between them in one item, or one item per value) holds the text they show joined.
    for (const Value &v : m_values) {
        const QString want = v.text.trimmed();
        bool found = false;
        QStringList allValues;
        for (const TagItem &i : after.items) {
            if (std::none_of(v.keys.begin(), v.keys.end(), [&i](const QByteArray &k) { return keyMatches(k, i.key); }))
                continue;
            const QStringList values = itemValues(i);
            allValues += values;
            const QString got = JoinFieldValues(values).trimmed();
            if (want.isEmpty()) {
                if (!got.isEmpty())
                    return LangFormat(LanguageText("TagWriteCheck", 7, "The field %s was not removed"),
                                      {TagFieldName(i.key)});
                continue;
            }
            switch (v.match) {
            case Match::Exact:
                found = got == want;
                break;
            case Match::Prefix:
                found = !got.isEmpty() && want.startsWith(got);
                break;
            case Match::Present:
                found = !i.value.isEmpty();
                break;
            }
            if (found)
                break;
        }
        if (!found && v.match == Match::Exact && allValues.size() > 1)
            found = JoinFieldValues(allValues).trimmed() == want;
        if (!want.isEmpty() && !found)
            return LangFormat(
                LanguageText("TagWriteCheck", 8, "The new value of the field %s was not stored"),
                {TagFieldName(v.keys.isEmpty() ? QByteArray() : QByteArray(v.keys.first()).replace('*', ""))});
    }
    for (const QByteArray &prefix : m_removed)
        for (const TagItem &i : after.items)
            if (i.key.startsWith(prefix))
                return LangFormat(LanguageText("TagWriteCheck", 9, "The tag was not removed (%s is still there)"),
                                  {TagFieldName(i.key)});
    // Items added or deleted are counted in the new file.
    for (const Count &c : m_counts) {
        const auto held = [&c](const TagSnapshot &s) {
            return int(
                std::count_if(s.items.begin(), s.items.end(), [&c](const TagItem &i) { return i.key == c.key; }));
        };
        const int want = c.relative ? held(before) + c.count : c.count;
        const int got = held(after);
        if (got != want)
            return LangFormat(LanguageText("TagWriteCheck", 10, "The new file would hold %d %s instead of %d"),
                              {got, c.what, want});
    }
    return QString();
}

namespace {
std::atomic<bool> g_checkEnabled {true};
} // namespace

void SetTagWriteCheckEnabled(bool enabled)
{
    g_checkEnabled = enabled;
}

QString CheckTagWrite(const QString &original, const QString &temp, const TagWriteExpectation &expectation,
                      bool *originalRefused)
{
    if (originalRefused)
        *originalRefused = false;
    if (!g_checkEnabled)
        return QString();
    const MappedFile before(original), after(temp);
    if (!before.ok() || !after.ok())
        return LanguageText("TagWriteCheck", 11, "The written file cannot be read back");
    const TagSnapshot a = TakeTagSnapshot(before.bytes(), original);
    const TagSnapshot b = TakeTagSnapshot(after.bytes(), temp);
    if (const QString refused = expectation.originalRefusal(a, b); !refused.isEmpty()) {
        if (originalRefused)
            *originalRefused = true;
        return refused;
    }
    return expectation.verifyWith(a, b, [&] { return filesEqual(before.fd(), a.audio, after.fd(), b.audio); });
}
