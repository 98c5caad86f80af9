#pragma once

// Packs any bytes (a replay's head: digests, names, the save and preferences as text) with the
// range coder and a model of its own: the chances of each bit after the last one, two and three
// bytes, mixed by weights that learn which of them to trust. Text that repeats itself, as JSON
// does, costs two or three bits a byte; bytes without pattern a little over eight.

#include <cstddef>
#include <string>
#include <string_view>

namespace sizeway {

class TextPacker {
  public:
    /// The packed code of `bytes`.
    static std::string Pack(std::string_view bytes);
    /// Unpacks `size` bytes from `packed` into `bytes`; false when the code is cut or damaged
    /// (it does not hold exactly `size` bytes).
    static bool Unpack(std::string_view packed, std::size_t size, std::string& bytes);
};

}  // namespace sizeway
