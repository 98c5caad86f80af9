/*
 * Writes and reads a byte stream of single bytes, variable-length integers and length-prefixed
 * strings. The writer only appends; the reader moves a position forward and, when a read fails,
 * leaves it where that read began.
 */
#include "core/base/BinaryStream.h"

namespace sizeway {

namespace {

constexpr int kMaxUlebBytes = 10;  // ceil(64 / 7)

}  // namespace

void BinaryWriter::WriteByte(uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
}

// Seven bits per byte, lowest group first, with the top bit set on all but the last: 300 becomes
// 0xAC 0x02, and 0 still takes one byte.
void BinaryWriter::WriteUleb128(uint64_t value) {
    while (value >= 0x80) {
        WriteByte(static_cast<uint8_t>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    WriteByte(static_cast<uint8_t>(value));
}

void BinaryWriter::WriteString(std::string_view utf8) {
    WriteUleb128(utf8.size());
    WriteBytes(utf8);
}

void BinaryWriter::WriteBytes(std::string_view bytes) {
    bytes_.append(bytes);
}

BinaryReader::BinaryReader(std::string_view bytes) : bytes_(bytes) {}

bool BinaryReader::ReadByte(uint8_t& value) {
    if (position_ >= bytes_.size()) return false;
    value = static_cast<uint8_t>(bytes_[position_]);
    ++position_;
    return true;
}

bool BinaryReader::ReadUleb128(uint64_t& value) {
    const size_t start = position_;
    uint64_t result = 0;
    for (int index = 0; index < kMaxUlebBytes; ++index) {
        uint8_t byte = 0;
        if (!ReadByte(byte)) break;
        const uint64_t group = byte & 0x7F;
        // The tenth byte holds only bit 63; anything more would overflow.
        if (index == kMaxUlebBytes - 1 && group > 1) break;
        result |= group << (7 * index);
        if ((byte & 0x80) == 0) {
            value = result;
            return true;
        }
    }
    // Reached when the input ends early or the number does not fit 64 bits; value is left
    // untouched.
    position_ = start;
    return false;
}

bool BinaryReader::ReadString(std::string& out) {
    const size_t start = position_;
    uint64_t length = 0;
    if (!ReadUleb128(length)) return false;
    // Checked against the bytes left before anything is copied, so a false length cannot cause a
    // huge allocation.
    if (length > bytes_.size() - position_) {
        position_ = start;
        return false;
    }
    const size_t count = static_cast<size_t>(length);
    out.assign(bytes_.substr(position_, count));
    position_ += count;
    return true;
}

}  // namespace sizeway
