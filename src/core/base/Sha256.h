#pragma once

// SHA-256 (FIPS 180-4) of bytes, for naming content by what it holds: two files with the same
// digest hold the same bytes. Feed the bytes in any pieces with Add, then read Finish once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sizeway {

class Sha256 {
  public:
    using Digest = std::array<std::uint8_t, 32>;

    /// Adds `size` bytes at `data` to the message.
    void Add(const void* data, std::size_t size);
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
    /// The digest of everything added; the object then starts a new, empty message.
    Digest Finish();

    /// The digest of `bytes` as 64 lower-case hexadecimal digits.
    static std::string Hex(std::string_view bytes);
    /// `digest` as 64 lower-case hexadecimal digits.
    static std::string Hex(const Digest& digest);

  private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_ = kInitial;
    std::array<std::uint8_t, 64> block_{};
    std::size_t blockUsed_ = 0;
    std::uint64_t length_ = 0;

    static constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372,
                                                              0xa54ff53a, 0x510e527f, 0x9b05688c,
                                                              0x1f83d9ab, 0x5be0cd19};
};

}  // namespace sizeway
