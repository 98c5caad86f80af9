#include "flow/GameMaster.h"

#include <iterator>

#include "core/base/Log.h"
#include "core/object/Scene.h"
#include "core/physics/PhysicsWorld.h"
#include "core/reflect/Reflection.h"
#include "runners/HapticMaster.h"
#include "ui/SettingsWindow.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(GameMaster)

void GameMaster::Describe(TypeBuilder<GameMaster>& type) {
    type.Field("analyticsAndStats", &GameMaster::analyticsAndStats);
    type.Field("saveLoadMaster", &GameMaster::saveLoadMaster);
    type.Field("levelMaster", &GameMaster::levelMaster);
    type.Field("guiMaster", &GameMaster::guiMaster);
    type.Field("tutorialMaster", &GameMaster::tutorialMaster);
    type.Field("statsMaster", &GameMaster::statsMaster);
    type.Field("inputMaster", &GameMaster::inputMaster);
    type.Field("cameraMaster", &GameMaster::cameraMaster);
    type.Field("hatsMaster", &GameMaster::hatsMaster);
    type.Field("timeMaster", &GameMaster::timeMaster);
    type.Field("settings", &GameMaster::settings);
    type.Field("humanPlayer", &GameMaster::humanPlayer);
    type.Field("botPlayer", &GameMaster::botPlayer);
    type.Field("onStartGame", &GameMaster::onStartGame);
    type.Field("onEndGame", &GameMaster::onEndGame);
    type.Field("gravityMultiplayer", &GameMaster::gravityMultiplier);
    type.Operation("StartGame", &GameMaster::StartGame);
    type.Operation("ClearGame", &GameMaster::ClearGame);
    type.Operation("RestartGame", &GameMaster::RestartGame);
    type.Operation("SlowTime", &GameMaster::SlowTime);
    type.Operation("PauseTime", &GameMaster::PauseTime);
    type.Operation("RestoreTime", &GameMaster::RestoreTime);
    type.Operation("PrepareCurrentLevel", &GameMaster::PrepareCurrentLevel);
    type.Operation("NextLevel", &GameMaster::NextLevel);
    type.Operation("SetHapticOn", &GameMaster::SetHapticOn);
}

void GameMaster::Awake() {
    Component::Awake();
    InitGame();
}

namespace {

using Step = GameMaster::WiredAfter;

// The channels start-up connects in code, in the order they are added. A death therefore
// reaches EndGame, then the failure report, then the coin take-back; a race lost at the finish
// reaches the report, then the take-back: the report still reads the level's coins.
constexpr GameMaster::Connection kConnections[] = {
    {Step::Hats, "HatsMaster.onHatProgressChanged", "SaveLoadMaster.Save",
     "each step of a hat's unlock progress is stored at once",
     [](GameMaster& g) {
         g.hatsMaster->onHatProgressChanged.AddListener(g.saveLoadMaster.Get(),
                                                        &SaveLoadMaster::Save);
     }},
    {Step::HumanPlayer, "HumanPlayer.onPlayerDead", "GameMaster.EndGame",
     "a death ends the race for the player",
     [](GameMaster& g) { g.humanPlayer->onPlayerDead.AddListener(&g, &GameMaster::EndGame); }},
    {Step::Interface, "HumanPlayer.onCollectableItemCollected",
     "GuiMaster.CollectableItemCollected", "a pickup is counted on the HUD",
     [](GameMaster& g) {
         g.humanPlayer->onCollectableItemCollected.AddListener(
             g.guiMaster.Get(), &GuiMaster::CollectableItemCollected);
     }},
    {Step::Interface, "HumanPlayer.onLevelComplete", "GameMaster.HumanLevelComplete",
     "the player's finish decides the race",
     [](GameMaster& g) {
         g.humanPlayer->onLevelComplete.AddListener(&g, &GameMaster::HumanLevelComplete);
     }},
    {Step::Analytics, "GameMaster.onStartGame", "AnalyticsAndStats.StartLevel",
     "the level-start report",
     [](GameMaster& g) {
         g.onStartGame.AddListener(g.analyticsAndStats.Get(), &AnalyticsAndStats::StartLevel);
     }},
    {Step::Analytics, "HumanPlayer.onPlayerLose", "AnalyticsAndStats.LevelFailed",
     "a race lost at the finish is reported as failed, with the level's coins",
     [](GameMaster& g) {
         g.humanPlayer->onPlayerLose.AddListener(g.analyticsAndStats.Get(),
                                                 &AnalyticsAndStats::LevelFailed);
     }},
    {Step::Analytics, "HumanPlayer.onPlayerDead", "AnalyticsAndStats.LevelFailed",
     "a death is reported as failed, with the level's coins",
     [](GameMaster& g) {
         g.humanPlayer->onPlayerDead.AddListener(g.analyticsAndStats.Get(),
                                                 &AnalyticsAndStats::LevelFailed);
     }},
    {Step::Analytics, "HumanPlayer.onPlayerWin", "AnalyticsAndStats.LevelCompleted",
     "the completion report",
     [](GameMaster& g) {
         g.humanPlayer->onPlayerWin.AddListener(g.analyticsAndStats.Get(),
                                                &AnalyticsAndStats::LevelCompleted);
     }},
    {Step::Analytics, "HumanPlayer.onPlayerLose", "GameMaster.PlayerDead",
     "a lost race takes the level's coins back, after the report",
     [](GameMaster& g) { g.humanPlayer->onPlayerLose.AddListener(&g, &GameMaster::PlayerDead); }},
    {Step::Analytics, "HumanPlayer.onPlayerDead", "GameMaster.PlayerDead",
     "a death takes the level's coins back, after the report",
     [](GameMaster& g) { g.humanPlayer->onPlayerDead.AddListener(&g, &GameMaster::PlayerDead); }},
    {Step::Bot, "BotPlayer.onLevelComplete", "GameMaster.BotLevelComplete",
     "the bot's arrival picks its ending pose",
     [](GameMaster& g) {
         g.botPlayer->onLevelComplete.AddListener(&g, &GameMaster::BotLevelComplete);
     }},
    {Step::Bot, "InputMaster.onDragPosChanged", "HumanPlayer.ChangeScaleCorrected",
     "the drag sets the player's scale, through the runner's overridable operation so that a "
     "derived player's override receives it",
     [](GameMaster& g) {
         BasePlayer* player = g.humanPlayer.Get();
         g.inputMaster->onDragPosChanged.AddListener(player, &BasePlayer::ChangeScaleCorrected);
     }},
    {Step::Bot, "InputMaster.onDragPosChanged", "CameraMaster.ChangeScale",
     "the same raw drag pulls the camera back",
     [](GameMaster& g) {
         g.inputMaster->onDragPosChanged.AddListener(g.cameraMaster.Get(),
                                                     &CameraMaster::ChangeScale);
     }},
    {Step::Bot, "StatsMaster.onUpdateDistanceBetweenPlayerAndBot",
     "BotPlayer.UpdateDistanceBetweenPlayerAndBot", "the gap adapts the bot's difficulty",
     [](GameMaster& g) {
         g.statsMaster->onUpdateDistanceBetweenPlayerAndBot.AddListener(
             g.botPlayer.Get(), &BotPlayer::UpdateDistanceBetweenPlayerAndBot);
     }},
};

// Connect picks each step's rows out of the whole table, so the rows are added in table order
// only while they are grouped by step in start-up order.
constexpr bool InStartUpOrder() {
    for (std::size_t i = 1; i < std::size(kConnections); ++i) {
        if (kConnections[i].after < kConnections[i - 1].after) return false;
    }
    return true;
}
static_assert(InStartUpOrder(), "connections must be listed in the order of their start-up steps");

}  // namespace

std::span<const GameMaster::Connection> GameMaster::Connections() {
    return kConnections;
}

// The order is the game's start-up contract: saving is loaded before anything reads the
// player's record, and each group of connections is added right after the component it needs
// is initialised, so that the components' own listeners on a shared channel keep their place.
void GameMaster::InitGame() {
    if (!CheckReferences()) return;
    ready_ = true;
    SetUpEngine();
    // From here on the saved player record and hat records are in memory.
    saveLoadMaster->Init();
    saveLoadMaster->Load();
    hatsMaster->Init();
    Connect(WiredAfter::Hats);
    // The level to play is chosen from the saved record.
    levelMaster->Init(0);
    // The player wires itself to its own body and road.
    humanPlayer->Init();
    Connect(WiredAfter::HumanPlayer);
    statsMaster->Init(0);
    guiMaster->Init();
    Connect(WiredAfter::Interface);
    analyticsAndStats->Init(levelMaster->GetCurrentLevelNumber());
    Connect(WiredAfter::Analytics);
    botPlayer->Init();
    Connect(WiredAfter::Bot);
    // The start window of the level in play, the haptics switch, then the level itself.
    guiMaster->SetLevelNum(levelMaster->GetCurrentLevelNumber());
    guiMaster->OpenLevelStartWindow(levelMaster->GetCurrentLevel());
    SetHapticOn(SettingsWindow::GetSwitch(GetScene().GetPreferences(), SettingsWindow::kHapticKey));
    CreateLevel();
}

// The Settings value is the designers' switch (a build without vibration turns it off); the
// player's stored switch can only turn haptics off on top of it.
void GameMaster::SetHapticOn(bool on) {
    HapticMaster::Init(settings && settings->useHaptic && on);
}

void GameMaster::SetUpEngine() {
    PhysicsWorld& physics = GetScene().Physics();
    // A multiplier of 1 or less leaves the project's gravity as it is.
    if (gravityMultiplier > 1) physics.SetGravity(physics.Gravity() * gravityMultiplier);
    physics.IgnoreLayerCollision(kIgnoredLayerA, kIgnoredLayerB);
    GetScene().GetTime().SetTargetFrameRate(kTargetFrameRate);
}

void GameMaster::Connect(WiredAfter step) {
    for (const Connection& connection : kConnections) {
        if (connection.after == step) connection.connect(*this);
    }
}

// The reference fields of the description, so that a reference added there is checked too.
std::optional<float> GameMaster::PlayerScale() const {
    if (humanPlayer) return humanPlayer->_currentScale;
    return std::nullopt;
}

std::string GameMaster::MissingReferences() const {
    std::string missing;
    for (const std::string& name :
         GetType().MissingReferences(static_cast<const Component*>(this))) {
        missing += missing.empty() ? "" : ", ";
        missing += name;
    }
    return missing;
}

bool GameMaster::CheckReferences() const {
    const std::string missing = MissingReferences();
    if (missing.empty()) return true;
    Log::Write("GameMaster on " + GetGameObject().Name() + ": the scene sets no " + missing +
               "; the game does not start");
    return false;
}

void GameMaster::CreateLevel() {
    if (!ready_) return;
    humanPlayer->CreateLevel();
    botPlayer->CreateLevel();
    guiMaster->PrepareLevel();
    tutorialMaster->StartSliderTutorial();
}

void GameMaster::StartGame() {
    if (!ready_ || raceUnderWay_) return;
    raceUnderWay_ = true;
    raceDecided_ = false;
    settledAtFinish_ = false;
    statsMaster->Run();
    guiMaster->StartGame();
    onStartGame.Raise();
    humanPlayer->StartLevel();
    botPlayer->StartLevel();
    tutorialMaster->StartSliderCountdown();
}

void GameMaster::ClearGame() {
    if (!ready_) return;
    raceUnderWay_ = false;
    raceDecided_ = false;
    settledAtFinish_ = false;
    timeMaster->Clear();
    guiMaster->Clear();
    statsMaster->Clear();
    cameraMaster->Clear();
    // The next race, restarted or new, starts from the neutral drag like its rebuilt bodies.
    inputMaster->Clear();
    humanPlayer->ClearLevel();
    botPlayer->ClearLevel();
}

void GameMaster::RestartGame() {
    ClearGame();
    StartGame();
}

// A fall and the death that follows both arrive here; each still ends the race's interface
// work, and the first one decides the race as lost. After the finish has settled the race the
// runner may still fall (a hole past the finish line): that must not reopen the race's end.
void GameMaster::EndGame() {
    if (!ready_ || settledAtFinish_) return;
    raceDecided_ = true;
    onEndGame.Raise();
    statsMaster->Stop();
    guiMaster->EndGame();
}

// Also reached through the player's lose channel while the finish settles a lost race; the race
// counts as settled only once that take-back is done, so coins that land afterwards stay.
void GameMaster::PlayerDead() {
    if (!ready_ || settledAtFinish_) return;
    guiMaster->PlayerLose();
}

void GameMaster::SlowTime() {
    if (ready_) timeMaster->SlowTime();
}

void GameMaster::PauseTime() {
    if (ready_) timeMaster->PauseTime();
}

void GameMaster::RestoreTime() {
    if (ready_) timeMaster->RestoreTime();
}

void GameMaster::PrepareCurrentLevel() {
    if (!ready_) return;
    ClearGame();
    CreateLevel();
    guiMaster->OpenLevelStartWindowDelayed(levelMaster->GetCurrentLevel(), kStartWindowDelay);
}

void GameMaster::NextLevel() {
    if (!ready_) return;
    guiMaster->SetLevelNum(levelMaster->GetCurrentLevelNumber());
    PrepareCurrentLevel();
}

void GameMaster::BotLevelComplete() {
    if (!ready_) return;
    if (humanPlayer->IsPlayerFinished())
        botPlayer->PlayerLose();
    else
        botPlayer->PlayerWin();
}

// A finish reported again (a killed finish section re-raises it) or after a death settles
// nothing: the race is decided once.
void GameMaster::HumanLevelComplete() {
    if (!ready_ || raceDecided_) return;
    raceDecided_ = true;
    humanPlayer->StopPlayer();
    if (botPlayer->IsPlayerFinished()) {
        // Lost at the finish: the player's own lose channel reports and takes the coins back.
        humanPlayer->PlayerLose();
        guiMaster->PlayerLose();
        guiMaster->EndGame();
        settledAtFinish_ = true;
        return;
    }
    settledAtFinish_ = true;
    humanPlayer->PlayerWin();
    guiMaster->OpenLevelCompleteWindow(levelMaster->GetCurrentLevelNumber());
    levelMaster->CurrentLevelCompleted();
}

}  // namespace sizeway
