#include "language/column_header_keys.h"

namespace {

// Keys 26 and 28 (User Field, Rating) stand between keys 15 and 16, so that entries 0-22 keep the
// catalog column numbers; key 27 comes last.
constexpr ColumnHeaderKey HeaderKeys[ColumnHeaderCount] = {
    {1, "Artist"},         {2, "Title"},      {3, "Album"},      {4, "Year"},          {5, "Track"},
    {6, "Genre"},          {7, "Comment"},    {8, "Composer"},   {9, "Original"},      {10, "Copyright"},
    {11, "URL"},           {12, "Encoded"},   {13, "Lyrics"},    {14, "Image"},        {15, "Comment of Image"},
    {26, "User Field"},    {28, "Rating"},    {16, "Bitrate"},   {17, "Frequency"},    {18, "Duration"},
    {19, "File Name"},     {20, "File Path"}, {21, "File Size"}, {22, "Tags Version"}, {23, "New File Name"},
    {24, "Old File Name"}, {25, "Status"},    {27, "Found at"},
};

} // namespace

std::span<const ColumnHeaderKey> ColumnHeaderKeys()
{
    return HeaderKeys;
}
