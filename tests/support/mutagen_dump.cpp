/*
 * Reads the tags of audio files through a Python script using mutagen and turns its output into
 * nested maps. The script gets the paths as arguments and prints, for each file, a line with a
 * form feed and the path, then sorted lines of key, tab and value. The C++ side starts it once for
 * all the paths, waits for its end and takes the output apart line by line, each form feed
 * choosing the file that the following lines belong to.
 */
#include "support/mutagen_dump.h"

#include "support/test_support.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The last 128 bytes are an ID3v1 tag only when the file does not end with an APE tag footer.
const char *const kDump = R"(import sys, mutagen
from mutagen.id3 import ID3, ID3NoHeaderError
from mutagen.apev2 import APEv2, APENoHeaderError
def id3v1(raw, out):
    if raw[-128:-125] == b'TAG' and raw[-32:-24] != b'APETAGEX':
        v1 = raw[-128:]
        v11 = v1[125] == 0 and v1[126] != 0
        for name, a, b in (('title', 3, 33), ('artist', 33, 63), ('album', 63, 93), ('year', 93, 97), ('comment', 97, 125 if v11 else 127)):
            v = v1[a:b].rstrip(b'\0 ').decode('latin-1')
            if v:
                out.append('v1:%s\t%s' % (name, v))
        if v11:
            out.append('v1:track\t%d' % v1[126])
        if v1[127] != 255:
            out.append('v1:genre\t%d' % v1[127])
def dump(p):
    out = []
    raw = open(p, 'rb').read()
    try:
        f = mutagen.File(p)
    except Exception:
        f = None
    # Raw AAC has no tags of its own; True Audio files may carry APE tags beside or instead of ID3;
    # Musepack and WavPack files may carry ID3 tags instead of APE.
    if f is not None and isinstance(f.tags, ID3) or p.endswith(('.mp3', '.wav', '.aac', '.tta')) \
            or (p.endswith(('.mpc', '.wv')) and raw[:3] == b'ID3'):
        try:
            t = f.tags if (f is not None and isinstance(f.tags, ID3)) else ID3(p, translate=False, load_v1=False)
            if p.endswith(('.mp3', '.tta')):
                t = ID3(p, translate=False, load_v1=False)
            for fr in t.values():
                out.append('v2:%s\t%s' % (fr.HashKey, fr._pprint()))
        except Exception:
            pass
        id3v1(raw, out)
        try:
            for k, v in APEv2(p).items():
                out.append('ape:%s\t%r' % (k.upper(), v.value if hasattr(v, 'value') else v))
        except Exception:
            pass
    elif f is not None and f.tags is not None:
        for k, v in f.tags.items():
            key = k.upper() if isinstance(k, str) else repr(k)
            vals = v if isinstance(v, list) else [v]
            for x in vals:
                x = getattr(x, 'value', x) if not isinstance(x, (str, bytes)) else x
                if x != '':
                    out.append('%s\t%r' % (key, x))
        for pic in getattr(f, 'pictures', []):
            out.append('PICTURE\t%d %s %d' % (pic.type, pic.mime, len(pic.data)))
    # The ID3v1 tag after the APE tag of a Musepack or WavPack file.
    if p.endswith(('.mpc', '.wv')) and raw[:3] != b'ID3':
        id3v1(raw, out)
    sys.stdout.buffer.write(b'\f' + p.encode('utf-8') + b'\n')
    for line in sorted(out):
        sys.stdout.buffer.write(line.encode('utf-8') + b'\n')
for p in sys.argv[1:]:
    dump(p)
)";

} // namespace

// Values of one key come in the script's sorted order, not the order in the file. APE items and
// the tags of other formats are printed with Python's repr, so a text keeps its quotes, as in 'So
// What'.
QMap<QString, QMap<QString, QStringList>> mutagenTagDump(const QStringList &paths)
{
    QMap<QString, QMap<QString, QStringList>> out;
    QProcess p;
    // With -c the script itself is not among the arguments it loops over: sys.argv[1:] holds just
    // the paths.
    p.start(python3(), QStringList {QStringLiteral("-c"), QString::fromLatin1(kDump)} + paths);
    // The wait has no time limit, and it also returns false when the interpreter cannot be
    // started. A file that cannot be opened ends the script with an error code. The failure is not
    // fatal: whatever was printed until then is still read below.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        ADD_FAILURE() << "mutagen failed: " << p.readAllStandardError().toStdString();
    QMap<QString, QStringList> *current = nullptr;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith('\f')) {
            // Looking the path up creates its entry, so a file without tags is in the result with
            // an empty map.
            current = &out[QString::fromUtf8(line.mid(1))];
            continue;
        }
        // Only the first tab separates, so a value may hold further tabs. Lines without a key are
        // passed over, among them the empty piece after the last line break.
        const qsizetype tab = line.indexOf('\t');
        if (current && tab > 0)
            (*current)[QString::fromUtf8(line.left(tab))].append(QString::fromUtf8(line.mid(tab + 1)));
    }
    return out;
}

} // namespace testsupport
