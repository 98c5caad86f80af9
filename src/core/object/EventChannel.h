#pragma once

// A typed event channel with no argument or one argument. Listeners bound by the scene
// description (scene listeners) run first, in the order the scene lists them, then listeners
// added in code, in the order they were added. RemoveAllListeners removes only code listeners.
//
// Raising walks the listeners present when the raise began: a listener added during a raise
// first runs at the next raise; a listener removed during a raise is not called if it has not
// run yet. Raises may nest. The listener list is never reallocated while it is walked: additions
// wait in a side list until the outermost raise ends.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/object/Component.h"
#include "core/object/Handle.h"
#include "core/object/TypeInfo.h"

namespace sizeway {

/// Identifies a code listener for removal.
using ListenerId = uint64_t;

namespace detail {
template <class T>
ArgumentKind ArgumentKindOf() {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>)
        return ArgumentKind::Bool;
    else if constexpr (std::is_enum_v<V> || std::is_same_v<V, int>)
        return ArgumentKind::Int;
    else if constexpr (std::is_same_v<V, float>)
        return ArgumentKind::Float;
    else if constexpr (std::is_same_v<V, std::string>)
        return ArgumentKind::String;
    else
        return ArgumentKind::None;
}

template <class T>
Argument ToArgument(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                  std::is_same_v<V, std::string>) {
        return Argument{value};
    } else if constexpr (std::is_enum_v<V>) {
        return Argument{static_cast<int>(value)};
    } else {
        (void)value;
        return Argument{};
    }
}
}  // namespace detail

template <class... Args>
class EventChannel {
    static_assert(sizeof...(Args) <= 1, "a channel carries no argument or one argument");

  public:
    using Callback = std::function<void(Args...)>;

    EventChannel() = default;
    /// Copies carry the scene listeners only; code listeners belong to the live original.
    EventChannel(const EventChannel& other) : sceneListeners_(other.sceneListeners_) {}
    EventChannel& operator=(const EventChannel& other) {
        sceneListeners_ = other.sceneListeners_;
        return *this;
    }

    /// Adds a code listener; returns its id.
    ListenerId AddListener(Callback callback) {
        return Append({nextId_++, std::move(callback), nullptr, nullptr, {}, {}, false});
    }
    /// Adds `method` of `owner` as a code listener. It is skipped once `owner` (a component or
    /// game object) is destroyed, and RemoveListener(owner, method) removes it.
    template <class T>
    ListenerId AddListener(T* owner, void (T::*method)(Args...)) {
        // Called through a plain function of the owner's class with the method kept in the key,
        // not a std::function: a pointer to a member and its object are too large for its inner
        // storage, and listeners are added on per-race paths (a hint's channels).
        Listener listener{nextId_++, {}, &CallMethod<T>, owner, KeyOf(method), {}, false};
        if constexpr (std::is_base_of_v<Object, T>) {
            listener.life = static_cast<const Object*>(owner)->Life();
        }
        return Append(std::move(listener));
    }
    void RemoveListener(ListenerId id) {
        RemoveIf([id](const Listener& l) { return l.id == id; });
    }
    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        RemoveIf([&](const Listener& l) { return l.owner == owner && l.key == key; });
    }
    /// Removes every code listener; scene listeners stay.
    void RemoveAllListeners() {
        RemoveIf([](const Listener&) { return true; });
    }
    /// Number of code listeners that will run at the next raise.
    int ListenerCount() const {
        int count = 0;
        for (const Listener& l : listeners_) count += l.removed ? 0 : 1;
        for (const Listener& l : added_) count += l.removed ? 0 : 1;
        return count;
    }

    /// Calls the scene listeners, then the code listeners (see the header comment).
    void Raise(Args... args) {
        for (const SceneListener& scene : sceneListeners_) CallScene(scene, args...);
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].removed) continue;
            if (listeners_[i].life && !listeners_[i].life->object) continue;
            const Listener& listener = listeners_[i];
            if (listener.method) {
                listener.method(listener.owner, listener.key, args...);
            } else {
                listener.callback(args...);
            }
        }
        if (--raising_ == 0) Settle();
    }

    // --- Scene listeners (set by the scene loader) ---

    /// Binds `operation` of `target`; with `passArgument` the raised value is handed on,
    /// otherwise `constant` is.
    void AddSceneListener(Component* target, const OperationInfo* operation, Argument constant,
                          bool passArgument) {
        sceneListeners_.push_back(
            {Handle<Component>(target), operation, std::move(constant), passArgument});
    }
    std::size_t SceneListenerCount() const { return sceneListeners_.size(); }
    /// Points scene listeners whose target was copied at the copy (Instantiate).
    void Remap(const RemapTable& remap) {
        for (SceneListener& scene : sceneListeners_) {
            if (Object* copy = remap.Find(scene.target.Get()))
                scene.target = Handle<Component>(static_cast<Component*>(copy));
        }
    }
    /// The argument kind this channel passes on to a scene listener.
    static ArgumentKind PassedArgumentKind() {
        if constexpr (sizeof...(Args) == 0)
            return ArgumentKind::None;
        else
            return detail::ArgumentKindOf<Args...>();
    }

  private:
    using Key = std::array<unsigned char, 16>;
    struct Listener {
        ListenerId id;
        Callback callback;  // a code listener's function, or empty when `method` calls
        void (*method)(const void* owner, const Key& key, Args... args);
        const void* owner;
        Key key;
        std::shared_ptr<ObjectLife> life;
        bool removed;
    };
    struct SceneListener {
        Handle<Component> target;
        const OperationInfo* operation;
        Argument constant;
        bool passArgument;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    // Calls the method of T kept in `key` on `owner`, which AddListener stored as a T*.
    template <class T>
    static void CallMethod(const void* owner, const Key& key, Args... args) {
        void (T::*method)(Args...) = nullptr;
        std::memcpy(&method, key.data(), sizeof method);
        (static_cast<T*>(const_cast<void*>(owner))->*method)(args...);
    }

    ListenerId Append(Listener listener) {
        ListenerId id = listener.id;
        if (raising_ > 0)
            added_.push_back(std::move(listener));
        else
            listeners_.push_back(std::move(listener));
        return id;
    }

    template <class Predicate>
    void RemoveIf(Predicate predicate) {
        for (Listener& l : listeners_) l.removed = l.removed || predicate(l);
        for (Listener& l : added_) l.removed = l.removed || predicate(l);
        if (raising_ == 0) Settle();
    }

    // Drops removed listeners and moves the ones added during raises into place.
    void Settle() {
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        for (Listener& l : added_) {
            if (!l.removed) listeners_.push_back(std::move(l));
        }
        added_.clear();
    }

    void CallScene(const SceneListener& scene, Args... args) {
        Component* target = scene.target.Get();
        if (!target || !scene.operation) return;
        if (scene.passArgument) {
            if constexpr (sizeof...(Args) == 1) {
                scene.operation->Invoke(*target, detail::ToArgument(args...));
                return;
            }
        }
        scene.operation->Invoke(*target, scene.constant);
    }

    std::vector<SceneListener> sceneListeners_;
    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    ListenerId nextId_ = 1;
    int raising_ = 0;
};

}  // namespace sizeway
