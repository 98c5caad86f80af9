/*
 * Checks which setters of the player data raise an event and that the new value is already stored
 * when they do. The fixture's listeners read the data back from inside the event and keep what
 * they saw, beside a count for each channel. Coins change silently, while level and hat each have
 * a channel of their own.
 */
#include "progression/PlayerData.h"

#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class PlayerDataTest : public testing::SceneFixture {
  protected:
    void SetUp() override {
        data.onChanged.AddListener([this] {
            ++changed;
            levelSeen = data.GetLevel();
        });
        data.onHatChanged.AddListener([this] {
            ++hatChanged;
            hatSeen = data.GetCurrentHat();
        });
    }

    PlayerData& data = scene.CreateObject("PlayerData").AddComponent<PlayerData>();
    int changed = 0;
    int hatChanged = 0;
    int levelSeen = -1;
    std::string hatSeen;
};

TEST_F(PlayerDataTest, CoinsRaiseNothing) {
    data.SetCoins(15);
    EXPECT_EQ(data.GetCoins(), 15);
    EXPECT_EQ(changed + hatChanged, 0);
}

TEST_F(PlayerDataTest, SettersWriteBeforeTheyRaise) {
    data.SetLevel(3);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(levelSeen, 3);
    data.SetCurrentHat("Cap");
    data.SetCurrentHat("Cap");  // the hat already worn still counts as a change
    EXPECT_EQ(hatChanged, 2);
    EXPECT_EQ(hatSeen, "Cap");
    EXPECT_EQ(changed, 1);
}

TEST_F(PlayerDataTest, ResetClearsEverythingAndRaisesOnChangedOnce) {
    data.SetCoins(8);
    data.SetLevel(6);
    data.SetCurrentHat("Cap");
    // The setters above have raised events too; clearing the counts leaves just those of Reset.
    changed = hatChanged = 0;
    data.Reset();
    EXPECT_EQ(data.GetCoins(), 0);
    EXPECT_EQ(data.GetLevel(), 0);
    EXPECT_EQ(data.GetCurrentHat(), "");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(levelSeen, 0);
    // Reset empties the worn hat without raising onHatChanged, so a listener on that channel alone
    // does not learn of it.
    EXPECT_EQ(hatChanged, 0);
}

}  // namespace
}  // namespace sizeway
