#include "platform/web/WebVibration.h"

#include <emscripten.h>

namespace sizeway {

namespace {

// The body below is JavaScript, kept as written.
// clang-format off
EM_JS(void, sizeway_vibrate, (int milliseconds), {
    if (typeof navigator.vibrate !== 'function') return;
    // Not yet touched: the browser would refuse, and say so on the console.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// clang-format on

}  // namespace

void WebVibration::Pulse(int milliseconds) {
    if (milliseconds > 0) sizeway_vibrate(milliseconds);
}

}  // namespace sizeway
