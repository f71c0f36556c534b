#pragma once
// The writers a user reaches, as the tests of whole write paths drive them: the tag editor filled by its
// job and saved, and the file-name-to-tag apply of one file with a new title.

#include "catalog/job_runner.h"
#include "nametools/filename_to_tag_jobs.h"
#include "platform/string_grid.h"
#include "tageditor/editor_test_grids.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_save_job.h"
#include "tageditor/tag_kinds.h"
#include "tags/tag_write_result.h"

#include "support/test_support.h"

#include <QFileInfo>
#include <QStringList>

// The tag editor as the window uses it: filled by its job; saved as its Save Tags button saves row 1 with
// both save options.
struct EditorRow : BareEditorTarget {
    void load(const QString &path) { RunFillTagEditor(JobRunner::instance(), *this, PlainEntries({path}), {}); }
    TagWriteResult save() { return SaveEditorRow(TagLayerWriters(), a, b, 1, {true, true, false}); }
};

// The tag editor over one file: loaded, one cell of its main grid typed, saved.
inline TagWriteResult SaveEditorCell(const QString &path, int column, const QString &text)
{
    EditorRow e;
    e.load(path);
    e.b.setCell(column, 1, text);
    return e.save();
}

// The tag editor over one file: the title typed into both tags' fields, as the editor's panels do
// for a row holding both, then saved.
inline TagWriteResult SaveEditorTitle(const QString &path, const QString &title)
{
    EditorRow e;
    e.load(path);
    if (EditorKinds::HasSecond(e.b.cell(EditCol::TagsVersion, 1)))
        e.b.setCell(EditCol::Title, 1, title);
    if (EditorKinds::HasV1(e.b.cell(EditCol::TagsVersion, 1)))
        e.a.setCell(V1Col::Title, 1, title);
    return e.save();
}

// The picture the tests add: PNG bytes read from a file named "bytes".
inline PictureFile PngPictureFile()
{
    PictureFile picture;
    picture.ok = true;
    picture.mime = QStringLiteral("image/png");
    picture.data = testsupport::pngPictureBytes();
    return picture;
}

// The tag editor over one file: loaded, the picture added to row 1 as its picture command adds it.
inline PictureJobResult AddEditorPicture(const QString &path)
{
    EditorRow e;
    e.load(path);
    return RunAddPicture(JobRunner::instance(), TagLayerPictureWriter(), e.a, e.b, 1, 1, PngPictureFile(),
                         QStringLiteral("bytes"), {});
}

// A list of failed files as one write result.
inline TagWriteResult FailuresResult(const QStringList &list)
{
    return list.isEmpty() ? TagWriteResult::success() : TagWriteResult::failure(list.join(QLatin1Char('\n')));
}

// File Name to Tag's two grids over one file, its row 1 read as the window reads it.
inline void ReadFileNameToTagGrids(const QString &path, StringGrid &sg1, StringGrid &sg2)
{
    sg1.setColCount(FNameCol::CatalogRow + 1);
    sg2.setColCount(FNameCol::V2Count);
    sg1.setRowCount(2);
    sg2.setRowCount(2);
    sg1.setCell(FNameCol::Path, 1, QFileInfo(path).path() + QLatin1Char('/'));
    sg1.setCell(FNameCol::Name, 1, QFileInfo(path).fileName());
    sg2.setCell(FNameCol::V2Name, 1, QFileInfo(path).fileName());
    ReadFileNameToTagRow(path, {true, true}, sg1, sg2, 1);
}

// File Name to Tag over one file: its row read as the window reads it, a new text typed into one field
// of the ID3v2 grid (0 Artist, 1 Title ...; into the ID3v1 grid too where that row holds the field), then
// applied with the options given.
inline TagWriteResult ApplyFileNameField(const QString &path, int field, const QString &text,
                                         const FileNameApplyOptions &options)
{
    StringGrid sg1, sg2;
    ReadFileNameToTagGrids(path, sg1, sg2);
    sg2.setCell(FNameCol::V2First + field, 1, text);
    if (!sg1.cell(FNameCol::V1First + field, 1).isEmpty())
        sg1.setCell(FNameCol::V1First + field, 1, text);
    return FailuresResult(RunApplyFileNameTags(JobRunner::instance(), TagLayerWriters(), sg1, sg2, options).failures);
}

// The same with a new title.
inline TagWriteResult ApplyFileNameTitle(const QString &path, const QString &title, const FileNameApplyOptions &options)
{
    return ApplyFileNameField(path, 1, title, options);
}
