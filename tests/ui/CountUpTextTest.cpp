// A reward's number counts up from 0 once the window is open: the digits the window put in the
// text are counted, what stands around them stays, and the count waits, runs and settles on
// the number; a text without a number is left alone.

#include "core/ui/Text.h"
#include "support/SceneFixture.h"
#include "ui/CountUpText.h"

namespace sizeway::testing {
namespace {

class CountUpTextTest : public SceneFixture {
  protected:
    Text& Counter(const char* value) {
        GameObject& object = scene.CreateObject("Coins");
        Text& text = object.AddComponent<Text>();
        text.text = value;
        CountUpText& count = object.AddComponent<CountUpText>();
        count.delay = 0.25f;
        count.duration = 0.5f;
        return text;
    }
};

TEST_F(CountUpTextTest, CountsTheNumberUpAndKeepsWhatSurroundsIt) {
    Text& text = Counter("+120 coins");
    Step();
    EXPECT_EQ(text.text, "+0 coins") << "from the first frame";
    StepSeconds(0.2f);
    EXPECT_EQ(text.text, "+0 coins") << "still waiting for the window to settle";
    StepSeconds(0.25f);
    const int midway = std::stoi(text.text.substr(1));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 120);
    StepSeconds(0.5f);
    EXPECT_EQ(text.text, "+120 coins");
    StepSeconds(1);
    EXPECT_EQ(text.text, "+120 coins") << "and stays there";
}

TEST_F(CountUpTextTest, PausedTimeHoldsTheCount) {
    Text& text = Counter("40");
    Step();
    scene.GetTime().SetTimeScale(0);
    StepSeconds(2);
    EXPECT_EQ(text.text, "0");
}

TEST_F(CountUpTextTest, TextWithoutANumberIsLeftAlone) {
    const char* values[] = {"", "none", "x"};
    for (const char* value : values) {
        Text& text = Counter(value);
        StepSeconds(1);
        EXPECT_EQ(text.text, value);
    }
}

TEST(CountUpTextValue, EasesOutFromZeroToTheTarget) {
    CountUpText count;
    count.delay = 0.5f;
    count.duration = 1;
    const struct {
        float elapsed;
        long long value;
    } cases[] = {{0, 0}, {0.5f, 0}, {1, 75}, {1.5f, 100}, {9, 100}};
    for (const auto& c : cases) EXPECT_EQ(count.ValueAt(c.elapsed, 100), c.value) << c.elapsed;
    count.duration = 0;
    EXPECT_EQ(count.ValueAt(0.4f, 100), 0);
    EXPECT_EQ(count.ValueAt(0.5f, 100), 100) << "no duration: all at once after the delay";
}

}  // namespace
}  // namespace sizeway::testing
