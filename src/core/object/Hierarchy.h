#pragma once

// Walks over object trees, the one order every tree walk of the engine and the game uses:
// depth first, an object before its children, children in sibling order, roots in the order
// given (the scene's root list, then its template list where a walk wants both).
//
// Inactive objects: with `includeInactive` false an object that is not active in the hierarchy
// is passed over together with its subtree (its descendants are inactive too); with true every
// object is visited. The flag is read when the walk reaches the object, so a visit that hides or
// shows an object not reached yet decides whether it is walked.
//
// Changes during the walk: the walk keeps a list of the objects it has still to visit, and reads
// an object's children right after visiting it. So a visit may add, remove or reorder its own
// object's children and the walk follows the new list. An object added or moved under an object
// that the walk has already left, or to the root list, is not visited; one moved to another
// parent while it waits in the list is visited at its new place if the walk gets there, never
// twice; reordering siblings that wait keeps their turns. No object is freed during a walk:
// destroys take effect at the end of the frame, after every walk.

#include <type_traits>
#include <vector>

#include "core/object/ComponentCast.h"
#include "core/object/GameObject.h"

namespace sizeway {

/// What a visit tells the walk to do next.
enum class WalkStep {
    Continue,      // go on to this object's children, then further
    SkipChildren,  // go on, leaving out this object's subtree
    Stop,          // end the walk
};

class Hierarchy {
  public:
    /// Calls `visit(GameObject&)` for `root` and its subtree in hierarchy order. The visit may
    /// return nothing (walk everything) or a WalkStep. Returns true when a visit stopped it.
    template <class Visit>
    static bool ForEach(Transform& root, bool includeInactive, Visit&& visit) {
        PendingList pending;
        pending.items.push_back({&root, root.Parent()});
        return Walk(pending.items, includeInactive, visit);
    }
    /// The same over several trees, in the order of `roots`.
    template <class Visit>
    static bool ForEach(const std::vector<Transform*>& roots, bool includeInactive, Visit&& visit) {
        PendingList pending;
        pending.items.reserve(roots.size());
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            pending.items.push_back({*it, (*it)->Parent()});
        }
        return Walk(pending.items, includeInactive, visit);
    }

    /// The first component of type T (or derived) in hierarchy order, or nullptr.
    template <class T, class Roots>
    static T* FindFirst(Roots&& roots, bool includeInactive = false) {
        T* found = nullptr;
        ForEach(roots, includeInactive, [&](GameObject& object) {
            found = object.GetComponent<T>();
            return found ? WalkStep::Stop : WalkStep::Continue;
        });
        return found;
    }

    /// Appends every component of type T (or derived) to `out`, in hierarchy order and, on one
    /// object, in the order the components were added.
    template <class T, class Roots>
    static void AllOf(Roots&& roots, std::vector<T*>& out, bool includeInactive = false) {
        ForEach(roots, includeInactive, [&](GameObject& object) {
            for (const auto& component : object.Components()) {
                if (auto* match = ComponentCast<T>(component.get())) out.push_back(match);
            }
        });
    }
    template <class T, class Roots>
    static std::vector<T*> AllOf(Roots&& roots, bool includeInactive = false) {
        std::vector<T*> out;
        AllOf(roots, out, includeInactive);
        return out;
    }

  private:
    // An object still to visit and the parent it had when the walk listed it.
    struct Waiting {
        Transform* transform;
        Transform* parent;
    };

    // The list of one walk, taken from lists that earlier walks gave back, so that walks on
    // per-frame and per-event paths (waking an object shown again, finding its components)
    // allocate nothing once the lists have grown. Walks nest (a visit may walk again), so each
    // walk holds its own list while it runs. Kept per thread and never freed: a walk made while
    // the program ends still finds them.
    struct PendingList {
        std::vector<Waiting> items;
        PendingList() {
            std::vector<std::vector<Waiting>>& spare = Spare();
            if (spare.empty()) return;
            items = std::move(spare.back());
            spare.pop_back();
        }
        ~PendingList() {
            items.clear();
            Spare().push_back(std::move(items));
        }
        PendingList(const PendingList&) = delete;
        PendingList& operator=(const PendingList&) = delete;
    };
    static std::vector<std::vector<Waiting>>& Spare() {
        thread_local auto* spare = new std::vector<std::vector<Waiting>>();
        return *spare;
    }

    // `pending` holds the objects still to visit, the next one last.
    template <class Visit>
    static bool Walk(std::vector<Waiting>& pending, bool includeInactive, Visit& visit) {
        while (!pending.empty()) {
            const Waiting next = pending.back();
            pending.pop_back();
            // Moved elsewhere while waiting: its new place decides whether it is walked.
            if (next.transform->Parent() != next.parent) continue;
            GameObject& object = next.transform->GetGameObject();
            if (!includeInactive && !object.ActiveInHierarchy()) continue;
            if constexpr (std::is_void_v<std::invoke_result_t<Visit&, GameObject&>>) {
                visit(object);
            } else {
                WalkStep step = visit(object);
                if (step == WalkStep::Stop) return true;
                if (step == WalkStep::SkipChildren) continue;
            }
            const std::vector<Transform*>& children = next.transform->Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                pending.push_back({*it, next.transform});
            }
        }
        return false;
    }
};

}  // namespace sizeway
