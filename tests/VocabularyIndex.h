#pragma once

// Vocabulary numbers for tests, taken from the production tables by name, so
// that a test never carries its own copy of a list's order.

#include <cstddef>
#include <string_view>

#include "model/Vocabulary.h"

namespace zarnith::test {

// The position of the name in the table; a name the table lacks does not compile.
template <std::size_t N>
consteval int IndexIn(const std::string_view (&table)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == name)
            return static_cast<int>(i);
    throw "the name is not in the table";
}

}  // namespace zarnith::test
