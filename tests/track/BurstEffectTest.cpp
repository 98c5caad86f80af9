// A broken wall's dust: the pieces wait hidden, a Play shows them at the middle and throws them
// out, up and smaller over the burst, then hides them; a second Play starts over; paused time
// holds the burst where it is.

#include <cmath>
#include <vector>

#include "core/object/Transform.h"
#include "support/SceneFixture.h"
#include "track/BurstEffect.h"

namespace sizeway::testing {
namespace {

class BurstEffectTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject& root = scene.CreateObject("Dust");
        for (int i = 0; i < 6; ++i) {
            GameObject& piece = scene.CreateObject("Puff", &root.GetTransform());
            piece.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
            pieces.push_back(&piece.GetTransform());
        }
        burst = &root.AddComponent<BurstEffect>();
        burst->lifetime = 0.5f;
        Step();
    }
    int Shown() const {
        int shown = 0;
        for (const Transform* piece : pieces) shown += piece->GetGameObject().ActiveSelf() ? 1 : 0;
        return shown;
    }
    float Farthest() const {
        float farthest = 0;
        for (const Transform* piece : pieces) {
            const Vector3 p = piece->LocalPosition();
            farthest = std::max(farthest, std::sqrt(p.x * p.x + p.z * p.z));
        }
        return farthest;
    }

    std::vector<Transform*> pieces;
    BurstEffect* burst = nullptr;
};

TEST_F(BurstEffectTest, APlayThrowsThePiecesOutAndHidesThemAtTheEnd) {
    EXPECT_EQ(Shown(), 0) << "hidden until the wall breaks";
    burst->Play();
    EXPECT_EQ(Shown(), 6);
    EXPECT_FLOAT_EQ(Farthest(), 0) << "from the middle";
    StepSeconds(0.25f);
    const float midway = Farthest();
    EXPECT_GT(midway, 0.5f);
    for (const Transform* piece : pieces) {
        EXPECT_GT(piece->LocalPosition().y, 0) << "rising";
        EXPECT_LT(piece->LocalScale().x, 0.5f) << "and shrinking";
    }
    // Spread round the circle: the pieces do not all go one way.
    float sumX = 0;
    for (const Transform* piece : pieces) sumX += piece->LocalPosition().x;
    EXPECT_LT(std::abs(sumX), midway);
    StepSeconds(0.2f);
    EXPECT_GT(Farthest(), midway);
    StepSeconds(0.1f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(BurstEffectTest, ASecondPlayStartsOverAndPausedTimeHoldsIt) {
    burst->Play();
    StepSeconds(0.4f);
    burst->Play();
    EXPECT_FLOAT_EQ(Farthest(), 0);
    EXPECT_FLOAT_EQ(pieces[0]->LocalScale().x, 0.5f) << "the pieces' own size again";
    StepSeconds(0.2f);
    const Vector3 held = pieces[0]->LocalPosition();
    scene.GetTime().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_EQ(Shown(), 6);
    EXPECT_EQ(pieces[0]->LocalPosition(), held);
    scene.GetTime().SetTimeScale(1);
    StepSeconds(0.4f);
    EXPECT_EQ(Shown(), 0);
}

}  // namespace
}  // namespace sizeway::testing
