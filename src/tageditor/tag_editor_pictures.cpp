// The tag editor's pictures, lyrics and comment texts: the thumbnails and their
// commands, the picture viewer, and the two text editors with their files and
// popups. The work itself is done by editor_pictures, picture_jobs and
// editor_texts.

#include "tageditor/tag_editor_window.h"

#include "catalog/cancelled_files.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "language/language_ini.h"
#include "platform/dialog_filter.h"
#include "platform/dialogs.h"
#include "platform/fileops.h"
#include "platform/line_box.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "tageditor/editor_panel_state.h"
#include "tageditor/editor_texts.h"
#include "tageditor/picture_viewer_window.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/text_box_view.h"
#include "tags/tag_options.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

// Thumbnail pixels per side; the icon size, the grid cells and the list's height derive from it.
constexpr int kThumbnailSize = 82;
// Each thumbnail item carries its picture: the bytes under this role, the mime type under the next
// one, and the comment as the item's text. thumbnailPicture builds the picture again from these
// three.
constexpr int kDataRole = Qt::UserRole;
constexpr int kMimeRole = Qt::UserRole + 1;

QString textFilter()
{
    // The callers preselect an entry by its exact text, so a change to one of these entries must
    // be made in loadTextInto and saveTextOf too.
    return QStringLiteral("Text Files [*.txt] (*.txt);;Formatted Text [*.rtf] (*.rtf);;"
                          "All Known [*.txt,*.rtf] (*.txt *.rtf);;All Files (*)");
}

// The title and filter of one of the editor's file dialogs as the language set them: the title
// always, the filter (in the language file's description|patterns form) only once a language gave
// one. Without it the dialog shows builtIn, preselecting selected.
struct DialogTexts {
    QString title;
    QString filter;
    QString selected;
};
DialogTexts dialogTexts(const QObject *editor, const char *dialog, const QString &builtIn, const QString &selected)
{
    // The language's texts are properties on a child object of the editor with the dialog's name.
    // Without that object the title is empty and the built-in filter is used.
    const QObject *d = editor->findChild<QObject *>(QString::fromLatin1(dialog));
    const QString title = d ? d->property("Title").toString() : QString();
    // Tests whether the property is set, not whether it has text, so an empty filter set by a
    // language still replaces the built-in one.
    if (!d || !d->property("Filter").isValid())
        return {title, builtIn, selected};
    return {title, QtNameFilter(d->property("Filter").toString()), QString()};
}

QString imageWord()
{
    return Lang(QStringLiteral("TagsEditor"), 91, QStringLiteral("Image"));
}

void showError(QWidget *parent, const QString &caption, const QString &text)
{
    Dialogs::messageBox(text, Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, parent, caption);
}

// The catalog's side of an editor row whose pictures changed: the catalog is
// marked changed when the row came from it, and its picture cells follow when
// the editor refreshes the catalog.
void updateCatalogPictures(const StringGrid &v1, const StringGrid &main, int row, bool refresh)
{
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return;
    bool linked = false;
    // Only a cell that holds a number sets linked; an empty one, as for files without a catalog
    // row, leaves it false.
    v1.cell(V1Col::CatalogRow, row).toInt(&linked);
    // A copy that succeeds also counts as a link, even where the row has no catalog number.
    if (refresh && CopyPictureCellsToCatalog(v1, main, row, doc->sg(), doc->sgtmp(), FilterActive))
        linked = true;
    if (linked)
        CatalogSaved = false;
}

} // namespace

// Wires the signals and hands the job bodies over. It must run once, after the widgets, menus and
// actions exist: a second call would connect each handler twice, so that one click runs a command
// two times.
void TfrmTagEdit::connectPicturesAndTexts()
{
    loadPictures = [this](const QString &path) { LoadPictures(path); };

    // The information line wraps rather than pushing the panel wider.
    lblSongImg->setWordWrap(true);
    // Ignored drops the label's own width from the layout, so a long line cannot widen the panel.
    lblSongImg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ThList->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
    ThList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ThList->setMovement(QListView::Static);
    ThList->setResizeMode(QListView::Adjust);
    ThList->setWrapping(true);
    ThList->setUniformItemSizes(true);
    // Cells of 96 by 104 pixels in a list 112 high, which leaves room for one row of thumbnails at
    // a time.
    ThList->setGridSize(QSize(kThumbnailSize + 14, kThumbnailSize + 22));
    ThList->setFixedHeight(kThumbnailSize + 30);
    ThList->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click or a move of the current thumbnail shows the selected picture's
    // comment and details.
    const auto show = [this] {
        // ShowSelectedPicture moves the current row itself, which would bring it back here; the
        // flag stops that loop and also keeps it quiet while thumbnails are filled or removed.
        if (!m_inShowPicture)
            ShowSelectedPicture();
    };
    // Clicks are needed beside changes of the current item: a click on the thumbnail that is
    // already current can change the selection without moving it.
    connect(ThList, &QListWidget::itemClicked, this, show);
    connect(ThList, &QListWidget::currentItemChanged, this, show);
    connect(ThList, &QListWidget::itemDoubleClicked, this, [this] { mPicFullSizeClick(); });
    // However the list is emptied (another row, several rows, the last picture deleted), the
    // information line no longer describes a picture.
    // (Bound to the label and the model alone: the window's destruction empties the list too.)
    const auto emptied = [label = lblSongImg, model = ThList->model()] {
        if (model->rowCount() == 0)
            label->setText(imageWord());
    };
    // Both signals are needed: clearing the list resets the model, while taking a single item out
    // reports removed rows.
    connect(ThList->model(), &QAbstractItemModel::modelReset, lblSongImg, emptied);
    connect(ThList->model(), &QAbstractItemModel::rowsRemoved, lblSongImg, emptied);
    connect(ThList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Brought up to date just before the popup opens, since selection and rows may have
        // changed since the last time.
        UpdatePictureMenu(true);
        AdvPopupMenuImg->exec(ThList->viewport()->mapToGlobal(pos));
    });
    connect(mPic, &QMenu::aboutToShow, this, [this] { UpdatePictureMenu(false); });
    connect(edPicComment, &QLineEdit::textChanged, this, [this] { edPicCommentChange(); });

    for (QAction *a : {mOpenPic, pImgAdd})
        connect(a, &QAction::triggered, this, [this] { mOpenPicClick(); });
    for (QAction *a : {mSavePic, pImgSaveSel})
        connect(a, &QAction::triggered, this, [this] { mSavePicClick(); });
    for (QAction *a : {mSaveAllPic, pImgSaveAll})
        connect(a, &QAction::triggered, this, [this] { mSaveAllPicClick(); });
    for (QAction *a : {mPicDel, pImgDelSel})
        connect(a, &QAction::triggered, this, [this] { mPicDelClick(); });
    for (QAction *a : {mPicDelAll, pImgDelAll})
        connect(a, &QAction::triggered, this, [this] { mPicDelAllClick(); });
    for (QAction *a : {mPicFullSize, pImgFullSize})
        connect(a, &QAction::triggered, this, [this] { mPicFullSizeClick(); });
    // The triggered action passes its new check state on, and the handler copies it to the other
    // menu's action.
    for (QAction *a : {mPicAnimate, pImgAnimate})
        connect(a, &QAction::triggered, this, [this](bool on) { mPicAnimateClick(on); });
    connect(sbtnLoadImg, &QPushButton::clicked, this, [this] { mOpenPicClick(); });
    connect(sbtnSaveImg, &QPushButton::clicked, this, [this] { mSavePicClick(); });
    connect(sbtnDelPic, &QPushButton::clicked, this, [this] { mPicDelClick(); });

    connect(memSongText, &QPlainTextEdit::textChanged, this, [this] { memSongTextChange(); });
    connect(mOpenText, &QAction::triggered, this, [this] { mOpenTextClick(); });
    connect(mSaveText, &QAction::triggered, this, [this] { mSaveTextClick(); });
    connect(sbtnLoadText, &QPushButton::clicked, this, [this] { mOpenTextClick(); });
    connect(sbtnSaveText, &QPushButton::clicked, this, [this] { mSaveTextClick(); });
    connect(sbtnDelText, &QPushButton::clicked, this, [this] {
        // When this changes the box's text, memSongTextChange carries the empty lyrics into the
        // selected rows. A disabled box is left alone.
        if (memSongText->isEnabled())
            ShowInTextBox(memSongText, QString());
    });

    // The text editors' popups.
    const auto wireText = [this](QMenu *menu, QPlainTextEdit *editor, const QString &prefix, bool lyrics) {
        // Finds an action by prefix and name, such as pLyricsUndo or pCommentCut. The result goes
        // to connect unchecked, so a renamed action silently loses its command apart from a Qt
        // warning.
        const auto item = [menu, prefix](const char *name) {
            return menu->findChild<QAction *>(prefix + QLatin1String(name));
        };
        connect(item("Undo"), &QAction::triggered, editor, &QPlainTextEdit::undo);
        connect(item("Cut"), &QAction::triggered, editor, &QPlainTextEdit::cut);
        connect(item("Copy"), &QAction::triggered, editor, &QPlainTextEdit::copy);
        connect(item("Paste"), &QAction::triggered, editor, &QPlainTextEdit::paste);
        // textCursor returns a copy, but removing text through it still edits the editor's
        // document.
        connect(item("Delete"), &QAction::triggered, editor, [editor] { editor->textCursor().removeSelectedText(); });
        connect(item("SelAll"), &QAction::triggered, editor, &QPlainTextEdit::selectAll);
        connect(item("LoadFile"), &QAction::triggered, this,
                [this, lyrics] { lyrics ? mOpenTextClick() : pCommentLoadFileClick(); });
        connect(item("SaveFile"), &QAction::triggered, this,
                [this, lyrics] { lyrics ? mSaveTextClick() : pCommentSaveFileClick(); });
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QWidget::customContextMenuRequested, this, [this, menu, editor](const QPoint &pos) {
            updateTextPopup(menu, editor);
            menu->exec(editor->viewport()->mapToGlobal(pos));
        });
    };
    wireText(AdvPMLyrics, memSongText, QStringLiteral("pLyrics"), true);
    wireText(AdvPMComment, memComment, QStringLiteral("pComment"), false);

    // The end of a picture job: after Cancel, how many of its files it changed; then the files it
    // passed over or could not change.
    const auto tellEnd = [this](JobRunner &r, const PictureJobResult &result, const QString &unknownKindText) {
        QWidget *parent = r.ui() ? r.ui()->messageParent() : this;
        if (result.cancelled)
            TellCancelledFiles(parent, FilesWork::Written, result.rowsChanged, result.total);
        const QString text = PictureJobMessage(result, unknownKindText);
        if (!text.isEmpty())
            showError(parent, windowTitle(), text);
    };
    // The bodies run later, when the job starts, and only then read the selection, the writer and
    // m_pendingPicture. They hold this window, so they must not run after it is gone.
    SetPictureJobBodies(
        [this, tellEnd](JobRunner &r) {
            const QRect area = selectionArea();
            // A pictureWriter that is set takes the place of the tag layer's own. The range covers
            // all rows from the top to the bottom of the selection.
            const PictureJobResult result = RunAddPicture(
                r, pictureWriter ? *pictureWriter : TagLayerPictureWriter(), v1Grid(), mainGrid(), area.top(),
                area.bottom(), m_pendingPicture, TagOptions::PictureBytesWord(), pictureHooks(r));
            tellEnd(r, result, Lang(QStringLiteral("Strings"), 39, QStringLiteral("Unknown Tag Version")));
        },
        [this, tellEnd](JobRunner &r) {
            const QRect area = selectionArea();
            const PictureJobResult result = RunDeletePictures(
                r, pictureWriter ? *pictureWriter : TagLayerPictureWriter(), v1Grid(), mainGrid(), area.top(),
                area.bottom(), pictureHooks(r));
            tellEnd(r, result, QString());
        });
}

PictureJobHooks TfrmTagEdit::pictureHooks(JobRunner &runner)
{
    // The hooks keep references to the runner and this window, so they are good only for the job
    // they were made for.
    PictureJobHooks hooks;
    hooks.showFile = [&runner](const QString &file) {
        if (runner.ui())
            runner.ui()->setProgressText(file);
    };
    hooks.addThumbnail = [this](const EditorPicture &picture) { addThumbnail(picture); };
    hooks.removeFirstThumbnail = [this] {
        // takeItem hands the item over to the caller, so it must be deleted here. An empty list is
        // passed over.
        if (ThList->count() > 0)
            delete ThList->takeItem(0);
    };
    hooks.catalogUpdate = [this](const StringGrid &v1, const StringGrid &main, int row) {
        // The check box is read for each row, so the setting in force at that moment counts.
        updateCatalogPictures(v1, main, row, mRefreshInCatalog->isChecked());
    };
    return hooks;
}

void TfrmTagEdit::runPictureJob(int code, const QString &caption)
{
    // StartProgressJob sets the job up and the progress window then runs it. Either way this
    // method returns after the run, which lets AddPictureFile drop the pending picture right
    // afterwards.
    StartProgressJob(caption, QString(), qint16(code), 0, code == ProgressJobCode::DeletePictures);
    if (frmProgress)
        frmProgress->exec();
    else
        JobRunner::instance().runTick();
}

// ---- Thumbnails

void TfrmTagEdit::addThumbnail(const EditorPicture &picture)
{
    QImage image;
    image.loadFromData(picture.data);
    // A transparent pixmap stands in for bytes that cannot be decoded, so that picture still gets
    // a thumbnail and the ones after it keep their positions.
    QPixmap pixmap(kThumbnailSize, kThumbnailSize);
    pixmap.fill(Qt::transparent);
    if (!image.isNull()) {
        // Keeps the proportions: a picture of 1000 by 500 becomes 82 by 41.
        const QImage scaled = image.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
        pixmap = QPixmap::fromImage(scaled);
    }
    // Passing the list to the constructor appends the item and gives the list its ownership.
    auto *item = new QListWidgetItem(QIcon(pixmap), picture.caption, ThList);
    item->setData(kDataRole, picture.data);
    item->setData(kMimeRole, picture.mime);
    item->setToolTip(picture.name);
}

EditorPicture TfrmTagEdit::thumbnailPicture(int index) const
{
    const QListWidgetItem *item = ThList->item(index);
    if (!item)
        return {};
    // The item's text is taken as the comment, so an edit that edPicCommentChange wrote there is
    // included. An index outside the list gave an empty picture above.
    return DescribePicture(item->data(kDataRole).toByteArray(), item->data(kMimeRole).toString(), item->text());
}

QList<int> TfrmTagEdit::selectedThumbnails() const
{
    QList<int> out;
    // Walks the rows in order, so the indexes come out ascending; mPicDelClick depends on that.
    for (int i = 0; i < ThList->count(); ++i)
        if (ThList->item(i)->isSelected())
            out << i;
    return out;
}

void TfrmTagEdit::LoadPictures(const QString &file)
{
    // The old flag is kept and put back rather than simply cleared, so a call made while the flag
    // is already up does not lower it for its caller.
    const bool was = m_inShowPicture;
    m_inShowPicture = true;
    ThList->clear();
    // The comments come from the editor's cell, not the file, so an unsaved edit still shows. With
    // several rows selected the top one counts.
    const QString comments = mainGrid().cell(EditCol::ImageComment, selectionArea().top());
    for (const EditorPicture &p : ReadEditorPictures(file, comments))
        addThumbnail(p);
    m_inShowPicture = was;
    // The signals were ignored while the list was filled, so the panel is refreshed once here.
    ShowSelectedPicture();
}

void TfrmTagEdit::ShowSelectedPicture()
{
    // The flag also covers edPicComment: filling the box sends textChanged, and edPicCommentChange
    // would otherwise take the shown text for an edit.
    const bool was = m_inShowPicture;
    m_inShowPicture = true;
    const int count = ThList->count();
    if (count == 0) {
        lblSongImg->setText(imageWord());
        edPicComment->clear();
    } else {
        QList<int> selected = selectedThumbnails();
        QString comment;
        if (selected.isEmpty()) {
            // With thumbnails but no selection, the first one is selected, so the commands and the
            // comment box have a picture to work on.
            ThList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            comment = ThList->item(0)->text();
        } else if (selected.size() == 1) {
            // Current and selected can differ: with 1 and 2 selected, a Ctrl click on 2 deselects
            // it but leaves it current. The current row then moves to 1, so that details and
            // comment describe the same picture.
            if (ThList->currentRow() != selected.first())
                ThList->setCurrentRow(selected.first(), QItemSelectionModel::Current);
            comment = ThList->item(selected.first())->text();
        } else {
            // Several selected pictures show the no-changes text, which edPicCommentChange does
            // not write back.
            comment = noChangesText();
        }
        ShowInLineBox(edPicComment, comment);
        // currentRow is -1 when there is no current thumbnail; the details then describe the
        // first.
        const int current = qMax(ThList->currentRow(), 0);
        const EditorPicture p = thumbnailPicture(current);
        lblSongImg->setText(PictureInfoLine(imageWord(), current, count, &p));
    }
    m_inShowPicture = was;
}

void TfrmTagEdit::edPicCommentChange()
{
    // Only typing by the user gets past this line. Fills by the program, cell edits in the grid
    // and a disabled box are passed over, and so is a box showing cut text, since writing that
    // back would shorten the stored comment.
    if (m_inShowPicture || m_refreshing || GridCellEditing || !edPicComment->isEnabled() || ShowsCutText(edPicComment))
        return;
    const QString comment = edPicComment->text();
    if (comment == noChangesText())
        return;
    const QRect area = selectionArea();
    StringGrid &main = mainGrid();
    // With several rows the comment goes to the rows as a whole and the thumbnails are not
    // touched; with one row it goes to the selected pictures only.
    if (area.top() != area.bottom()) {
        if (ApplyPictureCommentToRows(main, area.top(), area.bottom(), comment) > 0)
            markModified(false, area.top(), area.bottom());
        return;
    }
    const int row = area.top();
    const QList<int> selected = selectedThumbnails();
    if (selected.isEmpty())
        return;
    // The larger count wins: with 2 thumbnails but 3 lines in the picture cell, 3 is passed on.
    const int count = qMax(ThList->count(), int(PictureCellLines(main.cell(EditCol::Image, row)).size()));
    const QString cell = ApplyPictureCommentToPictures(main.cell(EditCol::ImageComment, row), count, selected, comment);
    // Typing that leaves the cell as it was does not mark the row as edited.
    if (cell != main.cell(EditCol::ImageComment, row)) {
        main.setCell(EditCol::ImageComment, row, cell);
        markModified(false, row, row);
    }
    // The item texts must follow the cell, because thumbnailPicture and ShowSelectedPicture take
    // the comment from them.
    for (int k : selected)
        ThList->item(k)->setText(comment);
}

// ---- Picture commands

void TfrmTagEdit::mOpenPicClick()
{
    DialogTexts dialog = dialogTexts(this, "OpenPic", PictureDialogFilter(), PictureDialogFilters().value(4));
    const QString file = Dialogs::getOpenFileName(this, dialog.title, QString(), dialog.filter, &dialog.selected);
    if (file.isEmpty())
        return;
    AddPictureFile(file);
}

void TfrmTagEdit::AddPictureFile(const QString &pictureFile)
{
    // Loaded before anything else changes, so a file that cannot be used leaves the check box, the
    // rows and the thumbnails as they were.
    const PictureFile picture = LoadPictureFile(pictureFile);
    if (!picture.ok) {
        showError(this, windowTitle(), picture.error);
        return;
    }
    // The flag is up only around the tick, so code that tests it can tell this change from a click
    // by the user.
    EditorsRefreshing = true;
    cbID3v2->setChecked(true);
    EditorsRefreshing = false;
    // The job body reads the picture from this member, so it must be set before the job starts. It
    // is emptied afterwards to let the picture's bytes go.
    m_pendingPicture = picture;
    runPictureJob(ProgressJobCode::AddPicture, Lang(QStringLiteral("Strings"), 23, QStringLiteral("Adding Image...")));
    m_pendingPicture = PictureFile();
    ApplyRowColors(mColorHighlight->isChecked());
    EnableID3v2Editors(true);
    EnableLyricsPictureEditors(true);
    ShowSelectedPicture();
}

void TfrmTagEdit::mPicDelClick()
{
    const QList<int> selected = selectedThumbnails();
    if (ThList->count() == 0 || selected.isEmpty())
        return;
    // Only the top row of the selection is handled, the one whose pictures the thumbnails show.
    const int row = selectionArea().top();
    QString error;
    // The deletion comes before the thumbnails go: if it fails, the list stays complete and still
    // matches the row.
    if (!DeleteSelectedPictures(pictureWriter ? *pictureWriter : TagLayerPictureWriter(), mainGrid(), row, selected,
                                &error)) {
        showError(this, windowTitle(), QStringLiteral("The pictures were not deleted:\n\n") + error);
        return;
    }
    m_inShowPicture = true;
    // From the last to the first: with 0 and 2 selected, removing 0 first would turn 2 into 1 and
    // the wrong thumbnail would go.
    for (int i = int(selected.size()) - 1; i >= 0; --i)
        delete ThList->takeItem(selected.at(i));
    m_inShowPicture = false;
    // Comes after the deletion, because the catalog's cells are copied from the editor's row.
    updateCatalogPictures(v1Grid(), mainGrid(), row, mRefreshInCatalog->isChecked());
    ShowSelectedPicture();
}

void TfrmTagEdit::mPicDelAllClick()
{
    // Works on all selected rows, unlike mPicDelClick. The selection is read by the job body.
    runPictureJob(ProgressJobCode::DeletePictures,
                  Lang(QStringLiteral("Strings"), 25, QStringLiteral("Deleting Image...")));
    ShowSelectedPicture();
}

void TfrmTagEdit::mSavePicClick()
{
    const QList<int> selected = selectedThumbnails();
    if (ThList->count() == 0 || selected.isEmpty())
        return;
    const QStringList filters = PictureDialogFilters();
    // Each selected picture gets its own dialog. Cancelling one, or a failed conversion, moves on
    // to the next picture instead of ending the command.
    for (int k : selected) {
        const EditorPicture p = thumbnailPicture(k);
        // With a language's own filter the typed extension, else the picture's own type, decides.
        const DialogTexts dialog = dialogTexts(this, "SavePic", PictureDialogFilter(),
                                               filters.value(PictureSaveFilterIndex(p.mime)));
        QString filter = dialog.selected;
        const QString chosen = Dialogs::getSaveFileName(this, dialog.title, PictureSaveName(p.caption, p.mime),
                                                        dialog.filter, &filter);
        if (chosen.isEmpty())
            continue;
        // The dialog puts the filter the user picked into filter. One that is not in the built-in
        // list gives -1, and PictureSaveTarget receives that as the index.
        SavePicFilterIndex = int(filters.indexOf(filter));
        const QString target = PictureSaveTarget(chosen, SavePicFilterIndex, p.mime);
        QString error;
        const QByteArray bytes = PictureBytesForTarget(p.data, p.mime, target, &error);
        // No bytes means that the picture could not be made ready for the target; the dialog's
        // target file is not touched then.
        if (bytes.isEmpty()) {
            showError(this, windowTitle(), error);
            continue;
        }
        const FileResult saved = fileops::saveWholeFile(target, bytes);
        if (!saved.ok)
            showError(this, windowTitle(), QStringLiteral("Cannot save the picture '%1': %2").arg(target, saved.error));
    }
}

void TfrmTagEdit::mSaveAllPicClick()
{
    if (ThList->count() == 0)
        return;
    // The loop below replaces the selection with one picture after another, so the user's own is
    // kept to be put back.
    const QList<int> remembered = selectedThumbnails();
    const int current = ThList->currentRow();
    for (int k = 0; k < ThList->count(); ++k) {
        ThList->setCurrentRow(k, QItemSelectionModel::ClearAndSelect);
        // Called directly because setCurrentRow sends no change signal when row k is already the
        // current one.
        ShowSelectedPicture();
        mSavePicClick();
    }
    // Under the flag the selection can be rebuilt step by step without a refresh for each step;
    // one call at the end shows the result.
    m_inShowPicture = true;
    ThList->clearSelection();
    // NoUpdate moves the current row without selecting it, so the current thumbnail is selected
    // again only if it was before.
    if (current >= 0)
        ThList->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    for (int k : remembered)
        ThList->item(k)->setSelected(true);
    m_inShowPicture = false;
    ShowSelectedPicture();
}

void TfrmTagEdit::mPicFullSizeClick()
{
    int k = ThList->currentRow();
    // The test for -1 must come first, since item(k) gives null for it. When the current thumbnail
    // is not selected, the first selected one is shown instead.
    if (k < 0 || !ThList->item(k)->isSelected()) {
        const QList<int> selected = selectedThumbnails();
        if (selected.isEmpty())
            return;
        k = selected.first();
    }
    const EditorPicture p = thumbnailPicture(k);
    pImgAnimate->setEnabled(p.animated);
    mPicAnimate->setEnabled(p.animated);
    // Made on first use and kept; later calls show their picture in the same window.
    if (!frmTagImg)
        frmTagImg = new TfrmTagImg(this);
    // Plays only when the picture is animated and the animate command is checked.
    frmTagImg->ShowPicture(p.data, p.caption, p.animated && pImgAnimate->isChecked());
}

void TfrmTagEdit::mPicAnimateClick(bool on)
{
    // setChecked does not send triggered, so setting both actions does not call this handler
    // again.
    mPicAnimate->setChecked(on);
    pImgAnimate->setChecked(on);
}

void TfrmTagEdit::UpdatePictureMenu(bool popup)
{
    const QList<int> selected = selectedThumbnails();
    // Falls back to the first selected thumbnail, or to -1 with none selected, which the next line
    // tests before asking for the picture.
    const int current = ThList->currentRow() >= 0 ? ThList->currentRow() : selected.value(0, -1);
    const bool animated = !selected.isEmpty() && current >= 0 && thumbnailPicture(current).animated;
    const QRect area = selectionArea();
    // The last argument is the number of selected rows: rows 3 to 5 give 3.
    const PictureMenuState s = ComputePictureMenu(ThList->count(), int(selected.size()), animated,
                                                  area.bottom() - area.top() + 1);
    // The tag kinds of the rows decide whether the picture commands exist at all.
    const bool kindAllows = popup ? pImgAdd->isVisible() : mOpenPic->isVisible();
    // Exactly one of the pair is visible, so each command keeps its place in the menu whether it
    // can be used or not.
    const auto twin = [](QAction *work, QAction *diz, bool on) {
        work->setVisible(on);
        diz->setVisible(!on);
    };
    if (popup) {
        pImgFullSize->setEnabled(s.fullSize);
        twin(pImgSaveSel, pImgSaveSelDiz, s.selectedCommands && kindAllows);
        twin(pImgDelSel, pImgDelSelDiz, s.selectedCommands && kindAllows);
        pImgAnimate->setEnabled(s.animate);
        pImgDelAll->setEnabled(s.deleteAll);
        pImgSaveAll->setEnabled(s.saveAll);
    } else {
        mPicFullSize->setEnabled(s.fullSize);
        twin(mSavePic, mSavePicDiz, s.selectedCommands && kindAllows);
        twin(mPicDel, mPicDelDiz, s.selectedCommands && kindAllows);
        mPicAnimate->setEnabled(s.animate);
        mPicDelAll->setEnabled(s.deleteAll);
        mSaveAllPic->setEnabled(s.saveAll);
    }
}

// ---- Lyrics and comment texts

void TfrmTagEdit::memSongTextChange()
{
    // The whole text even when the box shows only a cut part, so the label describes the real
    // lyrics.
    const QString text = WholeTextOf(memSongText);
    memSongText->setProperty("Tag", 0);
    // This text stands for rows left as they are, so it changes neither the label nor the cells.
    if (text == noChangesText())
        return;
    lblSongText->setText(LyricsLabelText(Lang(QStringLiteral("TagsEditor"), 90, QStringLiteral("Lyrics")), text));
    // A refill of the panels shows what the cells hold already; a cut view writes nothing.
    if (m_refreshing || GridCellEditing || !memSongText->isEnabled() || ShowsCutText(memSongText))
        return;
    const QRect area = selectionArea();
    if (WriteLyricsToRows(mainGrid(), area.top(), area.bottom(), text) > 0)
        markModified(false, area.top(), area.bottom());
}

void TfrmTagEdit::loadTextInto(QPlainTextEdit *editor, bool lyrics)
{
    DialogTexts dialog = dialogTexts(this, "OpenText", textFilter(),
                                     QStringLiteral("All Known [*.txt,*.rtf] (*.txt *.rtf)"));
    const QString file = Dialogs::getOpenFileName(this, dialog.title, QString(), dialog.filter, &dialog.selected);
    if (file.isEmpty())
        return;
    QString text, error;
    if (!ReadEditorTextFile(file, &text, &error)) {
        showError(this, windowTitle(), error);
        return;
    }
    // setChecked does not send clicked, so the click handler is called by hand. This comes before
    // the text goes in, because memSongTextChange writes nothing while the lyrics box is disabled.
    if (lyrics && !cbID3v2->isChecked()) {
        cbID3v2->setChecked(true);
        cbID3v2Click();
    }
    if (ShownBoxText(text).whole) {
        // The box's change writes the text into the rows.
        editor->setReadOnly(false);
        // For the lyrics this sends textChanged, and memSongTextChange then writes the rows and
        // marks them as edited.
        editor->setPlainText(text);
        return;
    }
    // Too long for the box to edit: the rows take the text whole, the box shows what it can.
    const QRect area = selectionArea();
    // The result is the number of rows written, and 0 leaves the edit marks alone. For comments
    // the main grid stands in both grid arguments, so the ID3v1 grid is not handed over.
    const int written = lyrics ? WriteLyricsToRows(mainGrid(), area.top(), area.bottom(), text)
                               : WritePanelField(mainGrid(), mainGrid(), area.top(), area.bottom(), EditCol::Comment,
                                                 text, FieldTarget::V2Always, noChangesText());
    if (written > 0)
        markModified(false, area.top(), area.bottom());
    ShowInTextBox(editor, text);
    if (lyrics)
        memSongTextChange(); // the label counts the new text, also where the cut view looks the same
}

void TfrmTagEdit::saveTextOf(QPlainTextEdit *editor)
{
    DialogTexts dialog = dialogTexts(this, "SaveText", textFilter(), QStringLiteral("Text Files [*.txt] (*.txt)"));
    QString file = Dialogs::getSaveFileName(this, dialog.title, QString(), dialog.filter, &dialog.selected);
    if (file.isEmpty())
        return;
    // A typed name such as "notes" becomes "notes.txt", while "notes.rtf" stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    QString error;
    // Takes the whole text, so a box that shows only a cut part still saves everything.
    if (!WriteEditorTextFile(file, WholeTextOf(editor), &error))
        showError(this, windowTitle(), QStringLiteral("Cannot save '%1': %2").arg(file, error));
}

void TfrmTagEdit::mOpenTextClick()
{
    loadTextInto(memSongText, true);
}

void TfrmTagEdit::mSaveTextClick()
{
    if (memSongText->isEnabled())
        saveTextOf(memSongText);
}

void TfrmTagEdit::pCommentLoadFileClick()
{
    loadTextInto(memComment, false);
}

void TfrmTagEdit::pCommentSaveFileClick()
{
    saveTextOf(memComment);
}

void TfrmTagEdit::updateTextPopup(QMenu *menu, QPlainTextEdit *editor)
{
    // The prefixes must be the ones given to wireText for the same menus, as the actions are found
    // by these names.
    const QString prefix = menu == AdvPMLyrics ? QStringLiteral("pLyrics") : QStringLiteral("pComment");
    const auto twin = [menu, &prefix](const char *name, bool on) {
        // Shows either the command or its Diz twin. A menu that lacks one of them is accepted,
        // since both lookups are tested.
        if (QAction *a = menu->findChild<QAction *>(prefix + QLatin1String(name)))
            a->setVisible(on);
        if (QAction *a = menu->findChild<QAction *>(prefix + QLatin1String(name) + QLatin1String("Diz")))
            a->setVisible(!on);
    };
    const bool selection = editor->textCursor().hasSelection();
    twin("Undo", editor->document()->isUndoAvailable());
    twin("Cut", selection);
    twin("Copy", selection);
    twin("Delete", selection);
    // Paste needs text on the clipboard; an image alone does not count.
    twin("Paste", !QApplication::clipboard()->text().isEmpty());
    // Select all has no twin here, so it is greyed out when the box is empty instead of being
    // swapped.
    if (QAction *a = menu->findChild<QAction *>(prefix + QLatin1String("SelAll")))
        a->setEnabled(!editor->toPlainText().isEmpty());
}
