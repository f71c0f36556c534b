#pragma once

// An array of n zeroed values whose memory is taken from the system only as it is first touched: a
// long one costs nothing up front, where a vector's zeroing of millions of entries would hold the
// caller at once (a caller fills it a row at a time, letting the events through).

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

template<typename T>
class ZeroedArray {
public:
    explicit ZeroedArray(std::size_t n) : m_data(static_cast<T *>(std::calloc(n > 0 ? n : 1, sizeof(T))))
    {
        static_assert(std::is_trivial_v<T>);
        if (!m_data)
            throw std::bad_alloc();
    }
    T &operator[](std::size_t i) const { return m_data.get()[i]; }

private:
    struct Free {
        void operator()(T *p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> m_data;
};
