#pragma once

// The desktop services the program asks for: opening web and mail addresses (and documents with
// their default program), showing a file in the file manager, moving files to the trash and starting
// programs. Everything goes through platformShell(); tests install a RecordingShell.

#include "platform/fileops.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

class PlatformShell {
public:
    virtual ~PlatformShell() = default;

    // Opens an http, https, ftp or mailto address, or a local file or folder (file URL), with the
    // desktop's default program. Other schemes are refused. False when nothing was opened.
    virtual bool openUrl(const QUrl &url) = 0;
    // Opens url as openUrl does and tells done (when given) whether it was opened: at once when that
    // is known at once, else from the event loop once the desktop's opener has answered. The system's
    // shell runs xdg-open and reads its exit status (xdg-open finds no browser: it exits with an
    // error); an opener that is still running (waiting for the program it started) never answers.
    // This one answers openUrl's result at once.
    virtual void openUrlThen(const QUrl &url, std::function<void(bool opened)> done);
    // Shows the file (or folder) selected in the file manager (freedesktop FileManager1 over D-Bus);
    // where that service is missing or fails, opens the folder that holds it.
    virtual bool showInFileManager(const QString &path) = 0;
    // Asks the file manager to show the properties of a file (freedesktop FileManager1
    // ShowItemProperties). False when no file manager offers it; the caller then shows its own.
    virtual bool showItemProperties(const QString &path) = 0;
    // Moves a file or folder to the desktop's trash. Never deletes permanently: when the trash cannot
    // take it, the file stays and the error says why.
    virtual FileResult moveToTrash(const QString &path) = 0;
    // Starts a program detached, with an argument list (never through a shell command line).
    virtual FileResult startProgram(const QString &program, const QStringList &arguments,
                                    const QString &workingDirectory = QString()) = 0;
};

// Why opening url through the shell failed, in a few words for a message: no program is set up
// for that kind of address ("no program is set up to open web pages"), a missing file, an address
// of a kind the program does not open.
QString UrlOpenFailureReason(const QUrl &url);
// Opens url through the shell in force (openUrlThen). When nothing opened it, a warning of one line
// says what failed and why ("<failed>: <reason>."), at once or when the opener has answered.
void OpenUrlOrReport(const QUrl &url, const QString &failed, QWidget *parent);

// The shell in force: the installed one, else the system's.
PlatformShell &platformShell();
// Installs a shell (nullptr: the system's again).
void setPlatformShell(PlatformShell *shell);
PlatformShell *installedPlatformShell();

// The real desktop services.
class SystemShell final : public PlatformShell {
public:
    bool openUrl(const QUrl &url) override;
    void openUrlThen(const QUrl &url, std::function<void(bool opened)> done) override;
    bool showInFileManager(const QString &path) override;
    bool showItemProperties(const QString &path) override;
    FileResult moveToTrash(const QString &path) override;
    FileResult startProgram(const QString &program, const QStringList &arguments,
                            const QString &workingDirectory = QString()) override;
    // Whether openUrl accepts the address.
    static bool isAllowedUrl(const QUrl &url);
    // The desktop's opener that openUrlThen runs and waits for: xdg-open found on PATH; empty in a
    // sandbox (Flatpak, Snap), where Qt asks the desktop portal instead and no exit status comes back.
    static QString desktopOpener();
};

// For tests: records every request instead of acting on it. Installs itself in its constructor and
// puts the previous shell back in its destructor. Requests succeed unless told otherwise;
// moveToTrash of an existing file removes it (as the trash would take it away) unless a failure is set.
class RecordingShell : public PlatformShell {
public:
    struct Call {
        enum Kind { OpenUrl, ShowInFileManager, MoveToTrash, StartProgram, ShowItemProperties };
        Kind kind = OpenUrl;
        QString target;           // the URL (as text), path or program
        QStringList arguments;    // StartProgram
        QString workingDirectory; // StartProgram
    };

    RecordingShell();
    ~RecordingShell() override;
    RecordingShell(const RecordingShell &) = delete;
    RecordingShell &operator=(const RecordingShell &) = delete;

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> callsOf(Call::Kind kind) const;
    // The targets of the calls of one kind, in order.
    QStringList targetsOf(Call::Kind kind) const;
    void clear() { m_calls.clear(); }

    // openUrl, showInFileManager and startProgram answer this (default true).
    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    // Every later moveToTrash fails with this text (empty: succeeds again).
    void setTrashError(const QString &error) { m_trashError = error; }
    // Whether a successful moveToTrash removes the file (default true).
    void setTrashRemovesFiles(bool removes) { m_trashRemoves = removes; }
    // What showItemProperties answers (default false: no file manager offers it).
    void setPropertiesShown(bool shown) { m_propertiesShown = shown; }

    bool openUrl(const QUrl &url) override;
    bool showInFileManager(const QString &path) override;
    bool showItemProperties(const QString &path) override;
    FileResult moveToTrash(const QString &path) override;
    FileResult startProgram(const QString &program, const QStringList &arguments,
                            const QString &workingDirectory = QString()) override;

private:
    PlatformShell *m_previous = nullptr;
    QList<Call> m_calls;
    bool m_succeeds = true;
    bool m_trashRemoves = true;
    bool m_propertiesShown = false;
    QString m_trashError;
};
