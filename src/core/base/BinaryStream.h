#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sizeway {

// Byte streams of the binary save form. Lengths and counts are unsigned LEB128: seven bits per
// byte, least significant group first, the high bit set on every byte but the last
// (127 -> 7F, 128 -> 80 01, 300 -> AC 02).

// Builds a byte string in memory; the caller stores it (e.g. with WriteFileAtomic).
class BinaryWriter {
  public:
    // Appends one byte.
    void WriteByte(uint8_t value);
    // Appends `value` as unsigned LEB128 (1 to 10 bytes).
    void WriteUleb128(uint64_t value);
    // Appends the byte count of `utf8` as unsigned LEB128, then the bytes themselves.
    void WriteString(std::string_view utf8);
    // Appends the bytes as they are, with no length.
    void WriteBytes(std::string_view bytes);
    // Everything written so far.
    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Reads values from a byte string it does not own (the bytes must outlive the reader). Never
// reads past the end: a read that fails returns false and leaves the position where it was.
// Bytes after the last value read are simply never looked at.
class BinaryReader {
  public:
    explicit BinaryReader(std::string_view bytes);

    // One byte; false at the end.
    bool ReadByte(uint8_t& value);
    // An unsigned LEB128 value; false when the data ends inside it, when it runs past 10 bytes,
    // or when its value does not fit 64 bits.
    bool ReadUleb128(uint64_t& value);
    // A length-prefixed string; false when the prefix is bad or the data is shorter than it says.
    bool ReadString(std::string& out);
    // Bytes consumed so far.
    size_t Position() const { return position_; }

  private:
    std::string_view bytes_;
    size_t position_ = 0;
};

}  // namespace sizeway
