/*
 * Plays a LevelMaster through starts and wins and checks which level it offers, what it saves and
 * when it raises onNewLevel. Init picks the starting point from the saved index in PlayerData, or
 * from startLevel when there is none. In Order mode a win moves along the list; at its end the
 * master changes to Random mode and draws from a shuffled bag of ten levels. Saved indexes count
 * from 0 while shown numbers count from 1, so the two differ by one. Tests that predict a shuffle
 * seed the global Random and repeat its calls in the same order.
 */
#include "track/LevelMaster.h"

#include <limits>
#include <map>
#include <set>

#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class LevelMasterTest : public testing::SceneFixture {
  protected:
    void SetUp() override {
        // Twenty-five levels named L1 to L25, where the level at index i is called L(i + 1). The
        // tests recognise levels by these names.
        for (int i = 1; i <= 25; ++i) master.levels.push_back(Level{Name(i), {}});
        master.playerData = &player;
        // Added before any test calls Init, so an event raised during Init would be recorded too.
        master.onNewLevel.AddListener([this](int index) { newLevels.push_back(index); });
    }
    static std::string Name(int number) {
        std::string name = "L";
        name += std::to_string(number);
        return name;
    }
    /// Names of the levels of `levels` from `first` to `last`, both included (1-based).
    static std::set<std::string> Names(int first, int last) {
        std::set<std::string> names;
        for (int i = first; i <= last; ++i) names.insert(Name(i));
        return names;
    }

    // Both components belong to the scene, and the fixture only refers to them. The scene is a
    // base-class member and therefore exists before these initialisers run.
    PlayerData& player = scene.CreateObject("PlayerData").AddComponent<PlayerData>();
    LevelMaster& master = scene.CreateObject("Levels").AddComponent<LevelMaster>();
    std::vector<int> newLevels;
};

TEST_F(LevelMasterTest, NewPlayerPlaysTheListInOrderThenDrawsFromTheLastTen) {
    master.Init(0);
    for (int number = 1; number <= 25; ++number) {
        EXPECT_EQ(master.levelMode, LevelMode::Order) << number;
        EXPECT_EQ(master.GetCurrentLevelNumber(), number);
        EXPECT_EQ(master.GetCurrentLevel().name, "L" + std::to_string(number));
        master.CurrentLevelCompleted();
        // The win is saved at once as an index. After winning level 1, for example, the shown
        // number is 2 and the saved value is 1.
        EXPECT_EQ(player.GetLevel(), master.GetCurrentLevelNumber() - 1);
    }
    EXPECT_EQ(master.levelMode, LevelMode::Random);
    EXPECT_EQ(master.GetCurrentLevelNumber(), 26);
    // The 25th win had no next level in the list, so the level comes from the last ten, while the
    // number simply counts on to 26.
    EXPECT_TRUE(Names(16, 25).count(master.GetCurrentLevel().name));
    // onNewLevel follows the ordered steps only (1 to 24), never the switch or random draws.
    master.CurrentLevelCompleted();
    EXPECT_EQ(player.GetLevel(), 26);
    std::vector<int> expected;
    for (int i = 1; i <= 24; ++i) expected.push_back(i);
    EXPECT_EQ(newLevels, expected);
}

TEST_F(LevelMasterTest, SavedIndexOnTheLastListedLevelStartsInRandomMode) {
    // Index 24 is L25, the last of the list. A start there already draws at random, though the
    // number shown is still 25; index 23 below is the highest that starts in order.
    player.SetLevel(24);
    master.Init(0);
    EXPECT_EQ(master.levelMode, LevelMode::Random);
    EXPECT_EQ(master.GetCurrentLevelNumber(), 25);
    EXPECT_TRUE(Names(16, 25).count(master.GetCurrentLevel().name));
    player.SetLevel(23);
    LevelMaster& other = scene.CreateObject("Other").AddComponent<LevelMaster>();
    other.levels = master.levels;
    other.playerData = &player;
    other.Init(0);
    EXPECT_EQ(other.levelMode, LevelMode::Order);
    EXPECT_EQ(other.GetCurrentLevel().name, "L24");
}

TEST_F(LevelMasterTest, StartWithoutPlayerData) {
    struct Case {
        int startLevel;
        bool loopLevels;
        LevelMode mode;
        int currentLevel;
    };
    // Without PlayerData, startLevel is the index to begin at, and it is used only if loopLevels
    // is on. Index 24 is the last of the list and gives Random mode, just as a saved 24 does.
    const Case cases[] = {
        {3, true, LevelMode::Order, 3},
        {3, false, LevelMode::Random, 0},  // the index is left alone
        {24, true, LevelMode::Random, 24},
        {30, true, LevelMode::Order, 0},  // out of the list: nothing changes
    };
    for (const Case& c : cases) {
        LevelMaster& fresh = scene.CreateObject("Fresh").AddComponent<LevelMaster>();
        fresh.levels = master.levels;
        fresh.startLevel = c.startLevel;
        fresh.loopLevels = c.loopLevels;
        fresh.Init(0);
        EXPECT_EQ(fresh.levelMode, c.mode) << c.startLevel;
        EXPECT_EQ(fresh.currentLevel, c.currentLevel) << c.startLevel;
    }
}

TEST_F(LevelMasterTest, WindowStartsAtCountMinusCloneAmountAndHoldsTen) {
    struct Case {
        int cloneLevelsAmount;
        int first;  // 1-based numbers of the window's levels
        int last;
    };
    // The window begins at index 25 - cloneLevelsAmount and is ten long whatever the amount. For
    // 12 it begins at index 13, which is L14, and ends at L23; for 25 it begins at index 0 and
    // ends at L10.
    const Case cases[] = {{10, 16, 25}, {12, 14, 23}, {25, 1, 10}};
    for (const Case& c : cases) {
        LevelMaster& fresh = scene.CreateObject("Fresh").AddComponent<LevelMaster>();
        fresh.levels = master.levels;
        fresh.cloneLevelsAmount = c.cloneLevelsAmount;
        std::multiset<std::string> drawn;
        for (int i = 0; i < 10; ++i) drawn.insert(fresh.GetRandomLevel().name);
        const std::set<std::string> window = Names(c.first, c.last);
        // Ten draws that cover ten different names leave no room for a repeat, so this comparison
        // also shows that a full bag gives each level once.
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), window) << c.cloneLevelsAmount;
        EXPECT_EQ(drawn.size(), 10u);  // ten draws from a full bag: each level once
    }
}

TEST_F(LevelMasterTest, BagIsShuffledFromTheEndOnTheGlobalSource) {
    Random::Seed(7);
    std::vector<std::string> expected;
    for (int i = 16; i <= 25; ++i) expected.push_back("L" + std::to_string(i));
    // The same shuffle done by hand: n runs from 10 down to 2 and swaps a random place below n
    // with place n - 1. That makes nine calls to Range, whose upper bound is excluded. Another
    // number or order of calls in the master would give a different list.
    for (int n = 10; n > 1; --n) std::swap(expected[Random::Range(0, n)], expected[n - 1]);

    // Seeding again replays the same nine numbers for the master. Nothing else may draw from
    // Random between here and the first GetRandomLevel.
    Random::Seed(7);
    std::vector<std::string> drawn;
    for (int i = 0; i < 10; ++i) drawn.push_back(master.GetRandomLevel().name);
    EXPECT_EQ(drawn, expected);
}

TEST_F(LevelMasterTest, RefilledBagIsReshuffledOnceAgainstAnImmediateRepeat) {
    // Without the reshuffle one refill in ten would repeat the last level; with a single
    // reshuffle one in a hundred does, and a repeat stays possible.
    int repeats = 0;
    constexpr int kRefills = 3000;
    std::string previous = master.GetRandomLevel().name;
    for (int i = 1; i < kRefills * 10; ++i) {
        const std::string drawn = master.GetRandomLevel().name;
        // The first draw was made before the loop, so every i divisible by 10 is the first draw
        // from a new bag. That is the only place where a level can follow itself.
        if (i % 10 == 0 && drawn == previous) ++repeats;
        previous = drawn;
    }
    // There are 2999 refills, so about 30 repeats are expected at one in a hundred. Without the
    // reshuffle there would be about 300, far above the upper bound.
    EXPECT_GT(repeats, 5);
    EXPECT_LT(repeats, 80);
}

TEST_F(LevelMasterTest, RefillStartingWithThePreviousNameIsShuffledAgain) {
    std::vector<std::string> window;
    for (int i = 16; i <= 25; ++i) window.push_back("L" + std::to_string(i));
    auto shuffle = [](std::vector<std::string>& list) {
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            std::swap(list[Random::Range(0, n)], list[n - 1]);
        }
    };
    // The name the refill will put first becomes the level just played.
    Random::Seed(11);
    std::vector<std::string> once = window;
    shuffle(once);
    // Goes on from the random numbers after the first shuffle, without a new seed, because the
    // master's second shuffle does the same.
    std::vector<std::string> twice = once;
    shuffle(twice);
    // A precondition on the seed: if both shuffles put the same name first, the test could not
    // tell one from two.
    ASSERT_NE(twice.front(), once.front());

    Random::Seed(11);
    master.prevLevelName = once.front();
    EXPECT_EQ(master.GetRandomLevel().name, twice.front());
    std::vector<std::string> rest;
    for (const Level& level : master.currentLevelsPool) rest.push_back(level.name);
    // The level drawn was the front of the bag and has left it, so the other nine must remain in
    // the order of the second shuffle.
    EXPECT_EQ(rest, std::vector<std::string>(twice.begin() + 1, twice.end()));
}

TEST_F(LevelMasterTest, WinningReportsTheNewIndexOnlyInOrderMode) {
    player.SetLevel(2);
    master.Init(0);
    master.CurrentLevelCompleted();  // number 3 -> 4
    EXPECT_EQ(newLevels, std::vector<int>{3});
    EXPECT_EQ(player.GetLevel(), 3);
    // Index 30 lies past the list, so this master starts in Random mode with number 31. One win
    // makes that 32 and saves 31 without raising the event.
    player.SetLevel(30);
    LevelMaster& random = scene.CreateObject("Random").AddComponent<LevelMaster>();
    random.levels = master.levels;
    random.playerData = &player;
    int raised = 0;
    random.onNewLevel.AddListener([&](int) { ++raised; });
    random.Init(0);
    random.CurrentLevelCompleted();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(random.GetCurrentLevelNumber(), 32);
    EXPECT_EQ(player.GetLevel(), 31);
}

// Saved indexes anywhere past the list, up to the top of int: every start plays a drawn level,
// a win keeps the index at or above what it was (the counter stops at the top instead of
// wrapping negative), and the next start continues from the saved index.
TEST_F(LevelMasterTest, SavedIndexesPastTheListPlayAsTheSequenceDoesThere) {
    struct Case {
        int saved;
        int number;       // shown at the start
        int savedAfter;   // after one win
        int numberAfter;  // shown after that win
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    // In the last two rows the counter is at its limit. A saved kMax - 1 shows kMax, and the win
    // saves kMax while the number stays there; a saved kMax already shows kMax, since adding one
    // would overflow.
    const Case cases[] = {
        {25, 26, 26, 27},
        {1000000, 1000001, 1000001, 1000002},
        {kMax - 2, kMax - 1, kMax - 1, kMax},
        {kMax - 1, kMax, kMax, kMax},
        {kMax, kMax, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The first start uses the saved index and plays one win. The second is a new master that
        // starts from what the win saved, and it ends after the checks of the start.
        for (int start = 0; start < 2; ++start) {
            player.SetLevel(start == 0 ? c.saved : c.savedAfter);
            LevelMaster& fresh = scene.CreateObject("Fresh").AddComponent<LevelMaster>();
            fresh.levels = master.levels;
            fresh.playerData = &player;
            fresh.Init(0);
            EXPECT_EQ(fresh.levelMode, LevelMode::Random);
            EXPECT_TRUE(Names(16, 25).count(fresh.GetCurrentLevel().name))
                << "a level with a road: " << fresh.GetCurrentLevel().name;
            EXPECT_EQ(fresh.GetCurrentLevelNumber(), start == 0 ? c.number : c.numberAfter);
            if (start == 1) break;
            fresh.CurrentLevelCompleted();
            EXPECT_EQ(player.GetLevel(), c.savedAfter);
            EXPECT_EQ(fresh.GetCurrentLevelNumber(), c.numberAfter);
            EXPECT_TRUE(Names(16, 25).count(fresh.GetCurrentLevel().name));
        }
    }
}

TEST_F(LevelMasterTest, BadDataNeverIndexesOutsideTheList) {
    // A negative index is taken as 0 and not used to index the list.
    player.SetLevel(-4);
    master.Init(0);
    EXPECT_EQ(master.currentLevel, 0);
    EXPECT_EQ(master.GetCurrentLevel().name, "L1");
    LevelMaster& empty = scene.CreateObject("Empty").AddComponent<LevelMaster>();
    empty.Init(0);
    EXPECT_EQ(empty.levelMode, LevelMode::Random);
    // With no levels there is nothing to draw, and a level without a name comes back. Wins are
    // still counted, so the number goes from 1 to 2.
    EXPECT_EQ(empty.GetCurrentLevel().name, "");
    empty.CurrentLevelCompleted();
    EXPECT_EQ(empty.GetCurrentLevelNumber(), 2);
}

}  // namespace
}  // namespace sizeway
