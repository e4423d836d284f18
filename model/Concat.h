#pragma once

// Sentences put together from words and numbers in one allocation: the
// scenario check and the game forecast write a few hundred thousand of them
// for a full map, and a chain of `+` costs an allocation and a copy for each
// piece.
//
//     Concat("unit ", index + 1, " at cell ", cell)  ->  "unit 3 at cell 130"
//
// Whole numbers are written in decimal (as std::to_string writes them); a
// char is one character; anything else is taken as text.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace zarnith {

namespace concat {

// A whole number's decimal digits, held for as long as the sentence is made.
class Number {
public:
    template <typename Integer>
    explicit Number(Integer n)
        : size_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, n).ptr -
                                         digits_)) {}
    std::string_view View() const { return {digits_, size_}; }

private:
    char digits_[24];
    std::size_t size_;
};

template <typename Part>
auto Piece(const Part& part) {
    if constexpr (std::is_same_v<Part, char>)
        return std::string_view(&part, 1);
    else if constexpr (std::is_integral_v<Part> && !std::is_same_v<Part, bool>)
        return Number(part);
    else
        return std::string_view(part);
}

inline std::string_view View(std::string_view text) {
    return text;
}
inline std::string_view View(const Number& number) {
    return number.View();
}

template <typename... Pieces>
void AppendPieces(std::string& to, const Pieces&... pieces) {
    const std::size_t needed = to.size() + (View(pieces).size() + ... + 0);
    if (needed > to.capacity())
        to.reserve(std::max(needed, 2 * to.capacity()));
    (to.append(View(pieces)), ...);
}

}  // namespace concat

// Appends the parts to `to`, growing it at most once.
template <typename... Parts>
void Append(std::string& to, const Parts&... parts) {
    concat::AppendPieces(to, concat::Piece(parts)...);
}

// The parts as one string.
template <typename... Parts>
std::string Concat(const Parts&... parts) {
    std::string text;
    Append(text, parts...);
    return text;
}

}  // namespace zarnith
