#pragma once

// Small numeric text routines shared by the edit boxes and the file formats,
// and the one rule that every numeric edit box follows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarnith {

// Keeps the digits of a text. With AllowMinus a leading "-" survives in front
// of the digits; with EmptyAsZero a text without digits becomes "0".
std::string DigitsOnly(std::string_view text, bool emptyAsZero, bool allowMinus);

// An optional "-" and then digits only, none at all included: the values
// whose sign the PC reader looks at.
bool IsIntegerText(std::string_view text);

// At least one digit and nothing else.
bool IsDigits(std::string_view text);

// Decimal text padded with zeros to width + 1 characters when it is not longer.
std::string ZeroPadded(std::int32_t number, std::int32_t width);

constexpr bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return low <= value && value <= high;
}
constexpr std::uint8_t BoolToByte(bool flag) {
    return flag ? 1 : 0;
}
constexpr std::uint8_t HighByte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
constexpr std::uint8_t LowByte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 255);
}
constexpr std::uint16_t WithLowByte(std::uint8_t low, std::uint16_t word) {
    return static_cast<std::uint16_t>((word & 0xFF00) | low);
}
constexpr std::uint16_t MakeWord(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high * 256 + low);
}

// The numeric edit box rule: filter to digits (an empty box shows "0"), then
// clamp to the box's bounds. Each box states its own bounds.
struct NumericBoxBounds {
    bool AllowMinus = false;
    std::optional<std::int64_t> Low;
    std::optional<std::int64_t> High;
};

// The text the box holds once the rule has run on the given text.
std::string NumericBoxText(std::string_view text, const NumericBoxBounds& bounds);

// The value of a text the rule has already run on (0 for anything unexpected).
std::int64_t NumericBoxValue(std::string_view text);

// The platform-style text-to-integer conversion the file readers use: optional
// leading blanks, an optional sign, decimal digits or "$"/"0x" hexadecimal; the
// value must fit a signed 32-bit integer and nothing may follow it.
std::optional<std::int32_t> TextToInt(std::string_view text);

}  // namespace zarnith
