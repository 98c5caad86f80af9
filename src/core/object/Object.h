#pragma once

// Base of everything a handle can point at: game objects and components. Each object owns a small
// shared life record; handles hold that record, so a handle to a destroyed object reads as null
// instead of dangling.

#include <memory>

namespace sizeway {

class Object;

/// Shared between an object and every handle to it; `object` is cleared when the object dies.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
  public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    virtual ~Object() { life_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The life record that handles share.
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace sizeway
