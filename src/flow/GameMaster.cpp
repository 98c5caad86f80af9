#include "flow/GameMaster.h"

#include "core/Log.h"
#include "core/PhysicsWorld.h"
#include "core/Scene.h"
#include "flow/HapticMaster.h"

namespace sizeway {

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
    type.Field("gravityMultiplayer", &GameMaster::gravityMultiplayer);
    type.Operation("StartGame", &GameMaster::StartGame);
    type.Operation("ClearGame", &GameMaster::ClearGame);
    type.Operation("RestartGame", &GameMaster::RestartGame);
    type.Operation("SlowTime", &GameMaster::SlowTime);
    type.Operation("PauseTime", &GameMaster::PauseTime);
    type.Operation("RestoreTime", &GameMaster::RestoreTime);
    type.Operation("PrepareCurrentLevel", &GameMaster::PrepareCurrentLevel);
    type.Operation("NextLevel", &GameMaster::NextLevel);
}

void GameMaster::Awake() {
    Component::Awake();
    InitGame();
}

// The order is the game's start-up contract: saving is loaded before anything reads the
// player's record, and each wiring row is added right after the component it needs is
// initialised, so that channels shared by several rows call their listeners in row order.
void GameMaster::InitGame() {
    if (!CheckReferences()) return;
    ready_ = true;
    PhysicsWorld& physics = GetScene().Physics();
    // 1. A multiplier of 1 or less leaves the project's gravity as it is.
    if (gravityMultiplayer > 1) physics.SetGravity(physics.Gravity() * gravityMultiplayer);
    // 2.-3.
    physics.IgnoreLayerCollision(kIgnoredLayerA, kIgnoredLayerB);
    GetScene().GetTime().SetTargetFrameRate(kTargetFrameRate);
    // 4.
    saveLoadMaster->Init();
    saveLoadMaster->Load();
    // 5. Row 1.
    hatsMaster->Init();
    hatsMaster->onHatProgressChanged.AddListener(saveLoadMaster.Get(), &SaveLoadMaster::Save);
    // 6.
    levelMaster->Init(0);
    // 7. Row 2.
    humanPlayer->Init();
    WirePlayer();
    // 8.
    statsMaster->Init(0);
    // 9. Rows 3 and 4.
    guiMaster->Init();
    WireInterface();
    // 10. Rows 5 to 10.
    analyticsAndStats->Init(levelMaster->GetCurrentLevelNumber());
    WireReports();
    // 11. Row 11.
    botPlayer->Init();
    WireBot();
    // 12. Rows 12 to 14.
    WireDragAndGap();
    // 13.
    guiMaster->SetLevelNum(levelMaster->GetCurrentLevelNumber());
    guiMaster->OpenLevelStartWindow(levelMaster->GetCurrentLevel());
    // 14.
    HapticMaster::Init(settings->useHaptic);
    // 15.
    CreateLevel();
}

std::string GameMaster::MissingReferences() const {
    std::string missing;
    auto need = [&missing](bool present, const char* name) {
        if (present) return;
        missing += missing.empty() ? "" : ", ";
        missing += name;
    };
    need(analyticsAndStats != nullptr, "analyticsAndStats");
    need(saveLoadMaster != nullptr, "saveLoadMaster");
    need(levelMaster != nullptr, "levelMaster");
    need(guiMaster != nullptr, "guiMaster");
    need(tutorialMaster != nullptr, "tutorialMaster");
    need(statsMaster != nullptr, "statsMaster");
    need(inputMaster != nullptr, "inputMaster");
    need(cameraMaster != nullptr, "cameraMaster");
    need(hatsMaster != nullptr, "hatsMaster");
    need(timeMaster != nullptr, "timeMaster");
    need(settings != nullptr, "settings");
    need(humanPlayer != nullptr, "humanPlayer");
    need(botPlayer != nullptr, "botPlayer");
    return missing;
}

bool GameMaster::CheckReferences() const {
    const std::string missing = MissingReferences();
    if (missing.empty()) return true;
    Log::Write("GameMaster on " + GetGameObject().Name() + ": the scene sets no " + missing +
               "; the game does not start");
    return false;
}

void GameMaster::WirePlayer() {
    humanPlayer->onPlayerDead.AddListener(this, &GameMaster::EndGame);  // 2
}

void GameMaster::WireInterface() {
    humanPlayer->onCollectableItemCollected.AddListener(guiMaster.Get(),
                                                        &GuiMaster::CollectableItemCollected);  // 3
    humanPlayer->onLevelComplete.AddListener(this, &GameMaster::HumanLevelComplete);            // 4
}

// A death reaches EndGame (row 2), then the failure report, then the coin take-back, so the
// report still reads the level's coins.
void GameMaster::WireReports() {
    AnalyticsAndStats* analytics = analyticsAndStats.Get();
    onStartGame.AddListener(analytics, &AnalyticsAndStats::StartLevel);                   // 5
    humanPlayer->onPlayerLose.AddListener(analytics, &AnalyticsAndStats::LevelFailed);    // 6
    humanPlayer->onPlayerDead.AddListener(analytics, &AnalyticsAndStats::LevelFailed);    // 7
    humanPlayer->onPlayerWin.AddListener(analytics, &AnalyticsAndStats::LevelCompleted);  // 8
    humanPlayer->onPlayerLose.AddListener(this, &GameMaster::PlayerDead);                 // 9
    humanPlayer->onPlayerDead.AddListener(this, &GameMaster::PlayerDead);                 // 10
}

void GameMaster::WireBot() {
    botPlayer->onLevelComplete.AddListener(this, &GameMaster::BotLevelComplete);  // 11
}

void GameMaster::WireDragAndGap() {
    // Through the runner's overridable operation, so a derived player's override receives it.
    BasePlayer* player = humanPlayer.Get();
    inputMaster->onDragPosChanged.AddListener(player, &BasePlayer::ChangeScaleCorrected);  // 12
    inputMaster->onDragPosChanged.AddListener(cameraMaster.Get(),
                                              &CameraMaster::ChangeScale);  // 13
    statsMaster->onUpdateDistanceBetweenPlayerAndBot.AddListener(
        botPlayer.Get(), &BotPlayer::UpdateDistanceBetweenPlayerAndBot);  // 14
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
// work, and the first one decides the race as lost.
void GameMaster::EndGame() {
    if (!ready_) return;
    raceDecided_ = true;
    onEndGame.Raise();
    statsMaster->Stop();
    guiMaster->EndGame();
}

void GameMaster::PlayerDead() {
    if (!ready_) return;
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
        return;
    }
    humanPlayer->PlayerWin();
    guiMaster->OpenLevelCompleteWindow(levelMaster->GetCurrentLevelNumber());
    levelMaster->CurrentLevelCompleted();
}

}  // namespace sizeway
