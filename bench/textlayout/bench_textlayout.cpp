// One huge text handed whole to the windows, measured where the user meets it:
//  - the program's start (the real program, up to its main window, in a child process) with a
//    language file whose Title column header and Open Catalog texts are 10 M characters each,
//    beside the same start with the shipped English file;
//  - the tag editor opening one file (the load job, the panels filled, the window painted) whose
//    lyrics are megabytes on one line, beside the same file without lyrics;
//  - the tag editor's cursor moving from a short title to a title of millions of characters
//    (panels, status bar, repaint), and the status bar's height before and after.
// Each case runs in a fresh child process that prints its time and its peak memory growth.
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "common/bench_fixtures.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/program_jobs.h"
#include "tageditor/editor_rows.h"
#include "tageditor/tag_editor_window.h"
#include "tags/tag_library.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/xiphcomment.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Words of a song text on one line, count characters long.
QString oneLine(qsizetype count)
{
    static const QString words = QStringLiteral("la luna canta sobre el mar, und die Nacht singt leise ");
    QString out;
    out.reserve(count);
    while (out.size() < count)
        out.append(QStringView(words).first(std::min(words.size(), count - out.size())));
    return out;
}

// The same amount of text in lines of about 56 characters.
QString manyLines(qsizetype count)
{
    QString out = oneLine(count);
    for (qsizetype i = 55; i < out.size(); i += 56)
        out[i] = u'\n';
    return out;
}

bool copyFixture(const char *name, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(QStringLiteral(QUAVREL_FIXTURE_DIR "/") + QLatin1String(name), to);
}

TagLib::String tagText(const QString &s)
{
    return TagLib::String(s.toStdWString());
}

bool mp3With(const QString &path, const QString &title, const QString &lyrics)
{
    if (!copyFixture("plain.mp3", path))
        return false;
    TagLib::MPEG::File f(QFile::encodeName(path).constData());
    TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
    tag->setTitle(tagText(title));
    tag->setArtist("Artist");
    if (!lyrics.isEmpty()) {
        auto *frame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
        frame->setLanguage("eng");
        frame->setText(tagText(lyrics));
        tag->addFrame(frame);
    }
    return f.save(TagLib::MPEG::File::ID3v2);
}

bool flacWith(const QString &path, const QString &lyrics)
{
    if (!copyFixture("tagged.flac", path))
        return false;
    TagLib::FLAC::File f(QFile::encodeName(path).constData());
    f.xiphComment(true)->addField("LYRICS", tagText(lyrics));
    return f.save();
}

// A language file: the shipped English file with the Title column header ([ColumnsHeaders] 2) and
// Open Catalog ([Catalog] 11) replaced by long texts, when long is set.
bool languageFile(const QString &path, bool longTexts)
{
    QFile in(QStringLiteral(QUAVREL_ENGLISH_FILE));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString big = oneLine(10'000'000);
    QByteArray out;
    QString section;
    for (const QByteArray &raw : in.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            section = line;
        const bool replace = longTexts
                             && ((section == QLatin1String("[ColumnsHeaders]") && line.startsWith(QLatin1String("2=")))
                                 || (section == QLatin1String("[Catalog]") && line.startsWith(QLatin1String("11="))));
        out += replace ? line.section(u'=', 0, 0).toUtf8() + '=' + big.toUtf8() : raw;
        out += '\n';
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

// The real program's start (it ends before showing its window, QUAVREL_REPORT_DATA_FOLDERS) with a
// private home naming the language file; returns the wall time in ms and the peak resident size.
std::pair<double, long> programStart(const QString &home, const QString &language)
{
    QDir(home).mkpath(QStringLiteral(".config/Quavrel"));
    QDir(home).mkpath(QStringLiteral(".local/share/Quavrel/Languages"));
    QFile reg(home + QStringLiteral("/.config/Quavrel/registry.reg"));
    if (reg.open(QIODevice::WriteOnly))
        reg.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quavrel\\General]\r\n"
                  "\"Language\"=\""
                  + language.toUtf8() + "\"\r\n\r\n");
    reg.close();
    // QUAVREL_BENCH_PROGRAM names another build of the program to start (an earlier one, say).
    const std::string program = qEnvironmentVariableIsEmpty("QUAVREL_BENCH_PROGRAM")
                                    ? std::string(QUAVREL_PROGRAM)
                                    : qEnvironmentVariable("QUAVREL_BENCH_PROGRAM").toStdString();
    std::vector<std::string> env {"HOME=" + home.toStdString(), "XDG_CONFIG_HOME=" + home.toStdString() + "/.config",
                                  "XDG_DATA_HOME=" + home.toStdString() + "/.local/share",
                                  "QUAVREL_REPORT_DATA_FOLDERS=1", "QT_QPA_PLATFORM=offscreen"};
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The peak is read by GNU time, whose own child starts small: a child this process spawns or
    // forks itself would count this process's peak as its own.
    const std::string peakFile = (home + QStringLiteral("/peak.txt")).toStdString();
    std::vector<std::string> args {"/usr/bin/time", "-f", "%M", "-o", peakFile, program};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return {0, 0};
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QFile peak(QString::fromStdString(peakFile));
    if (!peak.open(QIODevice::ReadOnly))
        return {ms, 0};
    return {ms, peak.readAll().trimmed().toLong()};
}

// Child mode: the tag editor, shown, loads files; then the cursor goes to the last row. Prints the
// time of the load (ms), of the move (ms), the peak growth (KiB) and the status bar's height before
// and after the move.
int editorChild(const QStringList &files)
{
    TagLibraryInitialise();
    RegisterProgramJobs();
    frmTagEdit = new TfrmTagEdit;
    frmTagEdit->resize(1000, 700);
    frmTagEdit->show();
    QApplication::processEvents();
    const long before = ProcStatusKb("VmRSS:");
    ResetPeakMemory();
    QElapsedTimer t;
    t.start();
    ResetToEmptyEditor(frmTagEdit->v1Grid(), frmTagEdit->mainGrid());
    StartProgressJob(QStringLiteral("Scanning Tags..."), QString(), ProgressJobCode::LoadTagEditor, 3);
    ProcessParam.FileList = files;
    if (JobRunner::instance().runTick() != JobRunner::Outcome::Completed
        || frmTagEdit->mainGrid().rowCount() != files.size() + 1)
        std::fprintf(stderr, "the load did not complete: %d rows\n", frmTagEdit->mainGrid().rowCount());
    frmTagEdit->AdvTabSet->setCurrentIndex(1);
    frmTagEdit->sg->setCurrentGridCell(1, 1);
    frmTagEdit->repaint();
    QApplication::processEvents();
    const double load = double(t.nsecsElapsed()) / 1e6;
    const int barBefore = frmTagEdit->AdvStatusBar->height();
    t.restart();
    frmTagEdit->sg->setCurrentGridCell(1, frmTagEdit->mainGrid().rowCount() - 1);
    frmTagEdit->repaint();
    QApplication::processEvents();
    const double move = double(t.nsecsElapsed()) / 1e6;
    // The title cell edited in place and left with Enter, nothing typed (declined past what a line
    // editor takes, with a message that is answered at once).
    ScriptedDialogs answers([](const QString &) {});
    Dialogs::setResponder(&answers);
    t.restart();
    frmTagEdit->sg->edit(frmTagEdit->sg->currentIndex());
    QApplication::processEvents();
    for (QLineEdit *e : frmTagEdit->sg->viewport()->findChildren<QLineEdit *>()) {
        if (!e->isVisible())
            continue;
        e->repaint();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
    }
    QApplication::processEvents();
    const double edit = double(t.nsecsElapsed()) / 1e6;
    std::printf("%.1f %.1f %ld %d %d %.1f\n", load, move, ProcStatusKb("VmHWM:") - before, barBefore,
                frmTagEdit->AdvStatusBar->height(), edit);
    std::fflush(stdout);
    std::_Exit(0);
}

struct EditorFigures {
    double load = 0, move = 0;
    long peakKb = 0;
    int barBefore = 0, barAfter = 0;
    double edit = 0;
};

EditorFigures editorRun(const QStringList &files)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList {QStringLiteral("--editor")} + files);
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(u' ');
    return {f.value(0).toDouble(), f.value(1).toDouble(), f.value(2).toLong(),
            f.value(3).toInt(),    f.value(4).toInt(),    f.value(5).toDouble()};
}

double mib(double kib)
{
    return kib / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--editor") == 0)
        return editorChild(app.arguments().mid(2));

    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "textlayout"));
    const QString home = tmp.filePath(QStringLiteral("home"));
    const QString languages = home + QStringLiteral("/.local/share/Quavrel/Languages/");
    QDir().mkpath(languages);
    if (!languageFile(languages + QStringLiteral("Plain.lng"), false)
        || !languageFile(languages + QStringLiteral("Long.lng"), true)) {
        std::fprintf(stderr, "could not write the language files\n");
        return 1;
    }
    const double longMb = double(QFileInfo(languages + QStringLiteral("Long.lng")).size()) / 1e6;
    std::printf("program start (child process, to its main window), median of 3 interleaved rounds\n");
    std::vector<double> plainMs, longMs, plainKb, longKb;
    programStart(home, QStringLiteral("Plain")); // a first start fills the new home's caches
    for (int round = 0; round < 3; ++round) {
        const auto [pm, pk] = programStart(home, QStringLiteral("Plain"));
        const auto [lm, lk] = programStart(home, QStringLiteral("Long"));
        plainMs.push_back(pm);
        longMs.push_back(lm);
        plainKb.push_back(double(pk));
        longKb.push_back(double(lk));
    }
    std::printf("  English file (baseline)                     %8.0f ms  peak %7.1f MiB\n", Median(plainMs),
                mib(Median(plainKb)));
    std::printf(
        "  two texts of 10 M characters (%.1f MB)       %8.0f ms  peak %7.1f MiB  (+%.1f MiB, %.1fx the file)\n",
        longMb, Median(longMs), mib(Median(longKb)), mib(Median(longKb) - Median(plainKb)),
        (Median(longKb) - Median(plainKb)) * 1024.0 / (longMb * 1e6));

    const QString dir = tmp.filePath(QStringLiteral("files"));
    QDir().mkpath(dir);
    struct Case {
        const char *what;
        QString file;
        double textMb;
    };
    const QString shortMp3 = dir + QStringLiteral("/short.mp3");
    std::vector<Case> cases;
    bool made = mp3With(shortMp3, QStringLiteral("Short title"), QString());
    const auto addMp3 = [&](const char *what, const QString &name, const QString &title, const QString &lyrics) {
        const QString path = dir + QLatin1Char('/') + name;
        made = made && mp3With(path, title, lyrics);
        const qsizetype longest = std::max(title.size(), lyrics.size());
        cases.push_back({what, path, longest > 1000 ? double(longest) * 2 / 1e6 : 0.0});
    };
    addMp3("MP3 without lyrics", QStringLiteral("none.mp3"), QStringLiteral("Title"), QString());
    addMp3("MP3, lyrics of 2.1 M characters on one line", QStringLiteral("l21.mp3"), QStringLiteral("Title"),
           oneLine(2'100'000));
    addMp3("MP3, lyrics of 4.2 M characters on one line", QStringLiteral("l42.mp3"), QStringLiteral("Title"),
           oneLine(4'200'000));
    addMp3("MP3, lyrics of 4.2 M characters in lines", QStringLiteral("m42.mp3"), QStringLiteral("Title"),
           manyLines(4'200'000));
    {
        const QString path = dir + QStringLiteral("/l20.flac");
        made = made && flacWith(path, oneLine(2'000'000));
        cases.push_back({"FLAC, lyrics of 2 M characters on one line", path, 4.0});
    }
    addMp3("MP3, title of 40,003 characters", QStringLiteral("t40k.mp3"), oneLine(40'003), QString());
    addMp3("MP3, title of 100,000 characters", QStringLiteral("t100k.mp3"), oneLine(100'000), QString());
    addMp3("MP3, title of 1 M characters", QStringLiteral("t1.mp3"), oneLine(1'000'000), QString());
    addMp3("MP3, title of 5 M characters", QStringLiteral("t5.mp3"), oneLine(5'000'000), QString());
    if (!made) {
        std::fprintf(stderr, "could not write the audio files\n");
        return 1;
    }
    std::printf(
        "tag editor: a short file and the case, loaded (job, panels, paint); then the cursor to the case's row;\n"
        "then its title edited in place and left with Enter\n");
    for (const Case &c : cases) {
        const EditorFigures f = editorRun({shortMp3, c.file});
        std::printf("  %-46s load %7.0f ms  move %7.0f ms  peak +%6.1f MiB (%4.1fx the text)  status bar %d -> %d px"
                    "  edit %6.0f ms\n",
                    c.what, f.load, f.move, mib(f.peakKb), c.textMb > 0 ? mib(f.peakKb) / (c.textMb / 1.048576) : 0.0,
                    f.barBefore, f.barAfter, f.edit);
    }
    return 0;
}
