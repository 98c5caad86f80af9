#include "ui/GuiMaster.h"

#include <algorithm>
#include <cmath>

#include "core/anim/Animator.h"
#include "core/base/Saturating.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "track/CollectableItem.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(GuiMaster)

namespace {

// A score is shown as its floor; values beyond what a counter can show are clamped.
std::string ScoreText(float scores) {
    if (!std::isfinite(scores)) return "0";
    const double floored = std::floor(static_cast<double>(scores));
    const double limit = 1e15;
    return std::to_string(static_cast<long long>(std::clamp(floored, -limit, limit)));
}

void SetText(const Handle<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void GuiMaster::Describe(TypeBuilder<GuiMaster>& type) {
    type.Field("playerData", &GuiMaster::playerData);
    type.Field("playerProgressBar", &GuiMaster::playerProgressBar);
    type.Field("botProgressBar", &GuiMaster::botProgressBar);
    type.Field("inputMaster", &GuiMaster::inputMaster);
    type.Field("levelText", &GuiMaster::levelText);
    type.Field("scoresText", &GuiMaster::scoresText);
    type.Field("coinsText", &GuiMaster::coinsText);
    type.Field("keysText", &GuiMaster::keysText);
    type.Field("isPlayerFirst", &GuiMaster::isPlayerFirst);
    type.Field("coinsTarget", &GuiMaster::coinsTarget);
    type.Field("imagePulseAnimName", &GuiMaster::imagePulseAnimName);
    type.Field("flyCoinTemplate", &GuiMaster::flyCoinTemplate);
    type.Field("onStartGame", &GuiMaster::onStartGame);
    type.Field("onEndGame", &GuiMaster::onEndGame);
    type.Field("coinCountDownTime", &GuiMaster::coinCountDownTime);
    type.Field("_windowsManager", &GuiMaster::_windowsManager);
    type.Field("levelGUI", &GuiMaster::levelGUI);
    type.Operation("OpenRestartWindow", &GuiMaster::OpenRestartWindow);
    type.Operation("OpenHatsWindow", &GuiMaster::OpenHatsWindow);
    type.Operation("OpenWindow", &GuiMaster::OpenWindow);
    type.Operation("UpdatePlayerProgress", &GuiMaster::UpdatePlayerProgress);
    type.Operation("UpdateBotProgress", &GuiMaster::UpdateBotProgress);
    type.Operation("UpdateScores", &GuiMaster::UpdateScores);
    type.Operation("UpdateKeys", &GuiMaster::UpdateKeys);
    type.Operation("UpdateCoins", &GuiMaster::UpdateCoins);
    type.Operation("ReceiveAllNow", &GuiMaster::ReceiveAllNow);
    type.Operation("ChangeLevelGUIActive", &GuiMaster::ChangeLevelGUIActive);
}

void GuiMaster::Init() {
    if (playerData && playerData->GetCoins() != 0) _coins = playerData->GetCoins();
    UpdateScoresVisual();
    UpdateCoinsVisual();
    UpdateKeysVisual();
    ChangeLevelGUIActive(false);
    UpdatePlayerProgress(1);
    UpdateBotProgress(1);
}

void GuiMaster::SetLevelNum(int levelNum) {
    SetText(levelText, std::to_string(levelNum));
}

// --- Windows ---

void GuiMaster::OpenWithValues(const char* windowName, std::vector<FieldConnector> values) {
    if (_windowsManager) _windowsManager->OpenWindow(windowName, std::move(values));
}

std::vector<FieldConnector> GuiMaster::CountFields() const {
    return {{"ScoresField", ScoreText(_scores)},
            {"KeysField", std::to_string(_keys)},
            {"CoinsField", std::to_string(_levelCoins)}};
}

void GuiMaster::OpenLevelStartWindow(const Level& level) {
    OpenWithValues(kStartLevelWindow, {{"StartLevelField", level.name}});
}

void GuiMaster::OpenLevelStartWindowDelayed(const Level& level, float delay) {
    if (_openPending) StopRoutine(_openCoroutine);
    _openPending = true;
    _openCoroutine = StartRoutine(OpenCoroutine(level, delay));
}

Routine GuiMaster::OpenCoroutine(Level level, float delay) {
    co_await WaitForSeconds(delay);
    _openPending = false;
    OpenLevelStartWindow(level);
}

// The coins in flight land before the counts are read, so the window shows every coin of the
// level.
void GuiMaster::OpenLevelCompleteWindow(int levelNumber) {
    ChangeLevelGUIActive(false);
    ReceiveAllNow();
    std::vector<FieldConnector> values = CountFields();
    values.emplace_back("LevelField", "Level " + std::to_string(levelNumber));
    OpenWithValues(kCompleteLevelWindow, std::move(values));
}

void GuiMaster::OpenRestartWindow() {
    OpenWithValues(kRestartLevelWindow, CountFields());
}

void GuiMaster::OpenHatsWindow() {
    OpenWindow(kSelectHatWindow);
}

void GuiMaster::OpenWindow(std::string windowName) {
    if (_windowsManager) _windowsManager->OpenWindow(windowName);
}

// --- Race ---

void GuiMaster::PrepareLevel() {
    if (!inputMaster) return;
    inputMaster->GetGameObject().SetActive(true);
    ChangeScaleMasterActive(true);
}

void GuiMaster::ChangeScaleMasterActive(bool newActive) {
    if (inputMaster) inputMaster->ChangeIsActive(newActive);
}

void GuiMaster::StartGame() {
    _levelLost = false;
    onStartGame.Raise();
    ChangeLevelGUIActive(true);
}

void GuiMaster::EndGame() {
    ReceiveAllNow();
    onEndGame.Raise();
    ChangeLevelGUIActive(false);
}

// The total keeps the level's coins: a level left without a loss keeps them. The score text
// is refreshed only when the score is next shown.
void GuiMaster::Clear() {
    _scores = 0;
    _levelCoins = 0;
    _levelLost = false;
    UpdatePlayerProgress(1);
    UpdateBotProgress(1);
    ChangeLevelGUIActive(false);
}

void GuiMaster::ChangeLevelGUIActive(bool newActive) {
    for (const Handle<GameObject>& object : levelGUI) {
        if (object) object->SetActive(newActive);
    }
}

// --- Coins and keys ---

void GuiMaster::CollectableItemCollected(CollectableItem* collectableItem) {
    if (!collectableItem) return;
    if (collectableItem->collectableItemType == CollectableItemType::Key) {
        UpdateKeys(1);
        return;
    }
    if (collectableItem->collectableItemType != CollectableItemType::Coin) return;
    StartCoinFlight(collectableItem->GetTransform().Position());
    collectableItem->Collect();
}

// The landing listener goes on before the flight starts: a flight of no duration lands inside
// StartFly, and its coin must still count. A reused effect keeps the listener it got when it was
// made. Without an effect template the coin counts at once.
void GuiMaster::StartCoinFlight(Vector3 worldPosition) {
    if (!flyCoinTemplate) {
        ReceiveCoin(nullptr);
        return;
    }
    const FlyToUIPointPool::Taken taken = _flyCoinPool.Take(*flyCoinTemplate);
    FlyToUIPoint* effect = taken.effect;
    if (!effect) return;
    flyToUIPoints.emplace_back(effect);
    if (taken.made) effect->onEndFlying.AddListener(this, &GuiMaster::ReceiveCoin);
    effect->StartFly(worldPosition);
}

// A coin of a lost level that lands late (its flight outlived the loss) is dropped: the level
// keeps none of its coins.
void GuiMaster::ReceiveCoin(FlyToUIPoint* flyToUIPoint) {
    std::erase_if(flyToUIPoints, [flyToUIPoint](const Handle<FlyToUIPoint>& effect) {
        return !effect || effect.Get() == flyToUIPoint;
    });
    if (_levelLost) return;
    Animator* pulse = coinsTarget ? coinsTarget->GetComponent<Animator>() : nullptr;
    if (pulse && !imagePulseAnimName.empty()) pulse->Play(imagePulseAnimName);
    // A saved total at the top of int stays there instead of wrapping negative.
    _coins = SaturatingAdd(_coins, 1);
    _levelCoins = SaturatingAdd(_levelCoins, 1);
    UpdateCoinsVisual();
    if (playerData) playerData->SetCoins(_coins);
}

// Each landing removes its effect from flyToUIPoints, so the walk goes over a copy.
void GuiMaster::ReceiveAllNow() {
    const std::vector<Handle<FlyToUIPoint>> flying = flyToUIPoints;
    for (const Handle<FlyToUIPoint>& effect : flying) {
        if (effect) effect->ReceiveNow();
    }
}

// The player record follows at once, so a save made before the next coin lands does not keep
// the coins the player lost.
// The counter counts the coins away where the player can see them go, rather than jumping.
void GuiMaster::PlayerLose() {
    _levelLost = true;
    const int shown = _coins;
    _coins -= _levelCoins;
    _levelCoins = 0;
    if (playerData) playerData->SetCoins(_coins);
    UpdateCoinsVisual();
    if (shown == _coins || coinCountDownTime <= 0) return;
    _countingCoinsDown = true;
    _coinCountDown = StartRoutine(CountCoinsDown(shown));
}

// Counts real time: the race's time scale may still be gliding when the loss comes.
Routine GuiMaster::CountCoinsDown(int from) {
    const Time& time = GetScene().GetTime();
    float elapsed = 0;
    while (elapsed < coinCountDownTime) {
        const float share = 1 - elapsed / coinCountDownTime;
        const int shown = _coins + static_cast<int>(std::lround(share * (from - _coins)));
        SetText(coinsText, std::to_string(shown));
        co_await NextFrame();
        elapsed += time.UnscaledDeltaTime();
    }
    _countingCoinsDown = false;
    UpdateCoinsVisual();
}

void GuiMaster::UpdateCoins(int coins) {
    _coins = SaturatingAdd(_coins, coins);
    _levelCoins = SaturatingAdd(_levelCoins, coins);
    UpdateCoinsVisual();
}

void GuiMaster::UpdateCoinsVisual() {
    if (_countingCoinsDown) {
        StopRoutine(_coinCountDown);
        _countingCoinsDown = false;
    }
    SetText(coinsText, std::to_string(_coins));
}

void GuiMaster::UpdateKeys(int keys) {
    _keys += keys;
    UpdateKeysVisual();
}

void GuiMaster::UpdateKeysVisual() {
    SetText(keysText, std::to_string(_keys));
}

void GuiMaster::UpdateScores(float scores) {
    _scores += scores;
    UpdateScoresVisual();
}

void GuiMaster::UpdateScoresVisual() {
    SetText(scoresText, ScoreText(_scores));
}

// --- Progress bars ---

void GuiMaster::UpdatePlayerProgress(float newProgress) {
    if (!(newProgress > 0) || !playerProgressBar) return;
    playerProgressBar->SetValue(1 - newProgress);
    CheckBotAndPlayerPos();
}

void GuiMaster::UpdateBotProgress(float newProgress) {
    if (!(newProgress > 0) || !botProgressBar) return;
    botProgressBar->SetValue(1 - newProgress);
    CheckBotAndPlayerPos();
}

// The later child is drawn over the earlier one; the bot's bar moves first, then the player's.
void GuiMaster::CheckBotAndPlayerPos() {
    if (!playerProgressBar || !botProgressBar) return;
    const float player = playerProgressBar->Value();
    const float bot = botProgressBar->Value();
    Transform& playerBar = playerProgressBar->GetTransform();
    Transform& botBar = botProgressBar->GetTransform();
    if (!isPlayerFirst && player > bot) {
        isPlayerFirst = true;
        botBar.SetSiblingIndex(bottomProgressBarSiblingIndex);
        playerBar.SetSiblingIndex(topProgressBarSiblingIndex);
    } else if (isPlayerFirst && player < bot) {
        isPlayerFirst = false;
        botBar.SetSiblingIndex(topProgressBarSiblingIndex);
        playerBar.SetSiblingIndex(bottomProgressBarSiblingIndex);
    }
}

}  // namespace sizeway
