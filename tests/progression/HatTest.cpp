/*
 * Checks how steps of progress unlock hats one after another, from the single record up to the
 * whole collection. A step goes into a hat's record, which tells whether that step opened it; the
 * hat then raises its channels, and the collection puts the opened hat on the player and moves to
 * the next locked one. The collection tests share a fixture that counts the progress and worn-hat
 * events. Records have to be set up before the collection's Init, which picks the hat to unlock.
 */
#include <set>

#include "progression/ProgressionFixture.h"

namespace sizeway {
namespace {

// --- The unlock record ---

TEST(HatSaveLoadDataTest, OpensOnlyAboveTheThresholdInFloatArithmetic) {
    struct Case {
        float step;
        int steps;
        int openingStep;  // 0: never within `steps`
        float finalProgress;
    };
    // Opening takes a sum strictly above 0.99. With steps of 0.33 the third lands on the threshold
    // and the record stays locked; the fourth brings 1.32 and opens it. With steps of 0.5 the
    // second opens it at 1.0 and the third is dropped.
    const Case cases[] = {
        {0.25f, 4, 4, 1.0f},
        {0.33f, 4, 4, 0.33f + 0.33f + 0.33f + 0.33f},  // three steps give 0.99 exactly
        {0.99f, 2, 2, 0.99f + 0.99f},
        {0.5f, 3, 2, 1.0f},  // nothing more is added once open
        {2.0f, 1, 1, 2.0f},  // not clamped
    };
    for (const Case& c : cases) {
        HatSaveLoadData record;
        int opened = 0;
        for (int i = 1; i <= c.steps; ++i) {
            if (record.UpdateProgress(c.step)) {
                // UpdateProgress returns true just for the step that opens the record, so a second
                // true in the same case fails here.
                EXPECT_EQ(opened, 0) << c.step;
                opened = i;
            }
        }
        EXPECT_EQ(opened, c.openingStep) << c.step;
        EXPECT_FLOAT_EQ(record.GetProgress(), c.finalProgress) << c.step;
        EXPECT_TRUE(record.isOpened);
    }
    HatSaveLoadData atThreshold;
    atThreshold.progress = 0.33f + 0.33f;
    EXPECT_FALSE(atThreshold.UpdateProgress(0.33f));
    EXPECT_EQ(atThreshold.progress, 0.99f);
    EXPECT_FALSE(atThreshold.isOpened);
}

TEST(HatSaveLoadDataTest, FormattedProgressHasOneDecimalAndAPercentSign) {
    struct Case {
        float progress;
        const char* text;
    };
    // Progress above 1 is shown as 100.0%, although the record itself is not clamped. Rounding is
    // to the nearest tenth: 0.1225 goes up to 12.3% and 0.0004 down to 0.0%.
    const Case cases[] = {
        {0, "0.0%"},        {0.25f, "25.0%"},   {0.33f, "33.0%"},
        {0.99f, "99.0%"},   {1.0f, "100.0%"},   {1.32f, "100.0%"},
        {0.1234f, "12.3%"}, {0.1225f, "12.3%"}, {0.0004f, "0.0%"},
    };
    for (const Case& c : cases) {
        HatSaveLoadData record;
        record.progress = c.progress;
        EXPECT_EQ(record.GetFormattedProgress(), c.text) << c.progress;
    }
}

// --- Hats and the collection ---

class HatsTest : public testing::ProgressionFixture {
  protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // Build leaves the collection uninitialised, so a test can change records first and then
        // call Init.
        game = Build(FileFormat::Text, {"Cap", "Crown", "Horns"});
        game.hatsMaster->onHatProgressChanged.AddListener([this] { ++progressChanged; });
        game.player->onHatChanged.AddListener([this] { ++hatChanged; });
    }

    testing::ProgressionObjects game;
    int progressChanged = 0;
    int hatChanged = 0;
};

TEST_F(HatsTest, FirstLockedHatInListOrderIsTheOneBeingUnlocked) {
    game.hats[1]->hatSaveLoadData->isOpened = true;
    game.hatsMaster->Init();
    EXPECT_EQ(game.hatsMaster->currentOpeningHat, game.hats[0]);
    game.hats[0]->hatSaveLoadData->isOpened = true;
    EXPECT_EQ(game.hatsMaster->GetNextClosedHat(), game.hats[2]);
}

TEST_F(HatsTest, OpeningAHatWearsItAndMovesOn) {
    game.hatsMaster->Init();
    std::vector<std::string> order;
    game.hats[0]->onNewHatOpened.AddListener(
        [&](Hat* hat) { order.push_back("opened " + hat->GetName()); });
    game.hats[0]->onChanged.AddListener([&] { order.push_back("changed"); });
    // Three steps reach 0.75, still locked: each reports progress and none touches the worn hat.
    for (int i = 0; i < 3; ++i) game.hatsMaster->currentOpeningHat->UpdateProgress(0.25f);
    EXPECT_EQ(progressChanged, 3);
    EXPECT_EQ(hatChanged, 0);
    game.hatsMaster->currentOpeningHat->UpdateProgress(0.25f);
    EXPECT_EQ(game.player->GetCurrentHat(), "Cap");
    EXPECT_EQ(hatChanged, 1);
    EXPECT_EQ(progressChanged, 5);  // the opening, then the hat's own change
    EXPECT_EQ(game.hatsMaster->currentOpeningHat, game.hats[1]);
    // Listeners of onNewHatOpened run before those of onChanged in the opening step, so the latter
    // already see the hat as opened.
    EXPECT_EQ(order,
              (std::vector<std::string>{"changed", "changed", "changed", "opened Cap", "changed"}));
}

TEST_F(HatsTest, StepOnAnOpenHatChangesNothingButStillReports) {
    game.hats[0]->hatSaveLoadData->isOpened = true;
    game.hats[0]->hatSaveLoadData->progress = 1;
    game.hatsMaster->Init();
    // The record ignores the step, yet the hat still raises its change once, and without a new
    // opening the worn hat stays as it was.
    game.hats[0]->UpdateProgress(0.25f);
    EXPECT_EQ(game.hats[0]->GetProgress(), 1);
    EXPECT_EQ(progressChanged, 1);
    EXPECT_EQ(hatChanged, 0);
}

TEST_F(HatsTest, AllOpenStillGivesTheWornHatTemplate) {
    for (Hat* hat : game.hats) hat->hatSaveLoadData->isOpened = true;
    game.hatsMaster->Init();
    game.player->SetCurrentHat("Crown");
    EXPECT_TRUE(game.hatsMaster->AllHatsOpened());
    // With nothing left to unlock the current hat is null, so the worn template has to be found by
    // the player's hat name and not through it.
    EXPECT_EQ(game.hatsMaster->currentOpeningHat, nullptr);
    EXPECT_EQ(game.hatsMaster->GetCurrentHatTemplate(), game.hats[1]->hatTemplate.Get());
}

TEST_F(HatsTest, NoOrUnknownWornHatGivesNoTemplate) {
    game.hatsMaster->Init();
    EXPECT_EQ(game.hatsMaster->GetCurrentHatTemplate(), nullptr);
    game.player->SetCurrentHat("Nope");
    EXPECT_EQ(game.hatsMaster->GetCurrentHatTemplate(), nullptr);
    game.player->SetCurrentHat("Horns");  // locked hats are worn too
    EXPECT_EQ(game.hatsMaster->GetCurrentHatTemplate(), game.hats[2]->hatTemplate.Get());
}

TEST_F(HatsTest, ChoosingAHatRaisesItsTemplateAndUnknownNamesNothing) {
    game.hatsMaster->Init();
    std::vector<GameObject*> raised;
    game.hatsMaster->onCurrentHatChanged.AddListener([&](GameObject* t) { raised.push_back(t); });
    game.hatsMaster->CurrentHatChanged("Crown");
    game.hatsMaster->CurrentHatChanged("Nope");
    EXPECT_EQ(raised, (std::vector<GameObject*>{game.hats[1]->hatTemplate.Get()}));
}

TEST_F(HatsTest, RandomTemplateDrawsLockedHatsToo) {
    game.hatsMaster->Init();
    std::set<GameObject*> seen;
    // With even draws, the chance that 200 of them miss one of three hats is about 2 in 10^35, so
    // the test does not depend on the seed.
    for (int i = 0; i < 200; ++i) seen.insert(game.hatsMaster->GetRandomHatTemplate());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen.count(nullptr));
    // An empty collection gives a null template and counts as fully opened, because no locked hat
    // is found in it.
    game.hatsMaster->hats.clear();
    EXPECT_EQ(game.hatsMaster->GetRandomHatTemplate(), nullptr);
    EXPECT_TRUE(game.hatsMaster->AllHatsOpened());
}

}  // namespace
}  // namespace sizeway
