// The hit flash: it flares when the player's body is knocked or falls and clears within its
// duration in real time, a stopped race included.

#include "core/ui/Image.h"
#include "runners/CharacterMaster.h"
#include "support/CaseName.h"
#include "support/SceneFixture.h"
#include "ui/HitFlash.h"

namespace sizeway::testing {
namespace {

// Puts the flash on a tinted image and ties it to a body, whose channels the tests raise directly
// in place of a real collision.
class HitFlashTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        body = &scene.CreateObject("Body").AddComponent<CharacterMaster>();
        GameObject& tint = scene.CreateObject("Tint");
        image = &tint.AddComponent<Image>();
        // The alpha of 0.7 should be gone after the first frame while red, green and blue stay.
        image->color = {0.9f, 0.1f, 0.1f, 0.7f};
        flash = &tint.AddComponent<HitFlash>();
        flash->characterMaster = body;
        // One frame lets the flash start up before a test raises a hit.
        Step();
    }

    CharacterMaster* body = nullptr;
    Image* image = nullptr;
    HitFlash* flash = nullptr;
};

TEST_F(HitFlashTest, TheTintIsClearUntilAHit) {
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FLOAT_EQ(image->color.r, 0.9f) << "the colour is the scene's";
}

// Holds the channel as a pointer to member, so one test body serves both kinds of hit.
struct HitCase {
    const char* name;
    EventChannel<> CharacterMaster::*channel;
};

// GoogleTest finds this by name and prints the case's name in its messages.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class HitFlashChannelTest : public HitFlashTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitFlashChannelTest, AHitFlaresAtOnceAndClearsInRealTimeWhileTheRaceStandsStill) {
    scene.GetTime().SetTimeScale(0);
    (body->*GetParam().channel).Raise();
    EXPECT_FLOAT_EQ(image->color.a, flash->peakAlpha) << "at once, not a frame later";
    StepSeconds(flash->duration / 2);
    EXPECT_GT(image->color.a, 0);
    // A straight fade would be at about half the peak here, so this asks for a quicker drop.
    EXPECT_LT(image->color.a, flash->peakAlpha / 2) << "fading";
    StepSeconds(flash->duration / 2 + 0.05f);
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, HitFlashChannelTest,
                         ::testing::Values(HitCase{"Knocked", &CharacterMaster::onCharKnocked},
                                           HitCase{"Fell", &CharacterMaster::onCharFell}),
                         CaseName());

}  // namespace
}  // namespace sizeway::testing
