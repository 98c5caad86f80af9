#pragma once

// Packs a race block's tokens (ReplayFormat) with the range coder and a model that knows them:
// which token follows which, a frame as long as the one before, a run as long as the one
// before, a dragging finger's position as the change of its last step (a smooth drag's step
// barely changes), the coins and the runner's place as changes from the last checkpoint. A
// frame of a continuous drag then costs a few bits, a frame of a run of equal frames almost
// nothing, and only a checkpoint's checksum its full 32 bits.

#include <cstddef>
#include <string>
#include <string_view>

namespace sizeway {

class BlockPacker {
  public:
    /// Packs `body`, a block's tokens as written plain, into `packed`; false when `body` holds
    /// anything the packed form cannot give back byte for byte (it is then kept plain).
    static bool Pack(std::string_view body, std::string& packed);
    /// Unpacks `size` bytes of plain tokens from `packed` into `body`; false when the code is cut
    /// or damaged (it does not hold exactly `size` bytes of whole tokens).
    static bool Unpack(std::string_view packed, std::size_t size, std::string& body);
};

}  // namespace sizeway
