#pragma once

// One tab of the page plays at a time. Two tabs of one browser share the data directory in
// IndexedDB, and the last one to write would throw away the other's progress, so a tab starts
// the game only once it holds the page's lock: the Web Locks API (navigator.locks) where the
// browser has it, or else a BroadcastChannel roll call (an insecure origin such as a phone on
// the local network has no Web Locks). A tab that finds the game open elsewhere shows "The game
// is open in another tab" and starts nothing, so it neither plays nor writes; once the other
// tab closes it takes the lock, reads the progress that tab left and starts. A browser with
// neither facility starts at once, as before.

#include <functional>

namespace sizeway {

class WebTabLock {
  public:
    WebTabLock() = delete;

    /// Asks for the page's lock and calls `granted` once this tab holds it (never inside this
    /// call, even when the lock is free at once); until then the page says that the game is
    /// open in another tab.
    static void Claim(std::function<void()> granted);
};

}  // namespace sizeway
