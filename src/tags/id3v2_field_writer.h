#pragma once

// The ID3v2 fields of the MP3 writer written through our own ID3v2 writer, which writes every frame
// it does not change back byte for byte, in the tag's own version (2.2, 2.3 or 2.4). The MP3 writer
// turns to it for a file whose write through the tag library was refused because the library would
// not carry the tag over whole (frames it cannot parse, frames of the other version, the date of a
// 2.2 tag). It writes the tag at the start of an MPEG or True Audio file and the ID3 chunk of a
// wave file. The write passes the same check before it replaces the file.

#include "tags/mp3_tag_writer.h"
#include "tags/tag_library.h"
#include "tags/tag_records.h"
#include "tags/tag_write_result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The files this writer takes: .mp3, .tta and .wav files whose content is what their extension
// names.
bool OwnId3v2WriterTakes(const QString &path);

// Whether writing the year leaves the date an ID3v2 tag holds as it is: the year is a beginning of
// the stored date ("2010" of "2010-04-03"), as a record read from the tag holds it. The date then
// keeps its day, month and time, also when the tag changes version.
bool KeepsStoredDate(const QString &stored, const QString &year);

// Writes the fields of the ID3v2 tag of a file this writer takes as the MP3 writer's mode 2 does,
// and in the same replacement of the file the ID3v1 step: the tag left as it is, written from
// v1Values (the fields of v1Fields), or removed. A frame this writer cannot change as asked (one kept
// unparsed, a year an older tag cannot hold) fails the write, the file untouched.
TagWriteResult WriteId3v2FieldsOwn(const QString &path, const StructTags &values, Mp3Fields fields,
                                   TAudioTagLibrary::Id3Step v1Step = TAudioTagLibrary::Id3Step::Keep,
                                   const StructTags &v1Values = StructTags(), Mp3Fields v1Fields = Mp3Fields());

// The pictures of the ID3v2 tag of a file this writer takes changed the same way: the picture frames
// at the places in removePlaces (from 1, in tag order; every picture frame when removeAll) removed,
// then, when addData is not empty, one picture of type "other" added. Every other frame is written
// back as it was read, and the write passes the same check.
struct Id3v2PictureChange {
    bool removeAll = false;
    QList<int> removePlaces;
    QByteArray addData;
    QString addMime;
    QString addDescription;
};
TagWriteResult WriteId3v2PicturesOwn(const QString &path, const Id3v2PictureChange &change);
