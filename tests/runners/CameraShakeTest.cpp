// The camera's shake: a smash or a blow of the player's body turns the camera about its own
// rotation for a moment, in real time, then leaves it exactly as it was; it never moves the
// camera and never draws from the random source.

#include <algorithm>
#include <cmath>

#include "core/base/Random.h"
#include "runners/CameraShake.h"
#include "runners/CharacterMaster.h"
#include "support/SceneFixture.h"

namespace sizeway::testing {
namespace {

class CameraShakeTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        body = &scene.CreateObject("Body").AddComponent<CharacterMaster>();
        GameObject& camera = scene.CreateObject("Camera");
        camera.GetTransform().SetLocalPosition({1.8f, 7.5f, -8.5f});
        camera.GetTransform().SetLocalEulerAngles({30, 3, 0});
        shake = &camera.AddComponent<CameraShake>();
        shake->characterMaster = body;
        Step();
        rest = camera.GetTransform().LocalRotation();
        place = camera.GetTransform().LocalPosition();
    }

    float TurnFromRest() const {
        const Quaternion now = shake->GetTransform().LocalRotation();
        const float dot =
            std::fabs(now.x * rest.x + now.y * rest.y + now.z * rest.z + now.w * rest.w);
        return 2 * std::acos(std::min(1.0f, dot)) * math::kRadToDeg;
    }

    CharacterMaster* body = nullptr;
    CameraShake* shake = nullptr;
    Quaternion rest;
    Vector3 place;
};

TEST_F(CameraShakeTest, ASmashOrABlowShakesTheViewInRealTimeAndLeavesItAsItWas) {
    for (EventChannel<> CharacterMaster::*channel :
         {&CharacterMaster::onSmash, &CharacterMaster::onCharKnocked}) {
        scene.GetTime().SetTimeScale(0);  // a blow may come as the race stands still
        Random::Seed(5);
        const float expected = Random::Value();
        Random::Seed(5);
        (body->*channel).Raise();
        float most = 0;
        for (int i = 0; i < 10; ++i) {
            Step();
            most = std::max(most, TurnFromRest());
            EXPECT_EQ(shake->GetTransform().LocalPosition(), place) << "it never moves the camera";
        }
        EXPECT_GT(most, 0.2f) << "the view turned";
        EXPECT_LE(most, shake->amplitude * std::sqrt(2.0f) + 0.01f)
            << "at most the amplitude on each axis";
        StepSeconds(shake->duration);
        EXPECT_EQ(shake->GetTransform().LocalRotation(), rest) << "exactly as it was";
        EXPECT_EQ(Random::Value(), expected) << "no draw from the random source";
        scene.GetTime().SetTimeScale(1);
    }
}

TEST_F(CameraShakeTest, TheTurnDiesAwayAndIsNoneAtTheEnd) {
    EXPECT_EQ(shake->TurnAt(shake->duration), (Vector2{}));
    EXPECT_EQ(shake->TurnAt(shake->duration + 1), (Vector2{}));
    const auto size = [](Vector2 v) { return std::max(std::fabs(v.x), std::fabs(v.y)); };
    EXPECT_LE(size(shake->TurnAt(shake->duration * 0.9f)), shake->amplitude * 0.011f + 1e-6f);
}

}  // namespace
}  // namespace sizeway::testing
