#pragma once

// The in-race head-up display and the game's front door to its windows. It shows the level
// number, coin total, key count and score; counts a coin when its flight to the coin counter
// lands (not when it is picked up); takes a lost level's coins back; moves the two progress bars
// and draws the leader's bar over the other; shows the in-race interface only while a race runs;
// and opens the start, complete, restart and hat windows by name with the values they display.
//
// Window names and field values, each list built afresh in this order:
//   StartLevelWindow     StartLevelField = the level's name
//   CompleteLevelWindow  ScoresField, KeysField, CoinsField (the level's coins),
//                        LevelField = "Level " + number
//   RestartLevelWindow   ScoresField, KeysField, CoinsField
//   SelectHatWindow      none (the window keeps its context's values)
// Every request goes through the window manager, which drops it while another window is open.

#include <string>
#include <vector>

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"
#include "progression/PlayerData.h"
#include "runners/InputMaster.h"
#include "track/CollectableItem.h"
#include "track/Level.h"
#include "ui/FieldConnector.h"
#include "ui/FlyToUIPoint.h"
#include "ui/FlyToUIPointPool.h"
#include "ui/WindowsManager.h"

namespace sizeway {

class GuiMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(GuiMaster, Component)

    static constexpr const char* kStartLevelWindow = "StartLevelWindow";
    static constexpr const char* kCompleteLevelWindow = "CompleteLevelWindow";
    static constexpr const char* kRestartLevelWindow = "RestartLevelWindow";
    static constexpr const char* kSelectHatWindow = "SelectHatWindow";
    /// The four above: every window the interface opens by name.
    static constexpr const char* kOpenedWindows[] = {kStartLevelWindow, kCompleteLevelWindow,
                                                     kRestartLevelWindow, kSelectHatWindow};

    /// Source of the saved coin total; receives the running total at every landing.
    Handle<PlayerData> playerData;
    /// The player's and the bot's progress bars (value 0..1); optional.
    Handle<Slider> playerProgressBar;
    Handle<Slider> botProgressBar;
    /// The drag input, switched on when a level is prepared; optional.
    Handle<InputMaster> inputMaster;
    /// Texts for the level number, score, coin total and key count; optional.
    Handle<Text> levelText;
    Handle<Text> scoresText;
    Handle<Text> coinsText;
    Handle<Text> keysText;
    /// Score of the current level.
    float _scores = 0;
    /// Running coin total.
    int _coins = 0;
    /// Coins gained in the current level.
    int _levelCoins = 0;
    /// Keys picked up since the game started (never reset, not saved).
    int _keys = 0;
    /// Whether the player's bar is drawn over the bot's; kept between levels.
    bool isPlayerFirst = false;
    /// Child positions, under the bars' common parent, of the top and the bottom bar.
    int topProgressBarSiblingIndex = 4;
    int bottomProgressBarSiblingIndex = 3;
    /// The coin counter; its animator, if it has one, plays the pulse.
    Handle<GameObject> coinsTarget;
    /// Pulse state name; empty: no pulse.
    std::string imagePulseAnimName;
    /// The coin flight effect; copies go under the template's own parent.
    Handle<FlyToUIPoint> flyCoinTemplate;
    /// Raised by StartGame and EndGame.
    EventChannel<> onStartGame;
    EventChannel<> onEndGame;
    /// Opens the windows.
    Handle<WindowsManager> _windowsManager;
    /// The in-race interface, shown only while a race runs.
    std::vector<Handle<GameObject>> levelGUI;
    /// Coin effects in flight.
    std::vector<Handle<FlyToUIPoint>> flyToUIPoints;
    /// Real seconds the coin counter takes to count a lost level's coins away.
    float coinCountDownTime = 0.8f;

    /// Takes the saved coin total, shows the counts, hides the in-race interface, empties bars.
    virtual void Init();
    /// Shows the 1-based level number.
    virtual void SetLevelNum(int levelNum);
    /// Opens StartLevelWindow with the level's name.
    virtual void OpenLevelStartWindow(const Level& level);
    /// Opens StartLevelWindow after `delay` scaled seconds; cancels a pending delayed opening.
    virtual void OpenLevelStartWindowDelayed(const Level& level, float delay);
    /// Switches the drag input on.
    virtual void PrepareLevel();
    /// Raises onStartGame and shows the in-race interface.
    virtual void StartGame();
    /// Lands every coin in flight, raises onEndGame, hides the in-race interface.
    virtual void EndGame();
    /// Resets the level's score and coins, empties the bars, hides the in-race interface.
    virtual void Clear();
    /// Takes the level's coins back from the total and the player record at once, while the
    /// counter counts them down over coinCountDownTime; coins of the lost level that land
    /// afterwards (until the next Clear or StartGame) are not counted.
    virtual void PlayerLose();
    /// Hides the in-race interface, lands every coin, opens CompleteLevelWindow.
    virtual void OpenLevelCompleteWindow(int levelNumber);
    /// Opens RestartLevelWindow with the level's counts (bound in the scene).
    void OpenRestartWindow();
    /// Opens SelectHatWindow (bound in the scene).
    void OpenHatsWindow();
    /// Opens any window by name, without values (bound in the scene).
    void OpenWindow(std::string windowName);
    /// A key counts at once; a coin starts its flight to the counter.
    virtual void CollectableItemCollected(CollectableItem* collectableItem);
    /// Starts one coin's flight from `worldPosition`; the coin counts when it lands.
    void StartCoinFlight(Vector3 worldPosition);
    /// Counts one landed coin and hands the total to the player record (after a loss of the
    /// level: drops it uncounted).
    void ReceiveCoin(FlyToUIPoint* flyToUIPoint);
    /// Move the bars: the share already run is 1 - `newProgress`; values at or below 0 are
    /// ignored, so a bar keeps its last value at the finish.
    void UpdatePlayerProgress(float newProgress);
    void UpdateBotProgress(float newProgress);
    /// Adds to the score and shows it.
    void UpdateScores(float scores);
    /// Adds to the key count and shows it.
    void UpdateKeys(int keys);
    /// Adds to the total and the level's coins and shows the total.
    void UpdateCoins(int coins);
    /// Shows the coin total (ending a count-down).
    void UpdateCoinsVisual();
    /// Whether the counter is counting a lost level's coins down.
    bool IsCountingCoinsDown() const { return _countingCoinsDown; }
    /// Coins gained in the current level.
    int GetLevelCoins() const { return _levelCoins; }
    /// Lands every coin in flight at once.
    void ReceiveAllNow();
    /// Shows or hides every object of levelGUI.
    void ChangeLevelGUIActive(bool newActive);
    /// Switches the drag input on or off.
    void ChangeScaleMasterActive(bool newActive);
    /// Draws the leading runner's bar on top.
    void CheckBotAndPlayerPos();

    static void Describe(TypeBuilder<GuiMaster>& type);

  private:
    Routine OpenCoroutine(Level level, float delay);
    /// Shows the counter going from `from` down to the total, one step a frame.
    Routine CountCoinsDown(int from);
    void OpenWithValues(const char* windowName, std::vector<FieldConnector> values);
    std::vector<FieldConnector> CountFields() const;
    void UpdateScoresVisual();
    void UpdateKeysVisual();

    RoutineId _openCoroutine;
    RoutineId _coinCountDown;
    bool _countingCoinsDown = false;
    bool _openPending = false;
    /// The level in play was lost: its coins are taken back and none still landing counts.
    bool _levelLost = false;
    /// Landed coin effects, reused by the next coins.
    FlyToUIPointPool _flyCoinPool;
};

}  // namespace sizeway
