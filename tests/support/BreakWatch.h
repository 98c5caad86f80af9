#pragma once

// Watches the breakable obstacles of one track while a scene is played: where each piece stood
// before its obstacle first broke and where it is a second later (60 frames of 1/60 s), so that
// a test can tell a wall that came apart from one that stayed a block. Call Look once per frame,
// before the frame runs (an automatic player's hook will do); declare the watch after the scene,
// so that it goes first.

#include <algorithm>
#include <string>
#include <vector>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "track/InteractObj.h"

namespace sizeway::testing {

/// What became of one obstacle's pieces a second after its first break.
struct BreakResult {
    InteractObjType type = InteractObjType::None;
    int pieces = 0;
    float meanForward = 0;  // mean gain in z
    float mostForward = 0;  // largest gain in z
    int movedLeft = 0;      // pieces more than kAside to the left of where they stood
    int movedRight = 0;     // and to the right
    int fallen = 0;         // pieces more than kFallen below where they stood
    float lowestDrop = 0;   // largest loss of height

    static constexpr float kAside = 0.3f;
    static constexpr float kFallen = 0.3f;
};

class BreakWatch {
  public:
    static constexpr long kFramesAfter = 60;

    /// Watches the obstacles under the scene root named `trackName`.
    explicit BreakWatch(std::string trackName) : trackName_(std::move(trackName)) {}

    /// Looks at the scene before frame `frame` runs.
    void Look(Scene& scene, long frame) {
        frame_ = frame;
        FindObstacles(scene);
        for (Watched& watched : watched_) {
            if (watched.brokenAt < 0 || watched.measured) continue;
            if (frame < watched.brokenAt + kFramesAfter) continue;
            Measure(watched);
        }
    }

    /// The obstacles measured so far, in the order they broke.
    const std::vector<BreakResult>& Results() const { return results_; }
    /// The first measured obstacle of `type`, or nullptr.
    const BreakResult* First(InteractObjType type) const {
        auto it = std::find_if(results_.begin(), results_.end(),
                               [type](const BreakResult& r) { return r.type == type; });
        return it == results_.end() ? nullptr : &*it;
    }

  private:
    struct Watched {
        Handle<InteractObj> obstacle;
        std::vector<Handle<Rigidbody>> bodies;
        std::vector<Vector3> before;
        long brokenAt = -1;
        bool measured = false;
    };

    void FindObstacles(Scene& scene) {
        for (Transform* root : scene.Roots()) {
            GameObject& track = root->GetGameObject();
            if (track.Name() != trackName_) continue;
            for (InteractObj* obstacle : track.GetComponentsInChildren<InteractObj>()) {
                if (obstacle->interactObjType == InteractObjType::None) continue;
                auto seen = [obstacle](const Watched& w) { return w.obstacle.Get() == obstacle; };
                if (std::any_of(watched_.begin(), watched_.end(), seen)) continue;
                Watch(*obstacle);
            }
        }
    }

    void Watch(InteractObj& obstacle) {
        Watched watched;
        watched.obstacle = &obstacle;
        for (const Handle<Rigidbody>& body : obstacle._rigidBodies) {
            if (!body) continue;
            watched.bodies.push_back(body);
            watched.before.push_back(body->GetTransform().Position());
        }
        const std::size_t index = watched_.size();
        watched_.push_back(std::move(watched));
        obstacle.onInteract.AddListener([this, index] {
            if (watched_[index].brokenAt < 0) watched_[index].brokenAt = frame_;
        });
    }

    void Measure(Watched& watched) {
        watched.measured = true;
        BreakResult result;
        result.type = watched.obstacle ? watched.obstacle->interactObjType : InteractObjType::None;
        float forward = 0;
        for (std::size_t i = 0; i < watched.bodies.size(); ++i) {
            if (!watched.bodies[i]) continue;
            const Vector3 move = watched.bodies[i]->GetTransform().Position() - watched.before[i];
            ++result.pieces;
            forward += move.z;
            result.mostForward = std::max(result.mostForward, move.z);
            result.movedLeft += move.x < -BreakResult::kAside ? 1 : 0;
            result.movedRight += move.x > BreakResult::kAside ? 1 : 0;
            result.fallen += move.y < -BreakResult::kFallen ? 1 : 0;
            result.lowestDrop = std::max(result.lowestDrop, -move.y);
        }
        if (result.pieces > 0) result.meanForward = forward / static_cast<float>(result.pieces);
        results_.push_back(result);
    }

    std::string trackName_;
    long frame_ = 0;
    std::vector<Watched> watched_;
    std::vector<BreakResult> results_;
};

}  // namespace sizeway::testing
