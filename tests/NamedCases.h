#pragma once

// Tables of cases run as named, parameterised tests, so that a failure names
// its case: the gtest name is the case's description in CamelCase.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace zarnith::test {

// "a record ending on an odd byte" becomes "ARecordEndingOnAnOddByte"; any
// character other than a letter or digit starts a new word.
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a `name`.
struct ByCaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.name);
    }
};

// For tables whose cases are their input text, which may be empty or repeat
// in another spelling: the case's position and the start of its text.
struct ByPositionAndText {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        const std::string text = CaseName(info.param.text).substr(0, 40);
        return "Case" + std::to_string(info.index) + (text.empty() ? "" : "_" + text);
    }
};

}  // namespace zarnith::test
