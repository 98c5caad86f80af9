/*
 * Checks the binary writer and reader against each other and against fixed bytes. Expected
 * encodings are spelled as hex text, so a mistake shared by both sides can't cancel out in a round
 * trip. The writer's bytes are handed to a reader, whose position afterwards shows how much it
 * consumed. The malformed cases skip the writer and feed hand-made bytes, where a failed read must
 * leave both the output and the position alone.
 */
#include "core/base/BinaryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace sizeway {
namespace {

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The byte must be unsigned: where plain char is signed, 0x80 and up would shift to a negative
    // index into the digits.
    for (unsigned char byte : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

struct UlebCase {
    uint64_t value;
    const char* hex;
};

TEST(BinaryStreamTest, Uleb128EncodingMatchesTheTable) {
    // Seven bits go in each byte, lowest first, with the high bit set while more follow. 300 is 2
    // * 128 + 44, so it gives 0x2C | 0x80 = AC, then 02. The values sit on both sides of where a
    // byte is added (127/128, 16383/16384); the 64-bit maximum needs nine full bytes and one last
    // bit.
    const UlebCase cases[] = {
        {0, "00"},
        {1, "01"},
        {127, "7F"},
        {128, "80 01"},
        {300, "AC 02"},
        {16383, "FF 7F"},
        {16384, "80 80 01"},
        {UINT32_MAX, "FF FF FF FF 0F"},
        {UINT64_MAX, "FF FF FF FF FF FF FF FF FF 01"},
    };
    for (const UlebCase& c : cases) {
        BinaryWriter writer;
        writer.WriteUleb128(c.value);
        EXPECT_EQ(Hex(writer.Bytes()), c.hex) << "value " << c.value;

        BinaryReader reader(writer.Bytes());
        uint64_t read = 0;
        ASSERT_TRUE(reader.ReadUleb128(read)) << "value " << c.value;
        EXPECT_EQ(read, c.value);
        EXPECT_EQ(reader.Position(), writer.Bytes().size());
    }
}

struct PrefixCase {
    size_t length;
    const char* prefixHex;
    size_t prefixBytes;
};

TEST(BinaryStreamTest, StringPrefixIsItsUtf8ByteCount) {
    const PrefixCase cases[] = {{0, "00", 1}, {127, "7F", 1}, {128, "80 01", 2}, {300, "AC 02", 2}};
    for (const PrefixCase& c : cases) {
        BinaryWriter writer;
        writer.WriteString(std::string(c.length, 'x'));
        EXPECT_EQ(Hex(writer.Bytes().substr(0, c.prefixBytes)), c.prefixHex) << c.length;
        EXPECT_EQ(writer.Bytes().size(), c.prefixBytes + c.length);
    }
    BinaryWriter utf8;
    utf8.WriteString("h\xC3\xA9");  // "hé": three bytes, two characters
    EXPECT_EQ(Hex(utf8.Bytes()), "03 68 C3 A9");
}

TEST(BinaryStreamTest, StringsRoundTripAndTrailingBytesAreIgnored) {
    BinaryWriter writer;
    const std::string json = "{\"playerSaveLoadData\":{\"coins\":12,\"level\":3}}";
    writer.WriteString(json);
    writer.WriteString("");
    writer.WriteByte(0xAB);
    // Raw bytes get no length prefix, which the position check at the end relies on.
    writer.WriteBytes("trailing garbage");

    BinaryReader reader(writer.Bytes());
    // Filled beforehand so that reading the empty string must really clear the old text.
    std::string first = "stale";
    std::string second = "stale";
    uint8_t byte = 0;
    ASSERT_TRUE(reader.ReadString(first));
    ASSERT_TRUE(reader.ReadString(second));
    ASSERT_TRUE(reader.ReadByte(byte));
    EXPECT_EQ(first, json);
    EXPECT_EQ(second, "");
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(reader.Position(), writer.Bytes().size() - std::string("trailing garbage").size());
}

struct MalformedCase {
    const char* name;
    std::string bytes;
};

TEST(BinaryStreamTest, MalformedDataIsRejectedWithoutMovingOrReadingPastTheEnd) {
    // Nine bytes carry 63 bits, so a tenth may only add 1; 02 there would be bit 64. The huge
    // length is a valid prefix of 2^64 - 1, which would wrap around if added to the position in a
    // bounds check.
    const MalformedCase cases[] = {
        {"empty", ""},
        {"prefix cut after a continuation byte", "\x80"},
        {"long prefix cut", "\xFF\xFF\xFF"},
        {"string shorter than its prefix",
         "\x05"
         "abc"},
        {"two-byte prefix, short string", std::string("\x80\x01", 2) + std::string(127, 'x')},
        {"prefix of eleven bytes", std::string(10, '\x80') + std::string(1, '\x01')},
        {"tenth byte overflows 64 bits", std::string(9, '\xFF') + std::string(1, '\x02')},
        {"huge length", std::string(9, '\xFF') + "\x01"
                                                 "abc"},
    };
    for (const MalformedCase& c : cases) {
        BinaryReader reader(c.bytes);
        std::string out = "untouched";
        EXPECT_FALSE(reader.ReadString(out)) << c.name;
        EXPECT_EQ(out, "untouched") << c.name;
        // Holds even when the prefix itself decoded, as with 05 before three characters.
        EXPECT_EQ(reader.Position(), 0u) << c.name;
    }
}

TEST(BinaryStreamTest, ReadByteStopsAtTheEnd) {
    BinaryReader reader(std::string_view("\x07", 1));
    uint8_t byte = 0;
    EXPECT_TRUE(reader.ReadByte(byte));
    EXPECT_EQ(byte, 7);
    EXPECT_FALSE(reader.ReadByte(byte));
    EXPECT_EQ(reader.Position(), 1u);
}

TEST(BinaryStreamTest, NonMinimalPrefixWithinTenBytesIsAccepted) {
    // Other writers may pad a prefix; the value is what counts.
    const std::string bytes = std::string("\x83\x80", 2) + std::string(1, 0) + "abcd";
    // 83 80 00 decodes as 3 + 0 + 0, so three characters are taken and the d stays unread.
    BinaryReader reader(bytes);
    std::string out;
    ASSERT_TRUE(reader.ReadString(out));
    EXPECT_EQ(out, "abc");
}

}  // namespace
}  // namespace sizeway
