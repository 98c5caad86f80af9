#pragma once

// Packs any bytes (a replay's head: digests, names, the save and preferences as text) with the
// range coder and a model of its own: the chances of each bit after none, one, two, three, four
// and six bytes, mixed by weights that learn which of them to trust, the model having first
// learnt a text of what a head usually holds. A save then costs a fraction of a bit a byte where
// it is as usual, text that repeats itself little more; bytes without pattern about 3 % over
// eight bits.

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
