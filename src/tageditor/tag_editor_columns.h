#pragma once

// Column layout of the tag editor's two grids. Row r of the ID3v1 grid and row r of the main grid
// describe the same file; row 0 holds the headers.

namespace EditCol {
// The main grid: the second tag kind's fields, then the kind and the file.
inline constexpr int Artist = 0;
inline constexpr int Title = 1;
inline constexpr int Album = 2;
inline constexpr int Year = 3;
inline constexpr int Track = 4;
inline constexpr int Genre = 5;
inline constexpr int Comment = 6;
inline constexpr int Composer = 7;
inline constexpr int OrigArtist = 8;
inline constexpr int Copyright = 9;
inline constexpr int URL = 10;
inline constexpr int EncodedBy = 11;
inline constexpr int Lyrics = 12;
inline constexpr int Image = 13;
inline constexpr int ImageComment = 14;
inline constexpr int TagsVersion = 15;
inline constexpr int FileName = 16;
inline constexpr int FilePath = 17;
inline constexpr int Count = 18;
// Beyond the shown columns: "1" while the row holds an edit of this grid that is not saved.
inline constexpr int Unsaved = 18;
// The header texts (the names of the fields).
inline constexpr const char *Headers[Count] = {
    "Artist",  "Title",    "Album",           "Year",         "Track",     "Genre",
    "Comment", "Composer", "Original Artist", "Copyright",    "URL",       "Encoded by",
    "Lyrics",  "Image",    "Image Comment",   "Tags Version", "File Name", "File Path"};
} // namespace EditCol

namespace V1Col {
// The ID3v1 grid: the seven ID3v1 fields, the kind, the file and (beyond the shown columns) the
// catalog row the file came from and the row's unsaved mark.
inline constexpr int Artist = 0;
inline constexpr int Title = 1;
inline constexpr int Album = 2;
inline constexpr int Year = 3;
inline constexpr int Track = 4;
inline constexpr int Genre = 5;
inline constexpr int Comment = 6;
inline constexpr int TagsVersion = 7;
inline constexpr int FileName = 8;
inline constexpr int FilePath = 9;
inline constexpr int CatalogRow = 10;
inline constexpr int Count = 10;
// Beyond the shown columns: "1" while the row holds an edit of this grid that is not saved.
inline constexpr int Unsaved = 11;
// The header texts of the shown columns.
inline constexpr const char *Headers[Count] = {"Artist", "Title",   "Album",        "Year",      "Track",
                                               "Genre",  "Comment", "Tags Version", "File Name", "File Path"};
} // namespace V1Col
