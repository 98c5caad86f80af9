#pragma once

// Starts the game and runs the level life cycle. Its creation runs InitGame: every controller is
// initialised in a fixed order, the channels that code (not the scene) connects are wired, the
// start window of the current level opens and the level is built for both runners. The outcome
// of a race is settled only when the player's road reports its finish: the player wins exactly
// when the bot has not reached its final point by then. Several operations are called only by
// controls bound in the scene (StartGame, RestartGame, NextLevel and the time controls).
//
// A race is started once and decided once: StartGame does nothing while a race is under way
// (from StartGame until ClearGame), so a second tap on a start control cannot run the runners a
// second time; the first of a finish or a death decides the race, and a later finish report
// until the next ClearGame settles nothing (no second window, no second advance). A race settled
// at the finish, won or lost to the bot, is over for the player: a fall or death that lands
// afterwards (a hole or hammer just past the finish line) neither takes the coins back nor
// raises onEndGame. A death after a fall still reaches EndGame and PlayerDead again, as both the
// fall and the body's death report it; by then the level's coins are already taken back.
//
// The channels that code (not the scene) connects are one table, Connections(), added by
// InitGame group by group right after the component each group needs is initialised.
//
// Every reference below must be set by the scene (the check reads them from Describe). When one
// is missing InitGame logs which and the controller stays idle: none of its operations does
// anything.

#include <optional>
#include <span>
#include <string>

#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"
#include "flow/StatsMaster.h"
#include "progression/HatsMaster.h"
#include "progression/SaveLoadMaster.h"
#include "runners/BotPlayer.h"
#include "runners/CameraMaster.h"
#include "runners/HumanPlayer.h"
#include "runners/InputMaster.h"
#include "runners/TimeMaster.h"
#include "services/AnalyticsAndStats.h"
#include "track/LevelMaster.h"
#include "track/Settings.h"
#include "tutorial/TutorialMaster.h"
#include "tutorial/TutorialRace.h"
#include "ui/GuiMaster.h"

namespace sizeway {

class GameMaster : public TutorialRace {
  public:
    SIZEWAY_DECLARE_COMPONENT(GameMaster, TutorialRace)

    /// The start-up step after which a connection is added: the last component it needs.
    enum class WiredAfter { Hats, HumanPlayer, Interface, Analytics, Bot };

    /// One channel that start-up connects in code.
    struct Connection {
        WiredAfter after;
        /// "Component.channel" raised.
        const char* source;
        /// "Component.Operation" called.
        const char* listener;
        /// What the connection is for.
        const char* why;
        /// Adds the listener to the channel of `game`'s references.
        void (*connect)(GameMaster& game);
    };

    /// Every connection in the order InitGame adds them, which is the order in which a channel
    /// shared by several of them calls their listeners.
    static std::span<const Connection> Connections();

    /// Physics layers whose collisions are switched off at start-up.
    static constexpr int kIgnoredLayerA = 8;
    static constexpr int kIgnoredLayerB = 9;
    static constexpr int kTargetFrameRate = 60;
    /// Scaled seconds between rebuilding a level and opening its start window.
    static constexpr float kStartWindowDelay = 0.1f;

    Handle<AnalyticsAndStats> analyticsAndStats;
    Handle<SaveLoadMaster> saveLoadMaster;
    Handle<LevelMaster> levelMaster;
    Handle<GuiMaster> guiMaster;
    Handle<TutorialMaster> tutorialMaster;
    Handle<StatsMaster> statsMaster;
    Handle<InputMaster> inputMaster;
    Handle<CameraMaster> cameraMaster;
    Handle<HatsMaster> hatsMaster;
    Handle<TimeMaster> timeMaster;
    Handle<Settings> settings;
    Handle<HumanPlayer> humanPlayer;
    Handle<BotPlayer> botPlayer;
    /// Raised by StartGame.
    EventChannel<> onStartGame;
    /// Raised by EndGame (the player's runner died).
    EventChannel<> onEndGame;
    /// Multiplies the global gravity once at start-up when greater than 1.
    float gravityMultiplier = 1;

    /// Start-up, wiring and the first level; runs when the component is created.
    void InitGame();
    /// Builds the current level for both runners.
    void CreateLevel();
    /// Starts the race; does nothing while a race is under way.
    void StartGame();
    /// Tears the current race down.
    void ClearGame();
    /// ClearGame, then StartGame: the same level again at once, with no start window.
    void RestartGame();
    /// Ends the race after the player's runner died; nothing once the finish settled the race.
    void EndGame();
    /// Takes the level's coins back; nothing once the finish settled the race.
    void PlayerDead();
    /// Forward to the time controller.
    void SlowTime();
    void PauseTime();
    void RestoreTime();
    /// Rebuilds the current level and opens its start window a moment later.
    void PrepareCurrentLevel();
    /// Shows the new level number and prepares that level.
    void NextLevel();
    /// The bot's track is complete: it only picks the bot's ending pose.
    void BotLevelComplete();
    /// The player's track is complete: settles the race, unless it is already decided.
    void HumanLevelComplete();
    /// The player's haptics switch: pulses while it and the Settings' useHaptic are both on.
    void SetHapticOn(bool on);

    /// True from StartGame until ClearGame.
    bool IsRaceUnderWay() const { return raceUnderWay_; }
    /// True once a finish or a death has decided the race, until ClearGame.
    bool IsRaceDecided() const { return raceDecided_; }
    /// True once the player's finish has settled the race (won or lost), until ClearGame.
    bool IsRaceSettledAtFinish() const { return settledAtFinish_; }

    /// onEndGame, for the tutorial.
    EventChannel<>& EndGameChannel() override { return onEndGame; }
    /// The player's runner's current scale; nothing without humanPlayer.
    std::optional<float> PlayerScale() const override;

    /// The names of the references the scene left unset, separated by ", " (empty: none).
    std::string MissingReferences() const;

    static void Describe(TypeBuilder<GameMaster>& type);

  protected:
    void Awake() override;

  private:
    /// True when every reference is set; otherwise logs the missing ones.
    bool CheckReferences() const;
    /// Gravity, the ignored layer pair and the frame rate.
    void SetUpEngine();
    /// Adds the connections that follow the start-up step `step`, in table order.
    void Connect(WiredAfter step);

    // Set by InitGame once every reference is present.
    bool ready_ = false;
    // The race of the current level: started (StartGame until ClearGame), decided, and settled
    // by the player's finish.
    bool raceUnderWay_ = false;
    bool raceDecided_ = false;
    bool settledAtFinish_ = false;
};

}  // namespace sizeway
