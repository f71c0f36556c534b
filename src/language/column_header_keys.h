#pragma once

#include <span>

// The keys and English defaults of the 28 column header texts of section "ColumnsHeaders", in the
// order of the header list: entries 0-22 are the catalog columns 0-22, 23-27 serve only the tool
// windows (tags version, new and old file name, status, "found at").
struct ColumnHeaderKey {
    int key;
    const char *englishDefault;
};
inline constexpr int ColumnHeaderCount = 28;
std::span<const ColumnHeaderKey> ColumnHeaderKeys();
