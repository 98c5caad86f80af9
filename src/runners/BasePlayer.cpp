/*
 * Runs one runner's race by passing commands to a character master and a road master and turning
 * their events into its own. Init connects those events, so it has to run before a race can report
 * its end. CreateLevel builds, StartLevel runs, and completion, a fall or a death stops both
 * masters before listeners hear of it. The current and previous scale are remembered here, so a
 * repeated request goes no further.
 */
#include "runners/BasePlayer.h"

#include "core/base/Log.h"
#include "core/reflect/Reflection.h"
#include "runners/DragPosChangedEvent.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(BasePlayer)

void BasePlayer::Describe(TypeBuilder<BasePlayer>& type) {
    type.Field("characterMaster", &BasePlayer::characterMaster);
    type.Field("roadMaster", &BasePlayer::roadMaster);
    type.Field("onPlayerDead", &BasePlayer::onPlayerDead);
    type.Field("onCollectableItemCollected", &BasePlayer::onCollectableItemCollected);
    type.Field("onLevelComplete", &BasePlayer::onLevelComplete);
    type.Operation("Init", &BasePlayer::Init);
    type.Operation("CreateLevel", &BasePlayer::CreateLevel);
    type.Operation("StartLevel", &BasePlayer::StartLevel);
    type.Operation("ChangeScaleCorrected", &BasePlayer::ChangeScaleCorrected);
    type.Operation("ChangeScale", &BasePlayer::ChangeScale);
    type.Operation("ClearLevel", &BasePlayer::ClearLevel);
    type.Operation("RestartLevel", &BasePlayer::RestartLevel);
    type.Operation("LevelComplete", &BasePlayer::LevelComplete);
    type.Operation("PlayerWin", &BasePlayer::PlayerWin);
    type.Operation("PlayerLose", &BasePlayer::PlayerLose);
    type.Operation("PlayerFell", &BasePlayer::PlayerFell);
    type.Operation("PlayerDead", &BasePlayer::PlayerDead);
    type.Operation("StopPlayer", &BasePlayer::StopPlayer);
}

void BasePlayer::Init() {
    // With either master unset, neither is initialised and no listener is added. If both are
    // unset, the log names only characterMaster.
    if (!characterMaster || !roadMaster) {
        Log::Write("BasePlayer on " + GetGameObject().Name() + ": the scene sets no " +
                   (!characterMaster ? "characterMaster" : "roadMaster"));
        return;
    }
    roadMaster->Init();
    characterMaster->Init();
    characterMaster->onCharDead.AddListener(this, &BasePlayer::PlayerDead);
    characterMaster->onCharFell.AddListener(this, &BasePlayer::PlayerFell);
    characterMaster->onCollectableItemCollected.AddListener(this,
                                                            &BasePlayer::CollectableItemCollected);
    roadMaster->onLevelComplete.AddListener(this, &BasePlayer::LevelComplete);
    // Position updates go straight from the character to the road, without passing through this
    // object.
    characterMaster->onUpdatePos.AddListener(roadMaster.Get(), &BaseRoadMaster::UpdateCharPos);
}

void BasePlayer::CreateLevel() {
    if (roadMaster) roadMaster->Create();
    if (characterMaster) characterMaster->Create();
    // After ClearLevel the scale is already neutral, so this returns early; it takes effect when a
    // level is created while another scale is still remembered.
    ChangeScale(kNeutralScale);
}

void BasePlayer::StartLevel() {
    if (characterMaster) characterMaster->Run();
    if (roadMaster) roadMaster->Run();
}

void BasePlayer::ChangeScaleCorrected(float dragValue) {
    // The comparison in ChangeScale is made on the mapped scale, so two drags that map to the same
    // scale count as no change.
    ChangeScale(ScaleOfDrag(dragValue));
}

void BasePlayer::ChangeScale(float newScale) {
    // Exact comparison: at 1.5, another 1.5 is dropped and _prevScale stays, while 2 leaves
    // _prevScale at 1.5 and _currentScale at 2.
    if (newScale == _currentScale) return;
    _prevScale = _currentScale;
    _currentScale = newScale;
    if (characterMaster) characterMaster->ChangeScale(newScale);
}

void BasePlayer::ClearLevel() {
    if (characterMaster) characterMaster->Clear();
    if (roadMaster) roadMaster->Clear();
    StopPlayer();
    // The next body, made by CreateLevel or by the Run of a restart, starts at the neutral
    // scale. Remembering the old race's scale would make a change back to that value look like
    // no change and never reach the new body, and a glide would start from the old value.
    if (_currentScale != kNeutralScale) {
        _prevScale = _currentScale;
        _currentScale = kNeutralScale;
    }
}

void BasePlayer::RestartLevel() {
    ClearLevel();
    StartLevel();
}

void BasePlayer::LevelComplete() {
    if (roadMaster) roadMaster->Stop();
    if (characterMaster) characterMaster->Stop();
    StopPlayer();
    // Raised after the stops, so listeners find both masters already told to stop.
    onLevelComplete.Raise();
    Log::Write("Base player level complete");
}

bool BasePlayer::IsPlayerFinished() {
    return characterMaster && characterMaster->isFinished;
}

void BasePlayer::PlayerWin() {
    // Stopping comes before the animation is set, so the character's Stop cannot act on the win
    // animation afterwards.
    StopPlayer();
    if (characterMaster) characterMaster->SetAnim(characterMaster->winFlagName);
    if (roadMaster) roadMaster->StartWinAnim();
}

void BasePlayer::PlayerLose() {
    StopPlayer();
    if (characterMaster) characterMaster->SetAnim(characterMaster->loseFlagName);
}

void BasePlayer::CollectableItemCollected(CollectableItem* collectableItem) {
    if (!collectableItem) return;
    // Collect runs before the event, so listeners receive an item that has already been collected;
    // a null item raises nothing.
    collectableItem->Collect();
    onCollectableItemCollected.Raise(collectableItem);
}

void BasePlayer::PlayerFell() {
    StopPlayer();
    // A fall raises the same event as a death, so listeners cannot tell them apart.
    onPlayerDead.Raise();
}

void BasePlayer::PlayerDead() {
    StopPlayer();
    onPlayerDead.Raise();
}

void BasePlayer::StopPlayer() {
    StopAllRoutines();
    if (roadMaster) roadMaster->Stop();
    if (characterMaster) characterMaster->Stop();
}

}  // namespace sizeway
