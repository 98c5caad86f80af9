#pragma once

// What the sanitizers of this build watch, for code that must behave differently under them
// (pools that would hide reuse from AddressSanitizer, memory left to the exit that a leak check
// would report).

namespace sizeway {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
inline constexpr bool kLeakSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
inline constexpr bool kLeakSanitizer = true;
#elif __has_feature(leak_sanitizer)
inline constexpr bool kAddressSanitizer = false;
inline constexpr bool kLeakSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
inline constexpr bool kLeakSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
inline constexpr bool kLeakSanitizer = false;
#endif

}  // namespace sizeway
