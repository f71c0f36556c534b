#pragma once
// Hand-built MP4 files saved through the write paths a user reaches: each shape by each save, then
// either every save passes and mutagen reads every field but the one it names as before, or every
// save is refused naming a field it was not asked to change, the file left byte for byte.

#include "write_path_steps.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/tag_write_result.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mp4t {

struct Save {
    const char *name;
    std::function<TagWriteResult(const QString &)> save;
    const char *changedKey; // the mutagen key of the field the save names
};

// The saves that name the lyrics or the title: the tag editor's save of one typed cell, File Name to
// Tag's title.
inline Save EditorCellSave(const char *name, int column, const QString &text, const char *changedKey)
{
    return {name, [column, text](const QString &path) { return SaveEditorCell(path, column, text); }, changedKey};
}

inline const Save kLyricsSave = EditorCellSave("lyrics", EditCol::Lyrics, QStringLiteral("la la"), "\xC2\xA9LYR");
inline const Save kTitleSave = EditorCellSave("title", EditCol::Title, QStringLiteral("New"), "\xC2\xA9NAM");
inline const Save kFileNameTitleSave = {
    "file name to tag",
    [](const QString &path) {
        return ApplyFileNameTitle(path, QStringLiteral("New"), {false, true, false});
    },
    "\xC2\xA9NAM"};

struct Shape {
    const char *name;
    QByteArray file;
};

// Each shape saved by each save: every save passes and changes the file, and mutagen reads every
// field but the one the save names as before. The new files end with tail as the shapes do.
inline void ExpectSavesKeepOtherFields(const std::vector<Shape> &shapes, std::span<const Save> saves,
                                       const QByteArray &tail = QByteArray())
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QStringList paths;
    QList<const Save *> done;
    for (const Shape &shape : shapes)
        for (const Save &save : saves) {
            SCOPED_TRACE(std::string(shape.name) + " x " + save.name);
            dirs.push_back(std::make_unique<QTemporaryDir>());
            const QString path = dirs.back()->filePath(QStringLiteral("song.m4a"));
            const QString copy = dirs.back()->filePath(QStringLiteral("original.m4a"));
            ASSERT_TRUE(testsupport::writeAll(path, shape.file));
            ASSERT_TRUE(testsupport::writeAll(copy, shape.file));
            const TagWriteResult r = save.save(path);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            const QByteArray written = testsupport::readAll(path);
            EXPECT_NE(written, shape.file);
            EXPECT_TRUE(written.endsWith(tail));
            paths << copy << path;
            done << &save;
        }
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (int i = 0; i < done.size(); ++i) {
        SCOPED_TRACE(paths[2 * i + 1].toStdString() + " x " + done[i]->name);
        QMap<QString, QStringList> before = dumps.value(paths[2 * i]), after = dumps.value(paths[2 * i + 1]);
        ASSERT_TRUE(before.contains(QStringLiteral("TRKN")));
        const QString changed = QString::fromUtf8(done[i]->changedKey);
        before.remove(changed);
        after.remove(changed);
        EXPECT_EQ(before, after);
    }
}

// Each shape refused by each save naming field as one it was not asked to change (never as a value
// not stored), the file left byte for byte.
inline void ExpectSavesRefusedNaming(const std::vector<Shape> &shapes, std::span<const Save> saves,
                                     const QString &field)
{
    for (const Shape &shape : shapes)
        for (const Save &save : saves) {
            SCOPED_TRACE(std::string(shape.name) + " x " + save.name);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("song.m4a"));
            ASSERT_TRUE(testsupport::writeAll(path, shape.file));
            const TagWriteResult r = save.save(path);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QStringLiteral("the field %1, which it was not asked to change").arg(field)))
                << r.error.toStdString();
            EXPECT_FALSE(r.error.contains(QLatin1String("was not stored"))) << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(path), shape.file);
        }
}

} // namespace mp4t
