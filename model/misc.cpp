/*
 * Converts between text and numbers, leniently for edit boxes and strictly for files.
 * NumericBoxText filters the typed text through DigitsOnly, reads it with NumericBoxValue and
 * clamps it, so a box ends up with a usable number whatever was typed. TextToInt drops no stray
 * characters: text it can't read in full gives nothing, leaving the caller to decide.
 */
#include "model/misc.h"

#include <cctype>

namespace zarnith {

std::string DigitsOnly(std::string_view text, bool emptyAsZero, bool allowMinus) {
    std::string result;
    const bool negative = !text.empty() && text.front() == '-' && allowMinus;
    for (char c : text)
        if (c >= '0' && c <= '9')
            result += c;
    if (result.empty() && emptyAsZero)
        result.push_back('0');
    // Added after the zero fill, so a lone "-" becomes "-0" when both flags are set and stays "-"
    // when emptyAsZero is false.
    if (negative)
        result.insert(result.begin(), '-');
    return result;
}

bool IsIntegerText(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// IsIntegerText accepts an empty text and a leading "-", so both are ruled out separately here.
bool IsDigits(std::string_view text) {
    return !text.empty() && IsIntegerText(text) && text.front() != '-';
}

std::string ZeroPadded(std::int32_t number, std::int32_t width) {
    std::string s = std::to_string(number);
    const auto n = static_cast<std::int32_t>(s.size());
    // A number exactly as long as width still gains one zero: with width 2, 5 gives "005", 12
    // gives "012" and 123 stays as it is.
    if (width >= n)
        s.insert(0, static_cast<std::size_t>(width - n + 1), '0');
    return s;
}

std::int64_t NumericBoxValue(std::string_view text) {
    // The rule leaves at most a sign and a handful of digits; saturate anyway
    // so that no text can overflow.
    std::int64_t value = 0;
    bool negative = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && c == '-') {
            negative = true;
        } else if (c >= '0' && c <= '9') {
            // Digits are ignored once value reaches 10^12, so it stays below 10^13 and can't
            // overflow 64 bits.
            if (value < 1'000'000'000'000LL)
                value = value * 10 + (c - '0');
        } else {
            return 0;
        }
    }
    return negative ? -value : value;
}

std::string NumericBoxText(std::string_view text, const NumericBoxBounds& bounds) {
    std::string filtered = DigitsOnly(text, true, bounds.AllowMinus);
    const std::int64_t value = NumericBoxValue(filtered);
    // Only a clamped value is written anew: with High 256, "300" becomes "256", while "007" is
    // within bounds and keeps its zeros.
    if (bounds.High && value > *bounds.High)
        return std::to_string(*bounds.High);
    if (bounds.Low && value < *bounds.Low)
        return std::to_string(*bounds.Low);
    return filtered;
}

std::optional<std::int32_t> TextToInt(std::string_view text) {
    // Up to nine plain digits, as nearly every number of a file is written,
    // need none of the rules below.
    if (!text.empty() && text.size() <= 9) {
        // Nine digits make at most 999999999, so this loop can't overflow 32 bits. A sign, blank
        // or prefix breaks out, and the full parse starts again from the first character.
        std::int32_t plain = 0;
        bool digits = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            plain = plain * 10 + (c - '0');
        }
        if (digits)
            return plain;
    }
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Catches texts that end before the first digit, such as "", "-" or "$".
    if (i >= text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Tested after each digit, so value never exceeds 32 bits before the next multiplication
        // and the 64-bit product can't wrap.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal texts name the 32 bits directly, as the platform routine does.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
        // "$FFFFFFFF" therefore reads as -1. The negation is done unsigned because negating the
        // lowest 32-bit value as a signed number would overflow.
        auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
    }
    if (negative) {
        // One more than the positive limit, since -2147483648 fits; negating in 64 bits keeps that
        // case from overflowing.
        if (value > 2147483648ull)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
    }
    if (value > 2147483647ull)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace zarnith
