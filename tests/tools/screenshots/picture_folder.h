#pragma once

// Where the pictures go, and how a window is shown before its picture is taken.

#include <QDir>
#include <QStringList>

class QImage;
class QWidget;

class PictureFolder {
public:
    explicit PictureFolder(const QString &path);

    // Saves a picture of the widget as name.png once the window system shows it and its layout has
    // settled; a picture that cannot be taken or saved is listed in failures().
    void take(QWidget *w, const QString &name);
    // Saves a picture made otherwise (a whole screen, a decoded file) as name.png.
    void keep(const QImage &image, const QString &name);

    QString path() const { return m_dir.path(); }
    int saved() const { return m_saved; }
    QStringList failures() const { return m_failures; }

private:
    QDir m_dir;
    int m_saved = 0;
    QStringList m_failures;
};

// Shows the window if needed and waits until the window system shows it and its posted work (layout,
// deferred fits) has run; false when it never did.
bool ShowSettled(QWidget *w);

// Scenes: each sets up windows as a user would see them and takes their pictures.
void TakeProgramWindowPictures(PictureFolder &folder); // every window, English and long texts
void TakeToolWindowPictures(PictureFolder &folder);    // file-name tools, copy/move, playlists, export
void TakeTagEditorPictures(PictureFolder &folder);     // tag editor, its dialogs and picture viewer
void TakeStylePictures(PictureFolder &folder);         // program and grid styles (they stay set)
