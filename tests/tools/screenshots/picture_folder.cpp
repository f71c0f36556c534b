/*
 * Shows widgets and writes them as PNG files, counting the saved ones and listing the rest as
 * text. take() lets the window settle, then hands its picture to keep(), so a scene that goes
 * wrong adds a line to the list and the run goes on.
 */
#include "picture_folder.h"

#include "support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

PictureFolder::PictureFolder(const QString &path) : m_dir(path)
{
    QDir().mkpath(path);
}

void PictureFolder::take(QWidget *w, const QString &name)
{
    if (!w) {
        m_failures << name + QStringLiteral(": no such window");
        return;
    }
    if (!ShowSettled(w))
        m_failures << name + QStringLiteral(": not shown in time (taken as it stood)");
    keep(w->grab().toImage(), name);
}

void PictureFolder::keep(const QImage &image, const QString &name)
{
    // A null image is listed, not written; scenes pass QImage() to report a step that failed.
    if (!image.isNull() && image.save(m_dir.filePath(name + QStringLiteral(".png"))))
        ++m_saved;
    else
        m_failures << name + QStringLiteral(": not saved");
}

bool ShowSettled(QWidget *w)
{
    QWidget *window = w->window();
    if (!window->isVisible())
        window->show();
    const bool shown = testsupport::waitFor([window] {
        const QWindow *handle = window->windowHandle();
        return handle && handle->isExposed();
    });
    // waitForPostedWork() stands first so that it runs even when the window was not exposed in
    // time.
    return testsupport::waitForPostedWork() && shown;
}
