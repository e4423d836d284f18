/*
 * Turns stored indexes into names, and names back into indexes by scanning the whole list. A miss
 * gives an empty optional, except in NameOrNumber, which falls back to decimal digits.
 */
#include "model/Vocabulary.h"

namespace zarnith {

std::optional<std::string_view> NameAt(NameList list, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

std::string NameOrNumber(NameList list, long index) {
    if (auto name = NameAt(list, index))
        return std::string(*name);
    return std::to_string(index);
}

std::optional<int> IndexOf(NameList list, std::string_view text) {
    std::optional<int> found;
    // The scan goes on after a match, so a later duplicate overwrites the earlier index.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text)
            found = static_cast<int>(i);
    return found;
}

// Capitalises just the list items; upperText must arrive in capitals, as "Tank" would never equal
// "TANK".
std::optional<int> IndexOfUpper(NameList list, std::string_view upperText) {
    std::optional<int> found;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (ToUpperAscii(list[i]) == upperText)
            found = static_cast<int>(i);
    return found;
}

std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace zarnith
