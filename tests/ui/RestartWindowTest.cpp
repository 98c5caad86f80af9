// The restart window: it names what knocked the player's runner out, in the obstacle's colour
// and with the side the scale missed on, and says the bot was first after a race lost at the
// finish.

#include <string>

#include "runners/CharacterMaster.h"
#include "runners/HumanPlayer.h"
#include "support/CaseName.h"
#include "ui/RestartWindow.h"
#include "ui/UiFixture.h"

namespace sizeway::testing {
namespace {

// `type`, `scale` and `maxScale` are read only when `knocked` is true; otherwise `finished` alone
// tells a race lost at the finish from a fall.
struct RestartCase {
    const char* name;
    bool knocked;
    RoadPartType type;
    float scale;
    float maxScale;
    bool finished;
    const char* title;
    const char* cause;
    const char* colour;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const RestartCase& c, std::ostream* out) {
    *out << c.name;
}

// UiFixture already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring a second base. SetUp also runs for the plain TEST_F below, which has
// no parameter, so it must not call GetParam.
class RestartWindowTest : public UiFixture, public ::testing::WithParamInterface<RestartCase> {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& runner = scene.CreateObject("Runner");
        player = &runner.AddComponent<HumanPlayer>();
        body = &runner.AddComponent<CharacterMaster>();
        player->characterMaster = body;
        // The title starts as a placeholder and the cause empty, so a test can tell a text the
        // window wrote from one it left alone.
        window = &MakeWindow<RestartWindow>(
            "RestartLevelWindow", MakeTemplate("RestartT", {{Element::Text, "Title", "Title?"},
                                                            {Element::Text, "CauseField", ""},
                                                            {Element::Text, "CoinsField", ""}}));
        window->humanPlayer = player;
    }

    // Searches the opened visual, so `windowObject` must not be null; a name that isn't found
    // gives null, which callers assert on before reading the text.
    Text* Field(const std::string& name) const {
        for (Text* text : window->windowObject->GetComponentsInChildren<Text>(true)) {
            if (text->GetGameObject().Name() == name) return text;
        }
        return nullptr;
    }

    HumanPlayer* player = nullptr;
    CharacterMaster* body = nullptr;
    RestartWindow* window = nullptr;
};

TEST_P(RestartWindowTest, NamesTheCauseInTheObstaclesColour) {
    const RestartCase& c = GetParam();
    // The ending is written straight into the body, so no race has to be run. It must be in place
    // before OpenWindow, because the texts are checked right after it with no step between.
    if (c.knocked) body->_knockOut = CharacterMaster::KnockOut{c.type, c.scale, c.maxScale};
    body->isFinished = c.finished;
    window->OpenWindow({{"CoinsField", "0"}});
    ASSERT_TRUE(window->windowObject);
    ASSERT_TRUE(Field("Title") && Field("CauseField"));
    EXPECT_EQ(Field("Title")->text, c.title);
    EXPECT_EQ(Field("CauseField")->text, c.cause);
    EXPECT_EQ(Field("CauseField")->color, RestartWindow::ParseColour(c.colour));
    EXPECT_EQ(Field("CoinsField")->text, "0") << "the counts are still bound";
}

// The side comes from comparing the two scales: 0.5 against 1.0 is too short, 0.7 against 0.5 is
// too tall. The last two cases have no knock-out and the same grey, and differ only in `finished`.
INSTANTIATE_TEST_SUITE_P(
    Endings, RestartWindowTest,
    ::testing::Values(
        RestartCase{"TooShortForTheDoor", true, RoadPartType::BigWideGates, 0.5f, 1.0f, false,
                    "Knocked out!", "Too short for the blue door - slide down to grow tall",
                    "#2f8fe8"},
        RestartCase{"TooTallForTheGate", true, RoadPartType::SmallGates, 0.7f, 0.5f, false,
                    "Knocked out!", "Too tall for the yellow gate - slide up a little", "#f2c630"},
        RestartCase{"LostAtTheFinish", false, RoadPartType::Empty, 0, 1, true, "So close!",
                    "The bot reached the finish first - grow tall on open road to run faster",
                    "#9aa3b5"},
        RestartCase{"FellOffTheRoad", false, RoadPartType::Empty, 0, 1, false, "Knocked out!",
                    "Knocked off the road - keep your runner on its lane", "#9aa3b5"}),
    CaseName());

// Without the player's runner the window opens with its own texts and counts.
TEST_F(RestartWindowTest, WithoutTheRunnerItKeepsItsOwnTexts) {
    // SetUp has linked the player, so the link is cut before opening; the coin count must still
    // arrive from the map.
    window->humanPlayer = nullptr;
    window->OpenWindow({{"CoinsField", "3"}});
    ASSERT_TRUE(window->windowObject);
    EXPECT_EQ(Field("Title")->text, "Title?");
    EXPECT_EQ(Field("CauseField")->text, "");
    EXPECT_EQ(Field("CoinsField")->text, "3");
    EXPECT_EQ(window->CauseSentence(), "");
}

struct ColourCase {
    const char* name;
    const char* hex;
    Color colour;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.name;
}

// ParseColour is called on the class without a window, so these cases need no scene.
class RestartColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(RestartColourTest, ParsesHexOrFallsBackToWhite) {
    EXPECT_EQ(RestartWindow::ParseColour(GetParam().hex), GetParam().colour);
}

// "0000ff0" has seven characters, as many as a valid "#ff0000", so a length check alone would let
// it through; "#00zz00" has the right length and hash and fails on its digits alone.
INSTANTIATE_TEST_SUITE_P(Colours, RestartColourTest,
                         ::testing::Values(ColourCase{"Lower", "#ff0000", {1, 0, 0, 1}},
                                           ColourCase{"Upper", "#00FF00", {0, 1, 0, 1}},
                                           ColourCase{"Short", "#fff", {1, 1, 1, 1}},
                                           ColourCase{"NoHash", "0000ff0", {1, 1, 1, 1}},
                                           ColourCase{"BadDigit", "#00zz00", {1, 1, 1, 1}}),
                         CaseName());

}  // namespace
}  // namespace sizeway::testing
