// Times, on generated files (median of five interleaved rounds), the two files the program reads at
// start: a language file of 100,000 and of 1,000,000 sections (TLanguageIni::fromFile) and a
// settings store of 300,000 keys (RegistryStore), each beside reading the same file and decoding it
// into one QString. Then measures, in fresh child processes, the peak memory growth of each load
// and what the loaded object keeps, beside the file's size.
//
//   bench_startfiles [folder]

#include "common/bench_fixtures.h"

#include "language/language_ini.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sections of one or two short entries, the shape of a real language file.
QByteArray languageFile(int sections)
{
    QByteArray text;
    for (int i = 0; i < sections; ++i) {
        text += "[S" + QByteArray::number(i) + "]\n1=T" + QByteArray::number(i) + "\n";
        if (i % 2)
            text += "2=Text\n";
    }
    return text;
}

// Keys with a text and a number each, as the store writes them.
QByteArray settingsStore(int keys)
{
    QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Quavrel]\n\n";
    for (int i = 0; i < keys; ++i)
        text += "[HKEY_CURRENT_USER\\Software\\Quavrel\\Key" + QByteArray::number(i) + "]\n\"Name\"=\"Value number "
                + QByteArray::number(i) + "\"\n\"Count\"=dword:0000000" + QByteArray::number(i % 10) + "\n\n";
    return text;
}

QString readAndDecode(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool loadLanguage(const QString &path)
{
    return !TLanguageIni::fromFile(path)->isEmpty();
}

bool loadStore(const QString &path)
{
    return RegistryStore(path).loadProblems().isEmpty();
}

// Child modes: the peak memory growth of one load, and what the loaded object keeps.
int measureMemory(const QString &mode, const QString &path)
{
    ResetPeakMemory();
    const long before = ProcStatusKb("VmRSS:");
    long after = 0;
    if (mode == QLatin1String("--language")) {
        const auto ini = TLanguageIni::fromFile(path);
        after = ProcStatusKb("VmRSS:");
    } else if (mode == QLatin1String("--store")) {
        const RegistryStore store(path);
        after = ProcStatusKb("VmRSS:");
    } else {
        const QString text = readAndDecode(path);
        after = ProcStatusKb("VmRSS:");
    }
    std::printf("%ld %ld\n", ProcStatusKb("VmHWM:") - before, after - before);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1].startsWith(QLatin1String("--")))
        return measureMemory(args[1], args[2]);

    QTemporaryDir dir(WorkFolderPattern(argc, argv, "startfiles"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    const struct {
        const char *what;
        const char *mode;
        QString path;
        QByteArray bytes;
        std::function<bool(const QString &)> load;
    } files[] = {
        {"language file, 100,000 sections", "--language", dir.filePath(QStringLiteral("small.lng")),
         languageFile(100000), loadLanguage},
        {"language file, 1,000,000 sections", "--language", dir.filePath(QStringLiteral("large.lng")),
         languageFile(1000000), loadLanguage},
        {"settings store, 300,000 keys", "--store", dir.filePath(QStringLiteral("registry.reg")), settingsStore(300000),
         loadStore},
    };
    for (const auto &f : files) {
        if (!writeFile(f.path, f.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.path));
            return 1;
        }
        const std::vector<double> ms = InterleavedMediansMs(
            5, {CheckedRun("read and decode", [&] { return !readAndDecode(f.path).isEmpty(); }),
                CheckedRun(f.what, [&] { return f.load(f.path); })});
        const auto [basePeak, baseKept] = MemoryOfChild("--decode", f.path);
        const auto [peak, kept] = MemoryOfChild(f.mode, f.path);
        const double fileKb = f.bytes.size() / 1024.0;
        std::printf("%s: %.1f MiB\n", f.what, fileKb / 1024);
        std::printf("  read + decode (baseline) %8.1f ms   peak %7.1f MiB (%.2fx file)\n", ms[0], basePeak / 1024.0,
                    basePeak / fileKb);
        std::printf("  load                     %8.1f ms   peak %7.1f MiB (%.2fx file), kept %.1f MiB (%.2fx)   "
                    "time %.2fx baseline\n",
                    ms[1], peak / 1024.0, peak / fileKb, kept / 1024.0, kept / fileKb, ms[1] / ms[0]);
    }
    return 0;
}
