#pragma once

// One runner built in code as a scene would hold it:
//
//   Runner        BasePlayer kind, ObjMover
//     Mover       charMover: its local z is the track position
//       Container charContainer: kinematic main Rigidbody, box and capsule colliders
//         Body(Clone)  from the body template: Animator, MeshRenderer, "Spine/Bip01 Head"
//
// and a recording road. The body template's animator has every parameter the body drives and
// no transitions, so triggers stay set for the test to read.

#include <string>
#include <vector>

#include "core/object/Scene.h"
#include "runners/BasePlayer.h"
#include "runners/CharacterMaster.h"
#include "support/SceneFixture.h"
#include "track/BaseRoadMaster.h"
#include "track/RoadPart.h"

namespace sizeway::testing {

/// A road that records what the runner asks of it and answers with scripted road data.
class FakeRoad : public BaseRoadMaster {
  public:
    std::vector<std::string> calls;
    std::vector<float> positions;
    CurrentRoadData data;

    void Init() override { calls.push_back("Init"); }
    void Create() override {
        BaseRoadMaster::Create();
        calls.push_back("Create");
    }
    void Run() override {
        BaseRoadMaster::Run();
        calls.push_back("Run");
    }
    void Clear() override {
        BaseRoadMaster::Clear();
        calls.push_back("Clear");
    }
    void UpdateCharPos(float newPos) override { positions.push_back(newPos); }
    CurrentRoadData GetCurrentRoadData(float) override { return data; }
    void StartWinAnim() override { calls.push_back("StartWinAnim"); }
};

class RunnerFixture : public SceneFixture {
  protected:
    /// Builds the runner with `Player` as its player component (not yet initialised).
    template <class Player>
    Player& BuildRunner(CharacterType type = CharacterType::Player) {
        scene.BeginBuild();
        bodyTemplate = &MakeBodyTemplate();
        GameObject& runner = scene.CreateObject("Runner");
        GameObject& mover = scene.CreateObject("Mover", &runner.GetTransform());
        container = &scene.CreateObject("Container", &mover.GetTransform());
        container->GetTransform().SetLocalPosition({0, 1, 0});
        body = &runner.AddComponent<CharacterMaster>();
        body->characterType = type;
        body->charTemplate = bodyTemplate;
        body->charContainer = container;
        body->charMover = &mover.GetTransform();
        body->objMover = &runner.AddComponent<ObjMover>();
        auto& rigidbody = container->AddComponent<Rigidbody>();
        rigidbody.SetKinematic(true);
        rigidbody.useGravity = false;
        body->rigidbody = &rigidbody;
        auto& box = container->AddComponent<BoxCollider>();
        box.SetSize({2, 1, 3});
        box.SetCenter({0.5f, 0, -0.5f});
        box.SetTrigger(true);
        body->boxCollider = &box;
        auto& capsule = container->AddComponent<CapsuleCollider>();
        capsule.SetCenter({0.25f, 0, 0.75f});
        body->capsuleCollider = &capsule;
        road = &scene.CreateObject("Road").AddComponent<FakeRoad>();
        Player& player = runner.AddComponent<Player>();
        player.characterMaster = body;
        player.roadMaster = road;
        scene.EndBuild();
        return player;
    }

    /// The body model: Animator and MeshRenderer on the root, a head bone below a spine.
    GameObject& MakeBodyTemplate(bool withHead = true) {
        GameObject& root = scene.CreateTemplate("Body");
        auto& animator = root.AddComponent<Animator>();
        animator.states = {{"Base Layer.Idle", "idle", 1, true, {}},
                           {"Base Layer.Run", "run", 1, true, {}}};
        animator.defaultState = "Base Layer.Run";
        using T = AnimatorParameterType;
        for (const char* name : {"ScaleAnimTime"})
            animator.parameters.push_back({name, T::Float, 0});
        for (const char* name : {"Running", "Win", "Lose"})
            animator.parameters.push_back({name, T::Bool, 0});
        for (const char* name : {"Fall", "Jump", "LongJump", "Hook"})
            animator.parameters.push_back({name, T::Trigger, 0});
        auto& renderer = root.AddComponent<MeshRenderer>();
        renderer.sharedMaterial = sharedMaterial;
        GameObject& spine = scene.CreateObject("Spine", &root.GetTransform());
        if (withHead) scene.CreateObject(CharacterMaster::kHeadBoneName, &spine.GetTransform());
        return root;
    }

    /// The body instance's animator (after Create).
    Animator& Anim() const { return *body->animator; }
    /// Whether the trigger or bool `name` is set on the body.
    bool Flag(const std::string& name) const { return body->animator->GetBool(name); }

    std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();
    GameObject* bodyTemplate = nullptr;
    GameObject* container = nullptr;
    CharacterMaster* body = nullptr;
    FakeRoad* road = nullptr;
};

}  // namespace sizeway::testing
