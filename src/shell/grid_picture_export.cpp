/*
 * Grabs a widget as an image and either saves it under a name the user picks or puts it on the
 * clipboard. The filter chosen in the dialog is turned back into a number, which together with the
 * name decides the target.
 */
#include "shell/grid_picture_export.h"

#include "platform/dialogs.h"
#include "document/catalog_hooks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace {

// The position plus one is the filter index, and the chosen filter is recognised by its exact
// text.
const char *const Filters[] = {"JPEG Image File [*.jpg] (*.jpg)", "Bitmap Image File [*.bmp] (*.bmp)",
                               "All Files [*.*] (*)"};

} // namespace

QString GridPictureFilter()
{
    return QStringList {QLatin1String(Filters[0]), QLatin1String(Filters[1]), QLatin1String(Filters[2])}.join(
        QLatin1String(";;"));
}

QImage GridPicture(QWidget *view)
{
    // Without a view the image is null, which GridPictureToClipboard tests for so that the
    // clipboard keeps its content.
    return view ? view->grab().toImage() : QImage();
}

void ExportGridPictureCommand(QWidget *view, int filterIndex)
{
    QWidget *parent = catalogHooks().dialogParent ? catalogHooks().dialogParent() : nullptr;
    // Clamped to the table: 0 preselects the first entry, 9 the third.
    QString selected = QLatin1String(Filters[std::clamp(filterIndex, 1, 3) - 1]);
    const QString chosen = Dialogs::getSaveFileName(parent, QStringLiteral("Save Picture"), QString(),
                                                    GridPictureFilter(), &selected);
    if (chosen.isEmpty())
        return;
    // Stays as passed in when the dialog returns a filter text that matches no entry.
    int index = filterIndex;
    for (int i = 0; i < 3; ++i)
        if (selected == QLatin1String(Filters[i]))
            index = i + 1;
    const GridPictureTarget target = GridPictureTargetFor(chosen, index);
    const FileResult r = SaveGridPicture(GridPicture(view), target);
    if (!r)
        Dialogs::messageBox(QStringLiteral("Cannot save the picture \"%1\": %2").arg(target.path, r.error),
                            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, parent);
}

void GridPictureToClipboard(QWidget *view)
{
    const QImage picture = GridPicture(view);
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(picture);
}
