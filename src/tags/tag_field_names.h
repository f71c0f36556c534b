#pragma once

// The names under which messages about a tag write name a field: the name users know it by where
// it has one ("Year" for an ID3v2 "TDRC" frame, "Comment" for a Vorbis "COMMENT", "Disc" for an MP4
// "disk" atom, "Cover picture" for "covr"), else the field's own id in the file (an MP4 free-form
// atom by its whole name, "----:mean:name"), with a description where the field has one, and bytes
// that are no printable characters shown as hex. The names and forms come from the language file
// ([TagFieldNames]).

#include <QByteArray>
#include <QString>

// key is a field key of the tag write check (tag_write_check.h): "id3v2:TDRC",
// "id3v2:COMM/iTunNORM", "id3v1:title", "ape:TITLE", "xiph:DATE", "mp4:\xA9" "ART", "wma:WM/Year",
// "flac:block6", "riff:INFO/INAM", "riff:LIST" ...; a key ending in '*' or '/' names a group.
QString TagFieldName(const QByteArray &key);
