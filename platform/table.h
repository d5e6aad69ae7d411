#pragma once
// A table indexed from 1, as the station's records number their entries.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace kad {

/// N entries numbered 1..N. at() refuses an index outside; get() reads an absent entry as a default.
template <class T, std::size_t N>
struct Table1 {
    std::array<T, N> items{};

    static constexpr int size() { return static_cast<int>(N); }
    static constexpr bool contains(int i) { return i >= 1 && i <= static_cast<int>(N); }

    T& at(int i) {
        check(i);
        return items[static_cast<std::size_t>(i - 1)];
    }
    const T& at(int i) const {
        check(i);
        return items[static_cast<std::size_t>(i - 1)];
    }
    T& operator[](int i) { return at(i); }
    const T& operator[](int i) const { return at(i); }

    /// The entry, or `absent` for an index outside the table.
    T get(int i, T absent = T{}) const { return contains(i) ? items[static_cast<std::size_t>(i - 1)] : absent; }
    /// Stores the entry; an index outside the table is ignored.
    void put(int i, const T& v) {
        if (contains(i)) items[static_cast<std::size_t>(i - 1)] = v;
    }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    void fill(const T& v) { items.fill(v); }

  private:
    static void check(int i) {
        if (!contains(i))
            throw std::out_of_range("index " + std::to_string(i) + " outside 1.." + std::to_string(N));
    }
};

}  // namespace kad
