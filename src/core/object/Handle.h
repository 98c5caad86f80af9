#pragma once

// A reference to a game object or component that compares equal to null once its target has been
// destroyed. Components refer to each other only through handles (or through raw pointers that do
// not outlive the current call).

#include <cstddef>
#include <memory>
#include <type_traits>

#include "core/object/Object.h"

namespace sizeway {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : life_(target ? static_cast<const Object*>(target)->Life() : nullptr) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : life_(other.Life()) {}

    /// The target, or nullptr when unset or destroyed.
    T* Get() const {
        if (!life_ || !life_->object) return nullptr;
        return static_cast<T*>(life_->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace sizeway
