#pragma once

// The ID3v2 frames the tag library does not read. The library walks a tag's frames one after the
// other and stops for good at a frame it cannot take (a frame of no size, say), so every frame after
// such a frame is lost to it, although our own reader, which passes over such a frame, reads them.
// It also misreads the size of an ID3v2.3 extended header and then finds no frame at all.

#include <memory>

struct OpenedAudioFile;
namespace TagLib::ID3v2 {
class Tag;
}

// Whether the library's walk of the frames of libraryTag ended before the end of the frames: the
// frames it kept, laid end to end, stop short of the tag's end and the byte after them is not the
// zero byte padding starts with. Costs no reading but that one byte (from the cached head of the
// file), so it can run for every file.
bool LibraryStoppedShort(const OpenedAudioFile &file, const TagLib::ID3v2::Tag &libraryTag);

// For the ID3v2 tag at the start of an MPEG or TTA file whose library reading stopped short, and
// for an ID3v2.3 tag with an extended header there or in a wave file's ID3 chunk (the library
// looks for its frames in the wrong place and reads none): the frames our own reader finds, each
// made into a library frame by the library's own frame factory (so every field reads as the library
// would read that frame). Null when the library read the whole tag, when an MPEG or TTA file's tag
// does not start at byte 0 (our reader reads it there), or when our reader finds no more frames
// than the library.
std::unique_ptr<TagLib::ID3v2::Tag> ReadId3v2PastLibrary(const OpenedAudioFile &file,
                                                         const TagLib::ID3v2::Tag &libraryTag);
