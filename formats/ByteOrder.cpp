/*
 * Copies raw bytes into the writer's buffer and decodes the reader's input, checking what is left
 * before each read.
 */
#include "formats/ByteOrder.h"

#include "model/misc.h"

namespace zarnith {

void BigEndianWriter::Bytes(std::string_view bytes) {
    Reserve(used_ + bytes.size());
    // The buffer may be longer than used_, so this overwrites reserved filler instead of appending
    // after it.
    bytes_.replace(used_, bytes.size(), bytes);
    used_ += bytes.size();
}

bool BigEndianReader::Word(std::uint16_t& word) {
    if (Left() < 2) {
        ranOut_ = true;
        return false;
    }
    // The casts stop a byte such as FF from being sign-extended where char is signed.
    word = MakeWord(static_cast<std::uint8_t>(bytes_[offset_]),
                    static_cast<std::uint8_t>(bytes_[offset_ + 1]));
    offset_ += 2;
    return true;
}

bool BigEndianReader::Byte(std::uint8_t& byte) {
    if (Left() < 1) {
        ranOut_ = true;
        return false;
    }
    byte = static_cast<std::uint8_t>(bytes_[offset_++]);
    return true;
}

bool BigEndianReader::Skip(std::size_t count) {
    if (Left() < count) {
        ranOut_ = true;
        return false;
    }
    offset_ += count;
    return true;
}

}  // namespace zarnith
