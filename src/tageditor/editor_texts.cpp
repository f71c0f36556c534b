#include "tageditor/editor_texts.h"

#include "platform/fileops.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/tag_records.h"

#include <QList>

namespace {

constexpr qint64 kMaxTextFile = 16 * 1024 * 1024;

QString withLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString withCrLf(const QString &text)
{
    QString out = withLf(text);
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

bool isSkippedDestination(const QByteArray &word)
{
    static const char *const kSkipped[] = {
        "fonttbl",      "colortbl",          "stylesheet", "info",      "pict",     "object",    "header",
        "headerl",      "headerr",           "headerf",    "footer",    "footerl",  "footerr",   "footerf",
        "listtable",    "listoverridetable", "rsidtbl",    "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore",         "filetbl",    "revtbl",    "fldinst",  "footnote",  "annotation",
        "bkmkstart",    "bkmkend",           "nonshppict", "shppict",   "template",
    };
    for (const char *s : kSkipped)
        if (word == s)
            return true;
    return false;
}

QChar namedCharacter(const QByteArray &word)
{
    static const struct {
        const char *word;
        char16_t ch;
    } kNamed[] = {
        {"emdash", u'\u2014'}, {"endash", u'\u2013'},    {"lquote", u'\u2018'},
        {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"bullet", u'\u2022'}, {"emspace", u'\u2003'},   {"enspace", u'\u2002'},
    };
    for (const auto &n : kNamed)
        if (word == n.word)
            return QChar(n.ch);
    return QChar();
}

} // namespace

bool LyricsTakenByKind(const QString &kind)
{
    return kind == TagKind::ID3v1v2 || kind == TagKind::ID3v2 || kind == TagKind::WMA || kind == TagKind::OGG ||
           kind == TagKind::APE || kind == TagKind::FLAC || kind == TagKind::MP4;
}

int WriteLyricsToRows(StringGrid &main, int top, int bottom, const QString &text)
{
    const QString cell = withCrLf(text);
    int changed = 0;
    for (int r = qMax(top, 1); r <= bottom && r < main.rowCount(); ++r)
        if (LyricsTakenByKind(main.cell(EditCol::TagsVersion, r)) && main.cell(EditCol::Lyrics, r) != cell) {
            main.setCell(EditCol::Lyrics, r, cell);
            ++changed;
        }
    return changed;
}

QString LyricsLabelText(const QString &word, const QString &text)
{
    if (text.isEmpty())
        return word;
    return QStringLiteral("%1 [%2]").arg(word).arg(withCrLf(text).size());
}

QString RtfToPlainText(const QByteArray &rtf)
{
    struct State {
        bool skip = false;
        int uc = 1; // characters that stand in for a \uN character
    };
    QList<State> stack{State()};
    QString out;
    int pendingSkip = 0; // fallback characters still to drop after a \uN
    const int n = int(rtf.size());
    auto put = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!stack.last().skip)
            out += c;
    };
    for (int i = 0; i < n;) {
        const char c = rtf.at(i);
        if (c == '{') {
            stack.append(stack.last());
            pendingSkip = 0;
            ++i;
        } else if (c == '}') {
            if (stack.size() > 1)
                stack.removeLast();
            pendingSkip = 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            put(QChar(TextCodec::windows1252ToUnicode(static_cast<unsigned char>(c))));
            ++i;
        } else if (i + 1 >= n) {
            ++i;
        } else {
            const char d = rtf.at(i + 1);
            if (d == '\'') {
                bool ok = false;
                const QByteArray hex = rtf.mid(i + 2, 2);
                const int byte = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
                i += 4;
                if (ok)
                    put(QChar(TextCodec::windows1252ToUnicode(static_cast<unsigned char>(byte))));
            } else if (d == '*') {
                stack.last().skip = true;
                i += 2;
            } else if (d == '\\' || d == '{' || d == '}') {
                put(QLatin1Char(d));
                i += 2;
            } else if (d == '~') {
                put(QChar(0x00A0));
                i += 2;
            } else if (d == '_') {
                put(QChar(0x2011));
                i += 2;
            } else if (d == '\r' || d == '\n') {
                // A backslash before a line break is a paragraph break.
                put(QLatin1Char('\n'));
                i += 2;
            } else if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z'))) {
                i += 2; // other control symbols (\- optional hyphen, \| ...) show
                        // nothing
            } else {
                int j = i + 1;
                while (j < n && ((rtf.at(j) >= 'a' && rtf.at(j) <= 'z') || (rtf.at(j) >= 'A' && rtf.at(j) <= 'Z')))
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                int k = j;
                if (k < n && (rtf.at(k) == '-' || (rtf.at(k) >= '0' && rtf.at(k) <= '9')))
                    ++k;
                while (k < n && rtf.at(k) >= '0' && rtf.at(k) <= '9')
                    ++k;
                const bool hasParam = k > j;
                const int param = hasParam ? rtf.mid(j, k - j).toInt() : 0;
                if (k < n && rtf.at(k) == ' ')
                    ++k; // the delimiting space belongs to the control word
                i = k;
                if (isSkippedDestination(word)) {
                    stack.last().skip = true;
                } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
                    put(QLatin1Char('\n'));
                } else if (word == "tab") {
                    put(QLatin1Char('\t'));
                } else if (word == "uc") {
                    stack.last().uc = qMax(param, 0);
                } else if (word == "u") {
                    const int code = param < 0 ? param + 65536 : param;
                    pendingSkip = 0;
                    if (!stack.last().skip)
                        out += QChar(char16_t(code));
                    pendingSkip = stack.last().uc;
                    continue;
                } else if (const QChar named = namedCharacter(word); !named.isNull()) {
                    put(named);
                }
            }
        }
    }
    // A document's last paragraph mark ends the text, it adds no empty line.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

bool ReadEditorTextFile(const QString &path, QString *text, QString *error)
{
    QByteArray bytes;
    const FileResult read = fileops::readWholeFile(path, kMaxTextFile, &bytes);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return false;
    }
    QString decoded;
    const TextCodec::Bom bom = TextCodec::detectBom(bytes.left(4));
    if (bytes.startsWith("{\\rtf")) {
        decoded = RtfToPlainText(bytes);
    } else if (bom.found) {
        TextCodec::StreamDecoder decoder(bom.encoding);
        decoder.decode(QByteArrayView(bytes).sliced(bom.length), decoded);
        decoder.finish(decoded);
    } else {
        decoded = TextCodec::decode8Bit(bytes);
    }
    if (text)
        *text = withLf(decoded);
    return true;
}

bool WriteEditorTextFile(const QString &path, const QString &text, QString *error)
{
    QString body = withCrLf(text);
    if (!body.isEmpty() && !body.endsWith(QStringLiteral("\r\n")))
        body += QStringLiteral("\r\n");
    const FileResult saved = fileops::saveWholeFile(path, body.toUtf8());
    if (!saved.ok && error)
        *error = saved.error;
    return saved.ok;
}
