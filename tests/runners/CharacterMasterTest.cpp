/*
 * Checks how a runner's body is built, scaled, moved and cleared, and how hats and ragdoll parts
 * hang on it. BuildRunner sets up the runner, the tests fill in names, hats or template parts, and
 * Create then builds the body from the template, so whatever the body copies has to be on the
 * template before Create. Run builds a body if there is none, and Clear removes it; the tests let
 * a frame pass before they expect it to be gone. The character type decides how hats and the
 * rigidbody's interpolation are treated.
 */
#include "runners/CharacterMaster.h"

#include "core/reflect/Reflection.h"
#include "progression/HatsMaster.h"
#include "progression/PlayerData.h"
#include "runners/RunnerFixture.h"

namespace sizeway {
namespace {

class CharacterMasterTest : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        BuildRunner<BasePlayer>();
        body->materialFloatValueName = "_Bulge";
        body->Init();
    }
    BoxCollider& Box() const { return *body->boxCollider; }
    CapsuleCollider& Capsule() const { return *body->capsuleCollider; }
};

// One scale value drives all these outputs. Playback is 1 + s, the material value 2s - 1 and the
// speed 4.8 * (1 + s), none of them clamped. The collider shapes run between three fixed points at
// 0, 0.5 and 1: at 0.75 the height is halfway from 9.6 to 13.5, which is 11.55, and the center
// halfway from 4.6 to 2.9, which is 3.75.
TEST_F(CharacterMasterTest, ScaleSetsColliderShapePlaybackMaterialAndSpeed) {
    struct Case {
        float s, height, center, playback, material, speed;
    };
    const Case cases[] = {
        {0.0f, 9.6f, 5.4f, 1.0f, -1.0f, 4.8f},
        {0.25f, 9.6f, 5.0f, 1.25f, -0.5f, 6.0f},
        {0.5f, 9.6f, 4.6f, 1.5f, 0.0f, 7.2f},
        {0.75f, 11.55f, 3.75f, 1.75f, 0.5f, 8.4f},
        {1.0f, 13.5f, 2.9f, 2.0f, 1.0f, 9.6f},
        // Outside [0, 1]: the colliders keep their end shapes, the rest follows unclamped.
        {-0.5f, 9.6f, 5.4f, 0.5f, -2.0f, 2.4f},
        {1.5f, 13.5f, 2.9f, 2.5f, 2.0f, 12.0f},
    };
    body->Create();
    for (const Case& c : cases) {
        body->ChangeScale(c.s);
        EXPECT_FLOAT_EQ(Box().Size().y, c.height) << c.s;
        EXPECT_FLOAT_EQ(Box().Center().y, c.center) << c.s;
        EXPECT_FLOAT_EQ(Capsule().Height(), c.height) << c.s;
        EXPECT_FLOAT_EQ(Capsule().Center().y, c.center) << c.s;
        EXPECT_FLOAT_EQ(Anim().speed, c.playback) << c.s;
        EXPECT_FLOAT_EQ(Anim().GetFloat("ScaleAnimTime"), c.s);
        EXPECT_FLOAT_EQ(body->material->material().GetFloat("_Bulge"), c.material) << c.s;
        EXPECT_FLOAT_EQ(body->objMover->currentObjSpeed, c.speed) << c.s;
        // Reshaping keeps the other two axes from the start shapes.
        EXPECT_EQ(Box().Size().x, 2);
        EXPECT_EQ(Box().Size().z, 3);
        EXPECT_EQ(Box().Center().x, 0.5f);
        EXPECT_EQ(Box().Center().z, -0.5f);
        EXPECT_EQ(Capsule().Center().x, 0.25f);
        EXPECT_EQ(Capsule().Center().z, 0.75f);
    }
    EXPECT_FALSE(sharedMaterial->HasFloat("_Bulge")) << "the body drives its own material";
}

TEST_F(CharacterMasterTest, CreateBuildsAnIdleBodyAtNeutralScaleAtTheStartPlacement) {
    // Moved after Init, so the expected (0, 1, 0) has to come from a placement remembered before
    // the move.
    container->GetTransform().SetLocalPosition({3, 3, 3});
    body->Create();
    ASSERT_TRUE(body->charGO);
    EXPECT_EQ(&body->charGO->GetTransform().Parent()->GetGameObject(), container);
    EXPECT_TRUE(body->_isCreated);
    EXPECT_TRUE(body->isAlive);
    EXPECT_EQ(body->_currentScale, 0.5f);
    EXPECT_EQ(Anim().CurrentState(), "Base Layer.Idle");
    EXPECT_EQ(container->GetTransform().LocalPosition(), (Vector3{0, 1, 0}));
}

TEST_F(CharacterMasterTest, RunBuildsTheBodyWhenNoneExistsAndMovesIt) {
    std::vector<float> reported;
    body->onUpdatePos.AddListener([&](float z) { reported.push_back(z); });
    body->Create();
    body->Clear();
    Step();
    EXPECT_FALSE(body->animator) << "the old body is gone";
    body->Run();
    ASSERT_TRUE(body->animator);
    EXPECT_TRUE(Flag("Running"));
    // Run makes the first move itself, so 59 more frames give 60 reports, and the distance is 60
    // frames at 7.2, the speed of the neutral scale 0.5.
    Step(59);
    ASSERT_EQ(reported.size(), 60u);
    EXPECT_NEAR(body->GetCurrentZ(), 7.2f * kFrame * 60, 1e-3f);
    EXPECT_EQ(reported.back(), body->GetCurrentZ());
    body->Stop();
    EXPECT_FALSE(Flag("Running"));
    Step(10);
    EXPECT_EQ(reported.size(), 60u);
    body->Clear();
    EXPECT_EQ(body->GetCurrentZ(), 0) << "Clear puts the runner back at its start";
}

TEST_F(CharacterMasterTest, WinAndLoseSetTheirPoses) {
    body->Create();
    body->Win();
    EXPECT_TRUE(Flag("Win"));
    EXPECT_FALSE(Flag("Lose"));
    body->Lose();
    EXPECT_TRUE(Flag("Lose"));
}

// --- Hats ---

class BodyHatTest : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        scene.BeginBuild();
        data = &scene.CreateObject("PlayerData").AddComponent<PlayerData>();
        hats = &scene.CreateObject("Hats").AddComponent<HatsMaster>();
        hats->playerData = data;
        for (const char* name : {"Cap", "Crown"}) {
            Hat& hat = scene.CreateObject(name).AddComponent<Hat>();
            hat.hatSaveLoadData->name = name;
            hat.hatTemplate = &scene.CreateTemplate(std::string(name) + "Model");
            hats->hats.push_back(&hat);
        }
        scene.EndBuild();
        data->SetCurrentHat("Cap");
    }
    void Build(CharacterType type, bool withHead = true) {
        BuildRunner<BasePlayer>(type);
        if (!withHead) body->charTemplate = &MakeBodyTemplate(false);
        body->hatsMaster = hats;
        body->Init();
    }
    /// Names of the objects worn on the head bone.
    std::vector<std::string> Worn() const {
        // An empty list stands for no body, no head bone and no hat alike, so this can be called
        // after Clear as well.
        std::vector<std::string> names;
        if (!body->charGO) return names;
        Transform* head = body->charGO->GetTransform().Find("Spine/Bip01 Head");
        if (!head) return names;
        for (Transform* child : head->Children()) names.push_back(child->GetGameObject().Name());
        return names;
    }

    PlayerData* data = nullptr;
    HatsMaster* hats = nullptr;
};

TEST_F(BodyHatTest, ThePlayerWearsTheChosenHatAndFollowsChanges) {
    Build(CharacterType::Player);
    body->Create();
    EXPECT_EQ(Worn(), std::vector<std::string>{"CapModel(Clone)"});
    hats->CurrentHatChanged("Crown");
    Step();
    EXPECT_EQ(Worn(), std::vector<std::string>{"CrownModel(Clone)"}) << "the old hat is gone";
    body->Clear();
    Step();
    body->Create();
    // A second Create with no Clear between them must not add a second listener, or one change of
    // hat would be handled twice.
    body->Create();
    hats->CurrentHatChanged("Crown");
    Step();
    EXPECT_EQ(Worn().size(), 1u) << "one listener however often the body was built";
    // Clear has to drop the listener, or a change of hat would reach a runner without a body.
    body->Clear();
    hats->CurrentHatChanged("Cap");
    EXPECT_EQ(hats->onCurrentHatChanged.ListenerCount(), 0);
}

// Cap is the chosen hat for this runner too, but a Bot neither wears it nor listens for changes.
TEST_F(BodyHatTest, TheBotGetsHatsOnlyAtRandom) {
    Build(CharacterType::Bot);
    body->Create();
    EXPECT_TRUE(Worn().empty());
    EXPECT_EQ(hats->onCurrentHatChanged.ListenerCount(), 0);
    body->CreateRandomHat();
    ASSERT_EQ(Worn().size(), 1u);
}

// Create, a change of hat and a random hat each find no parent to hang a model on and leave the
// body bare.
TEST_F(BodyHatTest, ABodyWithoutAHeadBoneWearsNothing) {
    Build(CharacterType::Player, false);
    body->Create();
    hats->CurrentHatChanged("Crown");
    body->CreateRandomHat();
    Step();
    EXPECT_FALSE(body->_currentHat);
    EXPECT_FALSE(body->_hatParentTransform);
}

// --- Ragdoll ---

class RagdollTest : public testing::RunnerFixture {
  protected:
    void Build(CharacterType type, int parts) {
        BuildRunner<BasePlayer>(type);
        body->useRagdoll = true;
        body->ragdollMainRigidbodyName = "Hips";
        for (int i = 0; i < parts; ++i) {
            GameObject& part = scene.CreateObject("Hips", &bodyTemplate->GetTransform());
            part.AddComponent<Rigidbody>();
            part.AddComponent<BoxCollider>();
            part.AddComponent<TagMark>().index = i;
        }
        body->Init();
        // Starts from a mode that neither switching the ragdoll off (Extrapolate) nor on (None)
        // sets, so a later check tells whether the body touched it. It comes before Create, which
        // already switches the ragdoll off.
        body->rigidbody->interpolation = RigidbodyInterpolation::Interpolate;
        body->Create();
    }
    /// Tells the ragdoll parts apart.
    class TagMark : public Component {
      public:
        SIZEWAY_COMPONENT(TagMark, Component)
        int index = 0;
        static void Describe(TypeBuilder<TagMark>& type) { type.Field("index", &TagMark::index); }
    };
};

TEST_F(RagdollTest, PartsAreGatheredOffAndSwitchWithTheRunnerColliders) {
    Build(CharacterType::Player, 2);
    ASSERT_EQ(body->_charRigidbodies.size(), 2u);
    ASSERT_EQ(body->_charColliders.size(), 2u);
    ASSERT_TRUE(body->_ragdollMainRigidbody);
    EXPECT_EQ(body->_ragdollMainRigidbody->GetComponent<TagMark>()->index, 1) << "the last match";
    EXPECT_TRUE(body->_charRigidbodies[0]->IsKinematic());
    EXPECT_TRUE(body->_charColliders[0]->IsTrigger());
    EXPECT_EQ(body->rigidbody->interpolation, RigidbodyInterpolation::Extrapolate);
    // The two sets of colliders swap roles: while the runner's box and capsule work, the parts are
    // kinematic triggers, and once those are switched off the parts become solid and move by
    // physics. The animator goes off as well, since it would otherwise keep posing the bones.
    body->ChangeRagdollEnabled(true);
    EXPECT_FALSE(Anim().IsEnabled());
    EXPECT_FALSE(body->boxCollider->IsEnabled());
    EXPECT_FALSE(body->capsuleCollider->IsEnabled());
    EXPECT_FALSE(body->_charRigidbodies[1]->IsKinematic());
    EXPECT_FALSE(body->_charColliders[1]->IsTrigger());
    EXPECT_EQ(body->rigidbody->interpolation, RigidbodyInterpolation::None);
}

// With no parts gathered, neither Create nor the switch changes the mode.
TEST_F(RagdollTest, WithoutRagdollBodiesTheInterpolationStays) {
    Build(CharacterType::Player, 0);
    body->ChangeRagdollEnabled(true);
    EXPECT_EQ(body->rigidbody->interpolation, RigidbodyInterpolation::Interpolate);
}

// One part is present here, so it is the Bot type that keeps the mode as it was.
TEST_F(RagdollTest, TheBotNeverTouchesTheInterpolation) {
    Build(CharacterType::Bot, 1);
    body->ChangeRagdollEnabled(true);
    EXPECT_EQ(body->rigidbody->interpolation, RigidbodyInterpolation::Interpolate);
}

}  // namespace
}  // namespace sizeway
