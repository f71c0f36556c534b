#pragma once

// The comment of an Ogg stream as its packet holds it, for what the tag library does not keep of it:
// the library reads the fields the comment's count names, and some writers store a count smaller than
// the fields the packet holds.

#include <QByteArray>

struct OpenedAudioFile;

// The Vorbis comment (vendor string, count, fields, and what follows them) of the comment packet of
// an Ogg Vorbis, Opus, Speex or Ogg FLAC file opened through the tag library, as the library reads
// it: after the packet's signature ("\x03vorbis", "OpusTags"), and in Ogg FLAC the VORBIS_COMMENT
// metadata block as its header measures it. Empty for other files.
QByteArray OggCommentData(const OpenedAudioFile &f);
