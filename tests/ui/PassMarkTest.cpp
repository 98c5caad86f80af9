// The pass mark: the word a pass earns by its margin, shown at once when the player's body
// passes cleanly, popping in and fading in real time, a stopped race included.

#include <string>

#include "core/ui/Text.h"
#include "runners/CharacterMaster.h"
#include "support/SceneFixture.h"
#include "ui/PassMark.h"

namespace sizeway::testing {
namespace {

class PassMarkTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        body = &scene.CreateObject("Body").AddComponent<CharacterMaster>();
        GameObject& object = scene.CreateObject("Mark");
        word = &object.AddComponent<Text>();
        // Alpha starts at 1, so the later check for 0 before a pass holds only if the mark itself
        // hides the word during the setup step.
        word->color = {1, 0.8f, 0.2f, 1};
        mark = &object.AddComponent<PassMark>();
        mark->characterMaster = body;
        Step();
    }

    CharacterMaster* body = nullptr;
    Text* word = nullptr;
    PassMark* mark = nullptr;
};

TEST_F(PassMarkTest, AMarginEarnsPerfectInTheMiddleCloseAtAnEdgeAndNothingBetween) {
    struct Case {
        float margin;
        std::string word;
    };
    // The margins sit in pairs around each border: 0.38 earns a word and 0.37 none, 0.12 earns one
    // and 0.13 none, so a threshold moved by a hundredth fails a case.
    const Case cases[] = {{0.5f, "Perfect!"}, {0.38f, "Perfect!"}, {0.37f, ""},     {0.25f, ""},
                          {0.13f, ""},        {0.12f, "Close!"},   {0.0f, "Close!"}};
    for (const Case& c : cases) EXPECT_EQ(mark->WordFor(c.margin), c.word) << c.margin;
}

TEST_F(PassMarkTest, ACleanPassShowsItsWordAtOnceAndItFadesInRealTime) {
    EXPECT_FLOAT_EQ(word->color.a, 0) << "nothing shows before a pass";
    // Scene time stands still at scale 0, so the fade below can finish only on unscaled time.
    scene.GetTime().SetTimeScale(0);
    body->onCleanPass.Raise(0.5f);
    // No step lies between the raise and these checks, so the event's handler must set text, alpha
    // and scale itself.
    EXPECT_EQ(word->text, "Perfect!");
    EXPECT_FLOAT_EQ(word->color.a, 1) << "at once";
    EXPECT_GT(mark->GetTransform().LocalScale().x, 1) << "it pops in";
    StepSeconds(mark->duration * 0.75f);
    EXPECT_GT(word->color.a, 0);
    EXPECT_LT(word->color.a, 1) << "fading";
    EXPECT_FLOAT_EQ(mark->GetTransform().LocalScale().x, 1);
    // The two waits add up to the full duration; the extra 0.05 s keeps frame rounding from ending
    // just short of it.
    StepSeconds(mark->duration * 0.25f + 0.05f);
    EXPECT_FLOAT_EQ(word->color.a, 0) << "gone, though the race stands still";
}

TEST_F(PassMarkTest, APassBetweenShowsNothingAndANewMarkReplacesTheLast) {
    body->onCleanPass.Raise(0.25f);
    EXPECT_FLOAT_EQ(word->color.a, 0);
    body->onCleanPass.Raise(0.0f);
    EXPECT_EQ(word->text, "Close!");
    StepSeconds(mark->duration * 0.6f);
    // At 0.6 of the duration the old word is still fading, so full alpha here proves that the fade
    // restarts.
    body->onCleanPass.Raise(0.45f);
    EXPECT_EQ(word->text, "Perfect!");
    EXPECT_FLOAT_EQ(word->color.a, 1) << "shown again from the top";
}

}  // namespace
}  // namespace sizeway::testing
