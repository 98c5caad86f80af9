#pragma once

// A reference to an event channel that lives inside a component or game object. It reads as
// null once that owner is destroyed, the way a Handle does, so a listener may keep the channel it
// follows across frames without pointing into a dead owner.

#include <cstddef>
#include <memory>

#include "core/object/Object.h"

namespace sizeway {

template <class Channel>
class ChannelRef {
  public:
    ChannelRef() = default;
    ChannelRef(std::nullptr_t) {}
    /// Refers to `channel`, a member of `owner`.
    ChannelRef(const Object* owner, Channel* channel)
        : life_(owner && channel ? owner->Life() : nullptr), channel_(channel) {}

    /// The channel, or nullptr when unset or its owner is destroyed.
    Channel* Get() const { return life_ && life_->object ? channel_ : nullptr; }
    Channel* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const ChannelRef& a, const ChannelRef& b) { return a.Get() == b.Get(); }

  private:
    std::shared_ptr<ObjectLife> life_;
    Channel* channel_ = nullptr;
};

}  // namespace sizeway
