/*
 * Turns the pictures of an ID3v2 tag into thumbnails, edits their comments, and loads and saves
 * picture files. The editor keeps a row's pictures in two cells, Image and Image Comment, whose CR
 * LF-separated lines pair up by position, so a comment edit writes one line per picture.
 * ReadEditorPictures joins a file's pictures with those lines through DescribePicture. Loading and
 * saving rest on the kKinds table, which ties MIME type, extension and Qt format together; a
 * picture's kind is taken from its bytes where they are recognised.
 */
#include "tageditor/editor_pictures.h"

#include "platform/fileops.h"
#include "platform/string_grid.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_kinds.h"
#include "tags/tag_library.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct PictureKind {
    const char *format; // Qt's format name
    const char *mime;
    const char *extension; // the default one, with its dot
};
// The order matters: kindOfMime returns entries 0 and 1 by index, and an entry's index doubles as
// its filter's place in PictureDialogFilters, so PNG is 3 in both. A new entry must move the
// filters and the literal 4 in PictureSaveFilterIndex and PictureSaveTarget with it.
const PictureKind kKinds[] = {
    {"jpeg", "image/jpeg", ".jpg"},
    {"bmp", "image/bmp", ".bmp"},
    {"gif", "image/gif", ".gif"},
    {"png", "image/png", ".png"},
};

// Maps the spellings of a MIME type to one entry, so that image/pjpeg and image/jpeg give the same
// pointer; PictureBytesForTarget compares these pointers. Null means none of the four kinds.
const PictureKind *kindOfMime(const QString &mime)
{
    const QString m = mime.toLower();
    if (m == QLatin1String("image/jpg") || m == QLatin1String("image/pjpeg"))
        return &kKinds[0];
    if (m == QLatin1String("image/x-ms-bmp") || m == QLatin1String("image/x-bmp"))
        return &kKinds[1];
    for (const PictureKind &k : kKinds)
        if (m == QLatin1String(k.mime))
            return &k;
    return nullptr;
}

const PictureKind *kindOfExtension(const QString &ext)
{
    const QString e = ext.toLower();
    if (e == QLatin1String(".jpeg") || e == QLatin1String(".jpe"))
        return &kKinds[0];
    for (const PictureKind &k : kKinds)
        if (e == QLatin1String(k.extension))
            return &k;
    return nullptr;
}

QString extensionOfName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A dot at position 0 starts a hidden file's name, not an extension: ".cover" gives nothing,
    // "a.b.png" gives ".png".
    return dot > 0 ? name.mid(dot) : QString();
}

} // namespace

EditorPicture DescribePicture(const QByteArray &data, const QString &mime, const QString &caption)
{
    EditorPicture p;
    p.data = data;
    p.mime = mime;
    // "image/" is six characters, so "image/jpeg" becomes "jpeg"; a shorter type gives an empty
    // name.
    p.name = mime.mid(6);
    p.size = data.size();
    p.caption = caption;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    p.dimensions = reader.size();
    // The reader takes the size from the header where the format allows it; a full decode is the
    // fallback for when it cannot.
    if (!p.dimensions.isValid()) {
        QImage image;
        if (image.loadFromData(data))
            p.dimensions = image.size();
    }
    // GIF8 starts both GIF87a and GIF89a. It is tested first, so frames are counted for GIF data
    // only.
    p.animated = data.startsWith("GIF8") && reader.supportsAnimation() && reader.imageCount() > 1;
    return p;
}

QList<EditorPicture> ReadEditorPictures(const QString &path, const QString &imageCommentCell)
{
    QList<EditorPicture> out;
    TAudioTagLibrary lib;
    lib.AUDIOAnalyzeFileW(path);
    const QStringList comments = imageCommentCell.split(kCrLf);
    // Picture numbers start at 1 and comment lines at 0, hence i - 1; value() gives an empty
    // string past the last line. The first number with size 0 ends the list.
    for (int i = 1; lib.ID3V2GetPictureSizeW(i) != 0; ++i)
        out.append(DescribePicture(lib.ID3V2GetPictureDataW(i), lib.ID3V2GetPictureMimeW(i), comments.value(i - 1)));
    return out;
}

QStringList PictureCellLines(const QString &cell)
{
    // Splitting an empty string would give one empty line, which callers would count as a picture.
    if (cell.isEmpty())
        return {};
    QStringList lines = cell.split(kCrLf);
    // A cell whose lines each end in CR LF (as older edits left them) has no
    // empty last line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString JoinPictureCellLines(const QStringList &lines)
{
    return lines.join(kCrLf);
}

QStringList PictureCommentLines(const QString &cell, int count)
{
    // Split here rather than by PictureCellLines, because a last empty line may be a picture's
    // empty comment: "a" and a CR LF for two pictures mean "a" and an empty one.
    QStringList lines = cell.isEmpty() ? QStringList() : cell.split(kCrLf);
    while (lines.size() < count)
        lines.append(QString());
    while (lines.size() > count)
        lines.removeLast();
    return lines;
}

QString PictureImageLine(const QString &mime, qint64 size, const QString &bytesWord)
{
    return mime.mid(6) + QStringLiteral(", ") + QString::number(size) + QLatin1Char(' ') + bytesWord;
}

QString PictureInfoLine(const QString &imageWord, int current, int count, const EditorPicture *picture)
{
    if (count <= 0 || !picture)
        return imageWord;
    QString details = picture->name;
    if (picture->size > 0)
        details += QStringLiteral(", ") + FormatThousands(QString::number(picture->size)) + QStringLiteral(" bytes");
    if (picture->dimensions.isValid())
        details += QStringLiteral(", %1x%2").arg(picture->dimensions.width()).arg(picture->dimensions.height());
    return QStringLiteral("%1 [%2/%3] [%4]").arg(imageWord).arg(current + 1).arg(count).arg(details);
}

int ApplyPictureCommentToRows(StringGrid &main, int top, int bottom, const QString &comment)
{
    int changed = 0;
    for (int r = qMax(top, 1); r <= bottom && r < main.rowCount(); ++r) {
        // The Image cell decides how many lines to write: three pictures and "Live" give "Live"
        // three times, whatever the comment cell held.
        const int count = int(PictureCellLines(main.cell(EditCol::Image, r)).size());
        if (count == 0)
            continue;
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << comment;
        const QString cell = JoinPictureCellLines(lines);
        if (main.cell(EditCol::ImageComment, r) != cell) {
            main.setCell(EditCol::ImageComment, r, cell);
            ++changed;
        }
    }
    return changed;
}

QString ApplyPictureCommentToPictures(const QString &commentCell, int count, const QList<int> &selected,
                                      const QString &comment)
{
    // Padding first gives every picture a line to overwrite: cell "a", count 3 and selection {2}
    // with "x" give "a", an empty line and "x".
    QStringList lines = PictureCommentLines(commentCell, count);
    for (int k : selected)
        if (k >= 0 && k < lines.size())
            lines[k] = comment;
    return JoinPictureCellLines(lines);
}

PictureMenuState ComputePictureMenu(int thumbnails, int selected, bool currentAnimated, int selectedRows)
{
    PictureMenuState s;
    if (selected > 0) {
        s.fullSize = true;
        s.selectedCommands = true;
        s.animate = currentAnimated;
        s.deleteAll = true;
        s.saveAll = true;
        return s;
    }
    // Nothing selected: with thumbnails both "All" commands wait for a selection;
    // with none only "Delete All..." over several rows makes sense.
    if (thumbnails == 0)
        s.deleteAll = selectedRows > 1;
    return s;
}

// ---- Picture files

QString PictureMimeOf(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    for (const PictureKind &k : kKinds)
        if (format == k.format)
            return QString::fromLatin1(k.mime);
    return QString();
}

PictureFile LoadPictureFile(const QString &path)
{
    PictureFile f;
    const QFileInfo info(path);
    // Checked before reading, so an oversized file gets this message without being loaded; exactly
    // 16 MB passes.
    if (info.isFile() && info.size() > kMaxPictureBytes) {
        f.error = QStringLiteral("The picture '%1' is larger than 16 MB and is not added").arg(path);
        return f;
    }
    const FileResult read = fileops::readWholeFile(path, kMaxPictureBytes, &f.data);
    if (!read.ok) {
        f.error = read.error;
        return f;
    }
    f.mime = PictureMimeOf(f.data);
    QImage probe;
    // A matching signature is not enough: the bytes must also decode, so a picture Qt cannot read
    // is refused before it reaches a tag.
    if (f.mime.isEmpty() || !probe.loadFromData(f.data)) {
        f.error = QStringLiteral("'%1' is not a JPEG, PNG, GIF or BMP picture and is not added").arg(path);
        f.data.clear();
        f.mime.clear();
        return f;
    }
    f.ok = true;
    return f;
}

QStringList PictureDialogFilters()
{
    return {QStringLiteral("JPG - JPEG (*.jpg *.jpeg)"),
            QStringLiteral("BMP - Windows Bitmap (*.bmp)"),
            QStringLiteral("GIF - CompuServe (*.gif)"),
            QStringLiteral("PNG - Portable Network Graphics (*.png)"),
            QStringLiteral("All Known (*.jpg *.jpeg *.bmp *.gif *.png)"),
            QStringLiteral("All Files (*)")};
}

QString PictureDialogFilter()
{
    return PictureDialogFilters().join(QStringLiteral(";;"));
}

int PictureSaveFilterIndex(const QString &mime)
{
    const PictureKind *k = kindOfMime(mime);
    return k ? int(k - kKinds) : 4;
}

QString PictureSaveName(const QString &comment, const QString &mime)
{
    QString name;
    for (const QChar c : comment)
        if (c != QLatin1Char('/') && c.category() != QChar::Other_Control && c != QChar(0x7F))
            name += c;
    name = name.trimmed();
    // Keeps the name well inside the file system's limit of 255 bytes.
    while (name.toUtf8().size() > 200)
        name.chop(1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("picture");
    // Added even when the comment holds a dot: "song.mp3" with image/jpeg becomes "song.mp3.jpg".
    const PictureKind *k = kindOfMime(mime);
    return k ? name + QLatin1String(k->extension) : name;
}

QString PictureSaveTarget(const QString &chosen, int filterIndex, const QString &mime)
{
    if (chosen.isEmpty() || !extensionOfName(chosen).isEmpty())
        return chosen;
    // Filters 0 to 3 name one format: "cover" under filter 3 becomes "cover.png". 4 and 5 leave
    // the choice to the MIME type.
    if (filterIndex >= 0 && filterIndex < 4)
        return chosen + QLatin1String(kKinds[filterIndex].extension);
    const PictureKind *k = kindOfMime(mime);
    return k ? chosen + QLatin1String(k->extension) : chosen;
}

QByteArray PictureBytesForTarget(const QByteArray &data, const QString &mime, const QString &target, QString *error)
{
    const PictureKind *wanted = kindOfExtension(extensionOfName(target));
    // The content outranks the stated MIME type, which serves only when the bytes are not
    // recognised.
    const PictureKind *own = kindOfMime(PictureMimeOf(data).isEmpty() ? mime : PictureMimeOf(data));
    // An unknown extension and a matching one both leave the bytes alone; ".jpeg" and ".jpg" are
    // the same entry, so no re-encoding costs quality.
    if (!wanted || wanted == own)
        return data;
    QImage image;
    if (!image.loadFromData(data)) {
        if (error)
            *error = QStringLiteral("The picture cannot be read, so it cannot be converted to %1")
                         .arg(QLatin1String(wanted->extension));
        return {};
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, wanted->format);
    // Qt may read a format it has no writer for, as is usual with GIF, so canWrite is asked first
    // and the message offers the picture's own extension.
    if (!writer.canWrite() || !writer.write(image)) {
        if (error)
            *error = QStringLiteral("The picture cannot be converted to %1; save it as %2")
                         .arg(QLatin1String(wanted->extension),
                              QLatin1String(own ? own->extension : kKinds[0].extension));
        return {};
    }
    return out;
}
