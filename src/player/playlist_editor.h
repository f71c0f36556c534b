#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class PlayerCore;
class StringGridView;
class QWidget;

// What the playlist editor shows or asks of the window around it. Every hook is optional.
struct PlaylistEditorHooks {
    std::function<void(const QString &)> setStatus; // the status bar's one panel
    std::function<void(const QString &)> setTitle;  // the playlist file's name
    std::function<void()> fitTitleColumn;
    std::function<QWidget *()> dialogParent;
    std::function<void(const QString &path)> rememberPlaylist; // the LastPlaylist setting
    std::function<void(const QString &path)> showProperties;   // File Properties of a file
};

// The playlist editor's commands over the playlist grid: New, Open and Save of playlist files
// (.qvp, .m3u, .pls), Add Files, Add Folder, removing the selected rows, playing the selected row,
// fade-out, and the status text of the selection.
class PlaylistEditor : public QObject {
    Q_OBJECT
public:
    PlaylistEditor(PlayerCore *core, StringGridView *view, QObject *parent = nullptr);

    PlaylistEditorHooks hooks;
    // The titles of the Open and Save dialogs (the language's, once one is applied).
    QString openDialogTitle = QStringLiteral("Open Playlist");
    QString saveDialogTitle = QStringLiteral("Save Playlist");

    // The file dialogs' filters ("description|patterns" pairs).
    static const QString OpenFilter;
    static const QString SaveFilter;
    static const QString AddFilesFilter;

    void New();
    void UpdateStatus();
    void RemoveSelected();
    // The selection's top row plays (a missing file goes on with the next row).
    void PlaySelected();
    void FadeOut();
    void PropertiesOfSelected();
    // Rows top to bottom dragged onto row dropRow: moved there and selected, the current row kept
    // on its file.
    void MoveRows(int top, int bottom, int dropRow);

    // The dialogs, then the work below.
    void Open();
    void Save();
    void AddFiles();
    void AddFolder();

    // Reads a playlist file into the playlist; only a complete read replaces the rows. False
    // (after one message naming the file, and the line where it went wrong, or saying that there
    // was not memory enough for it) when nothing changed.
    bool OpenFile(const QString &path);
    // Writes the playlist; false (after a message) when the file could not be written.
    bool SaveFile(const QString &path);
    // The files of a folder and all its sub-folders that the player takes, in folder order.
    // Folders and files whose names cannot be kept go to leftOut.
    static QStringList PlayableFilesBelow(const QString &folder, QStringList *leftOut = nullptr);
    // Tells the user which folders and files were left out, when there are any.
    static void TellLeftOut(const QStringList &leftOut, QWidget *parent);

private:
    QWidget *parentWidget() const;
    bool readFile(const QString &path); // OpenFile but for a want of memory
    void afterRowsChanged();
    // The playlist takes the name of the file it was read from or written to.
    void remember(const QString &path);
    PlayerCore *m_core;
    StringGridView *m_view;
    QString m_lastName; // the name the two playlist dialogs share
    // The playlist's total duration, counted once after each change of its rows (-1: not yet).
    qint64 m_totalSeconds = -1;
};
