#pragma once

// dynamic_cast from a component to one of its classes, remembered per dynamic type. The
// component lookups (GetComponent, the hierarchy walks) cast every component they pass, and a
// failed dynamic_cast walks the class tree comparing type names; the answer for one dynamic type
// never changes, so each target class keeps the answers it gave: the type's identity and the
// offset from the component to the T inside it, or that there is none.
//
// Same results as dynamic_cast, for single and multiple inheritance alike. Like the scene, it is
// used from one thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace sizeway {

namespace detail {
// Answers by dynamic type, one per slot, the slot chosen by the type's address.
struct CastMemo {
    static constexpr std::size_t kSize = 32;
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;  // the type holds no T
    std::array<const std::type_info*, kSize> types{};
    std::array<std::ptrdiff_t, kSize> offsets{};

    static std::size_t Slot(const std::type_info* type) {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSize;
    }
};
}  // namespace detail

template <class T, class From>
T* ComponentCast(From* object) {
    if (object == nullptr) return nullptr;
    static detail::CastMemo memo;
    const std::type_info* type = &typeid(*object);
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    auto* bytes = reinterpret_cast<Byte*>(object);
    const std::size_t slot = detail::CastMemo::Slot(type);
    if (memo.types[slot] == type) {
        const std::ptrdiff_t offset = memo.offsets[slot];
        return offset == detail::CastMemo::kNone ? nullptr : reinterpret_cast<T*>(bytes + offset);
    }
    T* found = dynamic_cast<T*>(object);
    memo.types[slot] = type;
    memo.offsets[slot] = found ? reinterpret_cast<Byte*>(found) - bytes : detail::CastMemo::kNone;
    return found;
}

}  // namespace sizeway
