#include "tageditor/editor_pictures.h"

#include "picture_fixtures.h"
#include "platform/string_grid.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace picturefixtures;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TEST(EditorPictures, InformationLine)
{
    EditorPicture p;
    p.name = QStringLiteral("jpeg");
    p.dimensions = QSize(500, 400);
    const struct {
        qint64 size;
        const char *expected;
    } cases[] = {
        {999, "Image [2/3] [jpeg, 999 bytes, 500x400]"},
        {1000, "Image [2/3] [jpeg, 1 000 bytes, 500x400]"},
        {48211, "Image [2/3] [jpeg, 48 211 bytes, 500x400]"},
        {0, "Image [2/3] [jpeg, 500x400]"},
    };
    for (const auto &c : cases) {
        p.size = c.size;
        EXPECT_EQ(PictureInfoLine(QStringLiteral("Image"), 1, 3, &p), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(PictureInfoLine(QStringLiteral("Image"), 0, 0, nullptr), QStringLiteral("Image"));
}

TEST(EditorPictures, EachPictureKeepsItsOwnBytes)
{
    QTemporaryDir dir;
    const QString mp3 = testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/id3v2.mp3")),
                                              dir);
    const QByteArray jpeg = imageBytes("JPEG", 20, 10);
    const QByteArray png1 = imageBytes("PNG", 7, 3, Qt::blue);
    const QByteArray png2 = imageBytes("PNG", 5, 9, Qt::green);
    const QByteArray gif = gifBytes(true);
    ASSERT_TRUE(addPictures(mp3, {{jpeg, QStringLiteral("image/jpeg"), QStringLiteral("front")},
                                  {png1, QStringLiteral("image/png"), QStringLiteral("back")},
                                  {gif, QStringLiteral("image/gif"), QString()},
                                  {png2, QStringLiteral("image/png"), QStringLiteral("leaf")}}));
    // The cell holds comments for the first two pictures only.
    const QList<EditorPicture> pics = ReadEditorPictures(mp3, QStringLiteral("front") + kCrLf + QStringLiteral("back"));
    ASSERT_EQ(pics.size(), 4);
    EXPECT_EQ(pics[0].name, QStringLiteral("jpeg"));
    EXPECT_EQ(pics[0].data, jpeg);
    EXPECT_EQ(pics[0].dimensions, QSize(20, 10));
    EXPECT_EQ(pics[0].caption, QStringLiteral("front"));
    EXPECT_EQ(pics[1].data, png1);
    EXPECT_EQ(pics[1].size, png1.size());
    EXPECT_EQ(pics[1].dimensions, QSize(7, 3));
    EXPECT_EQ(pics[1].caption, QStringLiteral("back"));
    EXPECT_EQ(pics[2].name, QStringLiteral("gif"));
    EXPECT_TRUE(pics[2].animated);
    EXPECT_TRUE(pics[2].caption.isEmpty());
    EXPECT_EQ(pics[3].dimensions, QSize(5, 9));
    EXPECT_FALSE(pics[3].animated);
    EXPECT_FALSE(DescribePicture(gifBytes(false), QStringLiteral("image/gif"), QString()).animated);
}

TEST(EditorPictures, FileWithoutPicturesGivesNone)
{
    EXPECT_TRUE(ReadEditorPictures(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/plain.mp3")), QString())
                    .isEmpty());
}

TEST(EditorPictures, CommentForSelectedPicturesOfOneRow)
{
    const struct {
        const char *cell;
        int count;
        QList<int> selected;
        const char *expected;
    } cases[] = {
        {"front", 2, {1}, "front\r\nnew"}, // a missing line is added
        {"front\r\nback", 2, {0}, "new\r\nback"},
        {"a\r\nb\r\nc", 3, {0, 2}, "new\r\nb\r\nnew"},
        {"", 1, {0}, "new"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplyPictureCommentToPictures(QString::fromUtf8(c.cell), c.count, c.selected, QStringLiteral("new")),
                  QString::fromUtf8(c.expected))
            << c.cell;
}

TEST(EditorPictures, CommentForSeveralRows)
{
    StringGrid g;
    g.setColCount(EditCol::Count);
    g.setRowCount(4);
    g.setCell(EditCol::Image, 1, QStringLiteral("jpeg, 1 bytes") + kCrLf + QStringLiteral("png, 2 bytes"));
    g.setCell(EditCol::Image, 3, QStringLiteral("jpeg, 1 bytes"));
    g.setCell(EditCol::ImageComment, 3, QStringLiteral("old"));
    EXPECT_EQ(ApplyPictureCommentToRows(g, 1, 3, QStringLiteral("c")), 2);
    EXPECT_EQ(g.cell(EditCol::ImageComment, 1), QStringLiteral("c") + kCrLf + QStringLiteral("c"));
    EXPECT_TRUE(g.cell(EditCol::ImageComment, 2).isEmpty());
    EXPECT_EQ(g.cell(EditCol::ImageComment, 3), QStringLiteral("c"));
}

TEST(EditorPictures, MenuStateByThumbnailSelection)
{
    const struct {
        int thumbnails, selected;
        bool animated;
        int rows;
        bool fullSize, selectedCommands, animate, deleteAll, saveAll;
    } cases[] = {
        {0, 0, false, 1, false, false, false, false, false}, {0, 0, false, 3, false, false, false, true, false},
        {2, 0, false, 1, false, false, false, false, false}, {2, 1, false, 1, true, true, false, true, true},
        {2, 1, true, 1, true, true, true, true, true},       {3, 2, false, 1, true, true, false, true, true},
    };
    for (const auto &c : cases) {
        const PictureMenuState s = ComputePictureMenu(c.thumbnails, c.selected, c.animated, c.rows);
        EXPECT_EQ(s.fullSize, c.fullSize);
        EXPECT_EQ(s.selectedCommands, c.selectedCommands);
        EXPECT_EQ(s.animate, c.animate);
        EXPECT_EQ(s.deleteAll, c.deleteAll);
        EXPECT_EQ(s.saveAll, c.saveAll);
    }
}

TEST(EditorPictures, PictureFilesAreRecognisedByContent)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray data;
        const char *mime;
    } good[] = {
        {"cover.jpeg", imageBytes("JPEG", 4, 4), "image/jpeg"},
        {"cover.png", imageBytes("PNG", 4, 4), "image/png"},
        {"cover", imageBytes("BMP", 4, 4), "image/bmp"},
        {"cover.jpg", imageBytes("PNG", 4, 4), "image/png"}, // the content decides
        {"anim.gif", gifBytes(true), "image/gif"},
    };
    for (const auto &g : good) {
        const QString path = dir.filePath(QString::fromLatin1(g.name));
        ASSERT_TRUE(testsupport::writeAll(path, g.data));
        const PictureFile f = LoadPictureFile(path);
        EXPECT_TRUE(f.ok) << g.name << f.error.toStdString();
        EXPECT_EQ(f.mime, QString::fromLatin1(g.mime)) << g.name;
        EXPECT_EQ(f.data, g.data);
    }
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    ASSERT_TRUE(testsupport::writeAll(text, "not a picture at all"));
    EXPECT_FALSE(LoadPictureFile(text).ok);
    EXPECT_FALSE(LoadPictureFile(text).error.isEmpty());
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(imageBytes("JPEG", 4, 4));
        ASSERT_TRUE(f.resize(kMaxPictureBytes + 1));
    }
    const PictureFile large = LoadPictureFile(big);
    EXPECT_FALSE(large.ok);
    EXPECT_TRUE(large.error.contains(QStringLiteral("16 MB")));
    EXPECT_FALSE(LoadPictureFile(dir.filePath(QStringLiteral("missing.png"))).ok);
}

TEST(EditorPictures, SaveNames)
{
    const struct {
        const char *comment;
        const char *mime;
        const char *expected;
    } cases[] = {
        {"front", "image/jpeg", "front.jpg"},
        {"a/b", "image/png", "ab.png"},
        {"line\nbreak\t", "image/gif", "linebreak.gif"},
        {".", "image/jpeg", "picture.jpg"},
        {"..", "image/jpeg", "picture.jpg"},
        {"", "image/bmp", "picture.bmp"},
        {"///", "image/jpeg", "picture.jpg"},
        {"cover", "application/octet-stream", "cover"},
        {"x", "image/jpg", "x.jpg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureSaveName(QString::fromUtf8(c.comment), QString::fromLatin1(c.mime)),
                  QString::fromUtf8(c.expected))
            << c.comment;
    EXPECT_LE(PictureSaveName(QString(300, QChar(0x0416)), QStringLiteral("image/png")).toUtf8().size(), 210);
}

TEST(EditorPictures, FilterAndExtensionRule)
{
    EXPECT_EQ(PictureSaveFilterIndex(QStringLiteral("image/jpeg")), 0);
    EXPECT_EQ(PictureSaveFilterIndex(QStringLiteral("image/bmp")), 1);
    EXPECT_EQ(PictureSaveFilterIndex(QStringLiteral("image/gif")), 2);
    EXPECT_EQ(PictureSaveFilterIndex(QStringLiteral("image/png")), 3);
    EXPECT_EQ(PictureSaveFilterIndex(QStringLiteral("image/tiff")), 4);
    const struct {
        const char *chosen;
        int filter;
        const char *mime;
        const char *expected;
    } cases[] = {
        {"/t/front", 1, "image/jpeg", "/t/front.bmp"},    {"/t/front", 0, "image/png", "/t/front.jpg"},
        {"/t/front", 4, "image/png", "/t/front.png"},     {"/t/front", 5, "image/gif", "/t/front.gif"},
        {"/t/front.dat", 0, "image/png", "/t/front.dat"}, {"/t.d/front", 5, "image/jpeg", "/t.d/front.jpg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureSaveTarget(QString::fromLatin1(c.chosen), c.filter, QString::fromLatin1(c.mime)),
                  QString::fromLatin1(c.expected))
            << c.chosen;
}

TEST(EditorPictures, SavedBytesEqualTheEmbeddedOnesUnlessConverted)
{
    const QByteArray png = imageBytes("PNG", 6, 4);
    QString error;
    EXPECT_EQ(PictureBytesForTarget(png, QStringLiteral("image/png"), QStringLiteral("/t/a.png"), &error), png);
    EXPECT_EQ(PictureBytesForTarget(png, QStringLiteral("image/png"), QStringLiteral("/t/a.dat"), &error), png);
    const QByteArray jpeg = imageBytes("JPEG", 6, 4);
    EXPECT_EQ(PictureBytesForTarget(jpeg, QStringLiteral("image/jpeg"), QStringLiteral("/t/a.JPEG"), &error), jpeg);
    const QByteArray bmp = PictureBytesForTarget(png, QStringLiteral("image/png"), QStringLiteral("/t/a.bmp"), &error);
    EXPECT_TRUE(bmp.startsWith("BM"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(bmp));
    EXPECT_EQ(back.size(), QSize(6, 4));
    // Qt writes no GIF: refused with a reason, nothing to write.
    if (!QImageWriter::supportedImageFormats().contains("gif")) {
        EXPECT_TRUE(
            PictureBytesForTarget(png, QStringLiteral("image/png"), QStringLiteral("/t/a.gif"), &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}
