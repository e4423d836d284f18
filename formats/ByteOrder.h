#pragma once

// Big-endian 16-bit words, as the Amiga format stores them: a writer that
// appends them and a reader that never reads past the end of its input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zarnith {

// Appends words high byte first, and the raw bytes of picture names.
class BigEndianWriter {
public:
    // Room for the whole file up front keeps the word loop free of reallocations.
    void Reserve(std::size_t bytes) {
        if (bytes > bytes_.size())
            bytes_.resize(bytes);
    }
    void Word(std::uint16_t word) {
        if (bytes_.size() - used_ < 2)
            Reserve(2 * bytes_.size() + 2);
        bytes_[used_++] = static_cast<char>(word >> 8);
        bytes_[used_++] = static_cast<char>(word & 0xFF);
    }
    void Bytes(std::string_view bytes);
    std::string Take() {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    std::size_t used_ = 0;
};

// Reads words high byte first and single bytes from a byte string. A read
// that finds too few bytes left returns false, consumes nothing and marks the
// input as run out; it never reads past the end.
class BigEndianReader {
public:
    explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}

    bool Word(std::uint16_t& word);
    bool Byte(std::uint8_t& byte);
    bool Skip(std::size_t count);

    std::size_t Offset() const { return offset_; }
    std::size_t Left() const { return bytes_.size() - offset_; }
    bool RanOut() const { return ranOut_; }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool ranOut_ = false;
};

}  // namespace zarnith
