/*
 * Sets up a scene in which a GameMaster can run, and turns what it does into strings that a test
 * compares as whole lists. Recorder gives a component the shared list; some overrides just note
 * the call, others note it and then run the base class, so levels, saves, distance reports and
 * time scale really change. SetUp creates the objects, connects them, applies scene values and
 * then lets them wake, so the start-up calls are already listed when a test body begins. After
 * that, CallsOf narrows the list to what one action caused.
 */
#pragma once

// The game controller with every component it drives. The runners, interface, tutorial,
// analytics, camera and the flow controllers are recording subclasses: each call the
// controller makes lands in one shared list, in order. The progression components are the real
// ones, saving into the fixture's temporary directory.

#include <string>
#include <vector>

#include "core/physics/PhysicsWorld.h"
#include "flow/GameMaster.h"
#include "progression/ProgressionFixture.h"

namespace sizeway::testing {

using Calls = std::vector<std::string>;

// std::to_string prints six decimals, so 0.1 arrives as "0.100000" and leaves as "0.1". The point
// stops the zero trimming: 100 becomes "100." and then "100", not "1". Anything smaller than the
// sixth decimal is lost.
inline std::string Num(float value) {
    std::string text = std::to_string(value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

/// "L<number>". Built by appending: GCC 12 warns falsely about "L" + std::to_string(n).
inline std::string LevelName(int number) {
    std::string name = "L";
    name += std::to_string(number);
    return name;
}

/// Something that writes into the shared call list.
struct Recorder {
    // Not owned. Add sets it; while it is null, Note drops the call.
    Calls* calls = nullptr;
    void Note(std::string call) const {
        if (calls) calls->push_back(std::move(call));
    }
};

class RecHuman : public HumanPlayer, public Recorder {
  public:
    // The answer to IsPlayerFinished, set by the test. The controller asks when the bot's track
    // completes: false gives Bot.PlayerWin, true gives Bot.PlayerLose.
    bool finished = false;
    void Init() override { Note("Human.Init" + wiring()); }
    void CreateLevel() override { Note("Human.CreateLevel"); }
    void StartLevel() override { Note("Human.StartLevel"); }
    void ChangeScaleCorrected(float v) override { Note("Human.ChangeScaleCorrected " + Num(v)); }
    void ClearLevel() override { Note("Human.ClearLevel"); }
    bool IsPlayerFinished() override {
        Note("Human.IsPlayerFinished");
        return finished;
    }
    // The note goes in before the base runs, so whatever the base sets off comes later in the
    // list: here Human.StopPlayer and Analytics.LevelCompleted follow Human.PlayerWin.
    void PlayerWin() override {
        Note("Human.PlayerWin");
        HumanPlayer::PlayerWin();
    }
    void PlayerLose() override {
        Note("Human.PlayerLose");
        HumanPlayer::PlayerLose();
    }
    void StopPlayer() override { Note("Human.StopPlayer"); }
    // Returns an empty string until Connect replaces it. An unset std::function would throw when
    // Init calls it.
    std::function<std::string()> wiring = [] { return std::string(); };
};

class RecBot : public BotPlayer, public Recorder {
  public:
    // Decides the race when the player's track completes: true means the bot was first and the
    // player loses.
    bool finished = false;
    void Init() override { Note("Bot.Init" + wiring()); }
    void CreateLevel() override { Note("Bot.CreateLevel"); }
    void StartLevel() override { Note("Bot.StartLevel"); }
    void ClearLevel() override { Note("Bot.ClearLevel"); }
    bool IsPlayerFinished() override {
        Note("Bot.IsPlayerFinished");
        return finished;
    }
    // Unlike the player's versions, these two endings do not run the base, so each adds just its
    // own entry.
    void PlayerWin() override { Note("Bot.PlayerWin"); }
    void PlayerLose() override { Note("Bot.PlayerLose"); }
    void StopPlayer() override { Note("Bot.StopPlayer"); }
    void UpdateDistanceBetweenPlayerAndBot(float d) override {
        Note("Bot.UpdateDistance " + Num(d));
    }
    std::function<std::string()> wiring = [] { return std::string(); };
};

// Keeps the level's coins as the interface does, so the order of report and take-back shows.
class RecGui : public GuiMaster, public Recorder {
  public:
    int coins = 100;
    int levelCoins = 0;
    void Init() override { Note("Gui.Init" + wiring()); }
    // Carries the listener counts as Init does, so the list also shows channels connected after
    // Bot.Init: [1311121000] there, [1311121121] here.
    void SetLevelNum(int n) override { Note("Gui.SetLevelNum " + std::to_string(n) + wiring()); }
    void OpenLevelStartWindow(const Level& level) override {
        Note("Gui.OpenLevelStartWindow " + level.name);
    }
    void OpenLevelStartWindowDelayed(const Level& level, float delay) override {
        Note("Gui.OpenLevelStartWindowDelayed " + level.name + " " + Num(delay));
    }
    void PrepareLevel() override { Note("Gui.PrepareLevel"); }
    void StartGame() override { Note("Gui.StartGame"); }
    void EndGame() override { Note("Gui.EndGame"); }
    void Clear() override { Note("Gui.Clear"); }
    // Subtract first, then zero, so a repeated call takes nothing more: with 7 level coins, 100
    // becomes 93 and stays 93 on the second call.
    void PlayerLose() override {
        Note("Gui.PlayerLose");
        coins -= levelCoins;
        levelCoins = 0;
    }
    void OpenLevelCompleteWindow(int n) override {
        Note("Gui.OpenLevelCompleteWindow " + std::to_string(n));
    }
    void CollectableItemCollected(CollectableItem* item) override {
        Note("Gui.CollectableItemCollected " + item->GetGameObject().Name());
    }
    std::function<std::string()> wiring = [] { return std::string(); };
};

class RecTutorial : public TutorialMaster, public Recorder {
  public:
    void StartSliderTutorial() override { Note("Tutorial.StartSliderTutorial"); }
    void StartSliderCountdown() override { Note("Tutorial.StartSliderCountdown"); }
};

class RecAnalytics : public AnalyticsAndStats, public Recorder {
  public:
    // Must be set before LevelFailed, which reads it unchecked. The count noted there shows the
    // order: 7 if the report comes before the take-back, 0 if after.
    const RecGui* gui = nullptr;
    void Init(int level) override { Note("Analytics.Init " + std::to_string(level) + wiring()); }
    void StartLevel() override { Note("Analytics.StartLevel"); }
    void LevelFailed() override {
        Note("Analytics.LevelFailed " + std::to_string(gui->levelCoins));
    }
    void LevelCompleted() override { Note("Analytics.LevelCompleted"); }
    std::function<std::string()> wiring = [] { return std::string(); };
};

class RecCamera : public CameraMaster, public Recorder {
  public:
    void Clear() override { Note("Camera.Clear"); }
    void ChangeScale(float v) override { Note("Camera.ChangeScale " + Num(v)); }
};

class RecStats : public StatsMaster, public Recorder {
  public:
    void Init(int coins) override {
        Note("Stats.Init " + std::to_string(coins) + wiring());
        StatsMaster::Init(coins);
    }
    // The base really runs, so distance reports reach their channel and a test can count them
    // across several races.
    void Run() override {
        Note("Stats.Run");
        StatsMaster::Run();
    }
    void Stop() override {
        Note("Stats.Stop");
        StatsMaster::Stop();
    }
    void Clear() override {
        Note("Stats.Clear");
        StatsMaster::Clear();
    }
    std::function<std::string()> wiring = [] { return std::string(); };
};

// Just Clear is noted. Slowing, pausing and restoring leave no entry and are checked through the
// scene's time scale.
class RecTime : public TimeMaster, public Recorder {
  public:
    void Clear() override {
        Note("Time.Clear");
        TimeMaster::Clear();
    }
};

class RecLevels : public LevelMaster, public Recorder {
  public:
    void Init(int level) override {
        Note("Level.Init " + std::to_string(level) + wiring());
        LevelMaster::Init(level);
    }
    void CurrentLevelCompleted() override {
        Note("Level.CurrentLevelCompleted");
        LevelMaster::CurrentLevelCompleted();
    }
    std::function<std::string()> wiring = [] { return std::string(); };
};

// Saving itself leaves no entry here; tests look at the file or the log instead.
class RecSave : public SaveLoadMaster, public Recorder {
  public:
    void Init() override {
        Note("Save.Init");
        SaveLoadMaster::Init();
    }
    bool Load() override {
        Note("Save.Load");
        return SaveLoadMaster::Load();
    }
};

class RecHats : public HatsMaster, public Recorder {
  public:
    void Init() override {
        // The counts are read before the base runs, so they show what was connected when the
        // controller made the call.
        Note("Hats.Init" + wiring());
        HatsMaster::Init();
    }
    std::function<std::string()> wiring = [] { return std::string(); };
};

class GameMasterFixture : public ProgressionFixture {
  protected:
    // Enough levels that a save at level 24 shows number 25, which is in Random mode.
    static constexpr int kLevels = 25;

    void SetUp() override {
        ProgressionFixture::SetUp();
        // Every object exists with its references before anything wakes, as after loading.
        scene.BeginBuild();
        // Create comes first because Connect dereferences the pointers it fills. Configure comes
        // last so that an override can undo a connection, for example by setting a reference to
        // null.
        Create();
        Connect();
        Configure();
        // The start-up sequence is recorded here. With a controller reference missing, the list
        // stays empty.
        scene.EndBuild();
    }

    // Puts each component on an object of its own. The check must be `if constexpr`, because types
    // such as Settings have no `calls` member and a plain `if` would not compile.
    template <class T>
    T& Add(const char* name) {
        T& component = scene.CreateObject(name).AddComponent<T>();
        if constexpr (std::is_base_of_v<Recorder, T>) component.calls = &calls;
        return component;
    }

    void Create() {
        settings = &Add<Settings>("Settings");
        player = &Add<PlayerData>("PlayerData");
        hats = &Add<RecHats>("Hats");
        for (const char* name : {"Cap", "Crown"}) {
            Hat& hat = Add<Hat>(name);
            hat.hatSaveLoadData->name = name;
            hats->hats.push_back(&hat);
        }
        save = &Add<RecSave>("Save");
        levels = &Add<RecLevels>("Levels");
        human = &Add<RecHuman>("Human");
        bot = &Add<RecBot>("Bot");
        gui = &Add<RecGui>("Gui");
        tutorial = &Add<RecTutorial>("Tutorial");
        analytics = &Add<RecAnalytics>("Analytics");
        camera = &Add<RecCamera>("Camera");
        input = &Add<InputMaster>("Input");
        stats = &Add<RecStats>("Stats");
        time = &Add<RecTime>("Time");
        item = &Add<CollectableItem>("Coin");
        game = &Add<GameMaster>("GameMaster");
    }

    /// Scene values; a test changes them by overriding this.
    virtual void Configure() {
        // An override that needs an existing save writes it after calling this version; the load
        // happens later, at EndBuild.
        save->fileName = "/save.json";
        // Names count from 1 but the saved level counts from 0, so level 0 is L1 at index 0.
        for (int i = 1; i <= kLevels; ++i) levels->levels.push_back(Level{LevelName(i), {}});
    }

    void Connect() {
        hats->playerData = player;
        save->playerData = player;
        save->hatsMaster = hats;
        levels->playerData = player;
        analytics->gui = gui;
        // Captures the fixture, and the counts are read at each call, not here. Wiring
        // dereferences the hats, both runners, game, input and stats, so these must exist before a
        // recorder uses it.
        auto wiring = [this] { return Wiring(); };
        human->wiring = bot->wiring = gui->wiring = analytics->wiring = stats->wiring =
            levels->wiring = hats->wiring = wiring;
        // The controller requires all thirteen of these references; without one it logs the
        // missing names and stays idle.
        game->analyticsAndStats = analytics;
        game->saveLoadMaster = save;
        game->levelMaster = levels;
        game->guiMaster = gui;
        game->tutorialMaster = tutorial;
        game->statsMaster = stats;
        game->inputMaster = input;
        game->cameraMaster = camera;
        game->hatsMaster = hats;
        game->timeMaster = time;
        game->settings = settings;
        game->humanPlayer = human;
        game->botPlayer = bot;
        // Puts the raise itself in the list, so its place relative to Stats.Stop and Gui.EndGame
        // can be checked. Wiring does not count this channel.
        game->onEndGame.AddListener([this] { calls.push_back("onEndGame"); });
    }

    /// Code listeners on each channel that start-up connects, one digit per channel in the
    /// order the connection table first names it.
    std::string Wiring() const {
        if (!wiringVisible) return {};
        const int counts[] = {
            hats->onHatProgressChanged.ListenerCount(),
            human->onPlayerDead.ListenerCount(),
            human->onCollectableItemCollected.ListenerCount(),
            human->onLevelComplete.ListenerCount(),
            game->onStartGame.ListenerCount(),
            human->onPlayerLose.ListenerCount(),
            human->onPlayerWin.ListenerCount(),
            bot->onLevelComplete.ListenerCount(),
            input->onDragPosChanged.ListenerCount(),
            stats->onUpdateDistanceBetweenPlayerAndBot.ListenerCount(),
        };
        // After start-up the text is " [1311121121]": three listeners on the death channel, two
        // each on lose and drag, one on the others, 14 in all. A count of ten or more would take
        // two digits and shift the positions after it.
        std::string text = " [";
        for (int count : counts) text += std::to_string(count);
        return text + "]";
    }

    /// The calls made by `action`.
    template <class Action>
    Calls CallsOf(Action&& action) {
        // Drops earlier entries, start-up included. An action may clear the list again itself, so
        // that its own preparation is left out of the result.
        calls.clear();
        action();
        return calls;
    }

    // Holds the start-up calls until something clears it; start-up tests read entries by index.
    Calls calls;
    // When false, the recorders leave out the bracketed counts.
    bool wiringVisible = true;
    // These pointers do not own their components and are null until Create has run.
    Settings* settings = nullptr;
    PlayerData* player = nullptr;
    RecHats* hats = nullptr;
    RecSave* save = nullptr;
    RecLevels* levels = nullptr;
    RecHuman* human = nullptr;
    RecBot* bot = nullptr;
    RecGui* gui = nullptr;
    RecTutorial* tutorial = nullptr;
    RecAnalytics* analytics = nullptr;
    RecCamera* camera = nullptr;
    InputMaster* input = nullptr;
    RecStats* stats = nullptr;
    RecTime* time = nullptr;
    CollectableItem* item = nullptr;
    GameMaster* game = nullptr;
};

}  // namespace sizeway::testing
