#pragma once

// A list of many small items kept in blocks of a fixed size: growing it never moves the items held
// (a vector doubling a long list copies all of it at once, and first-touches twice its memory), and
// what a block holds is touched only when it is written.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template<typename T, int BlockShift = 14>
class ChunkedList {
public:
    static constexpr size_t BlockSize = size_t(1) << BlockShift;

    ChunkedList() = default;
    ChunkedList(ChunkedList &&) noexcept = default;
    ChunkedList &operator=(ChunkedList &&) noexcept = default;
    ChunkedList(const ChunkedList &other) : m_size(other.m_size)
    {
        m_blocks.reserve(other.m_blocks.size());
        for (size_t b = 0; b < other.m_blocks.size(); ++b) {
            m_blocks.push_back(std::make_unique_for_overwrite<T[]>(BlockSize));
            const size_t count = std::min(BlockSize, m_size - b * BlockSize);
            std::copy(other.m_blocks[b].get(), other.m_blocks[b].get() + count, m_blocks[b].get());
        }
    }
    ChunkedList &operator=(const ChunkedList &other)
    {
        if (this != &other)
            *this = ChunkedList(other);
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void push_back(const T &item)
    {
        if (m_size == m_blocks.size() * BlockSize)
            m_blocks.push_back(std::make_unique_for_overwrite<T[]>(BlockSize));
        (*this)[m_size++] = item;
    }
    T &operator[](size_t i) { return m_blocks[i >> BlockShift][i & (BlockSize - 1)]; }
    const T &operator[](size_t i) const { return m_blocks[i >> BlockShift][i & (BlockSize - 1)]; }
    const T &back() const { return (*this)[m_size - 1]; }

    // Keeps the first count items (a larger count is ignored); the blocks no longer used are freed.
    void truncate(size_t count)
    {
        m_size = std::min(m_size, count);
        m_blocks.resize((m_size + BlockSize - 1) / BlockSize);
    }
    void clear()
    {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_size = 0;
    }
    // Keeps the blocks for the items pushed next (a list filled again).
    void clearKeepingBlocks() { m_size = 0; }
    void swap(ChunkedList &other) noexcept
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_size, other.m_size);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
};
