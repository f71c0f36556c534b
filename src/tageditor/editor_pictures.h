#pragma once

// The pictures of the tag editor: what a thumbnail holds, the information line,
// the picture comment edits, the menu state of the picture commands, and the
// checks and names of the picture files the user adds and saves. No widgets
// here: the window forwards to these functions.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class StringGrid;

// One picture of an ID3v2 tag as a thumbnail holds it. Each thumbnail keeps its
// own bytes.
struct EditorPicture {
    QByteArray data;       // the embedded bytes, unchanged
    QString mime;          // as the tag gives it ("image/jpeg")
    QString name;          // the subtype shown: the MIME type from its 7th character on
                           // ("jpeg")
    qint64 size = 0;       // bytes
    QString caption;       // the picture's comment (its line of the Image Comment cell)
    QSize dimensions;      // of the decoded picture; invalid when the bytes do not
                           // decode
    bool animated = false; // a GIF with more than one frame
};

// A picture described from its bytes (decoded from memory, never through a
// file).
EditorPicture DescribePicture(const QByteArray &data, const QString &mime, const QString &caption);

// The pictures of a file's ID3v2 tag in tag order, the captions taken from the
// lines of the Image Comment cell (a missing line gives an empty caption).
QList<EditorPicture> ReadEditorPictures(const QString &path, const QString &imageCommentCell);

// The lines of an Image or Image Comment cell (joined by CR LF); an empty cell
// has none.
QStringList PictureCellLines(const QString &cell);
// Lines joined by CR LF, the way the tag readers build the two cells.
QString JoinPictureCellLines(const QStringList &lines);
// The comment lines of a cell for count pictures: missing lines are empty,
// surplus lines dropped.
QStringList PictureCommentLines(const QString &cell, int count);

// The Image cell's line of a picture: "jpeg, 48211 bytes" (the bytes word of
// the language).
QString PictureImageLine(const QString &mime, qint64 size, const QString &bytesWord);

// "Image [2/3] [jpeg, 48 211 bytes, 500x500]"; the bare word when count is 0.
QString PictureInfoLine(const QString &imageWord, int current, int count, const EditorPicture *picture);

// A comment typed for several rows: every row from top to bottom with pictures
// gets it once per picture; rows without pictures keep their cell. Returns the
// number of rows changed.
int ApplyPictureCommentToRows(StringGrid &main, int top, int bottom, const QString &comment);
// A comment typed for the selected thumbnails of one row: the lines of the
// selected pictures take it (a missing line is added); the new cell. count is
// the number of pictures.
QString ApplyPictureCommentToPictures(const QString &commentCell, int count, const QList<int> &selected,
                                      const QString &comment);

// The picture commands of the "Image" menu and the thumbnails' popup as they
// open.
struct PictureMenuState {
    bool fullSize = false;         // "Show in Full Size"
    bool selectedCommands = false; // "Save Selected..." and "Delete Selected"
                                   // shown (else their twins)
    bool animate = false;          // "Animated" enabled
    bool deleteAll = false;        // "Delete All..."
    bool saveAll = false;          // "Save All..."
};
PictureMenuState ComputePictureMenu(int thumbnails, int selected, bool currentAnimated, int selectedRows);

// ---- Picture files

inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// A picture file to add: only JPEG, PNG, GIF and BMP pictures recognised by
// their content, at most 16 MB. The MIME type comes from the content, whatever
// the extension.
struct PictureFile {
    bool ok = false;
    QByteArray data;
    QString mime;
    QString error; // why it is refused
};
PictureFile LoadPictureFile(const QString &path);
// The MIME type of picture bytes by their content; empty when not one of the
// four kinds.
QString PictureMimeOf(const QByteArray &data);

// The dialogs' filters, in this order: JPG, BMP, GIF, PNG, All Known, All
// Files.
QString PictureDialogFilter();
QStringList PictureDialogFilters();
// The filter a save dialog starts with for a picture of this MIME type (index
// into the list above).
int PictureSaveFilterIndex(const QString &mime);
// The file name proposed for a picture: its comment without "/" and control
// characters, "picture" when nothing usable is left (or the comment is "." or
// ".."), with the MIME type's extension.
QString PictureSaveName(const QString &comment, const QString &mime);
// The file a confirmed name stands for: a name without an extension takes the
// filter's (the MIME type's own under "All Known" and "All Files").
QString PictureSaveTarget(const QString &chosen, int filterIndex, const QString &mime);
// The bytes written for a picture saved under that name: the embedded bytes
// unchanged, unless the extension names another picture format, which converts
// the picture. Empty with an error when the conversion is not possible.
QByteArray PictureBytesForTarget(const QByteArray &data, const QString &mime, const QString &target, QString *error);
