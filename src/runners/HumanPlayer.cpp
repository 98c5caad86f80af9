/*
 * Each override lets BasePlayer act first and only then raises its own channel, so listeners run
 * after the base has handled the change.
 */
#include "runners/HumanPlayer.h"

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "runners/HapticMaster.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(HumanPlayer)

void HumanPlayer::Describe(TypeBuilder<HumanPlayer>& type) {
    type.Field("onPlayerWin", &HumanPlayer::onPlayerWin);
    type.Field("onPlayerLose", &HumanPlayer::onPlayerLose);
    type.Field("onUpdateScale", &HumanPlayer::onUpdateScale);
}

void HumanPlayer::Init() {
    BasePlayer::Init();
    // Without a road nothing is subscribed here, yet ChangeScale still raises the channel.
    if (roadMaster) roadMaster->FollowRunnerScale(*this, onUpdateScale);
}

void HumanPlayer::ChangeScale(float newScale) {
    BasePlayer::ChangeScale(newScale);
    onUpdateScale.Raise(newScale);
}

void HumanPlayer::PlayerWin() {
    BasePlayer::PlayerWin();
    // The pulse gap is measured in real seconds, so the time scale cannot stretch it.
    HapticMaster::Haptic(HapticEvent::Win, GetScene().GetTime().RealtimeSinceStartup());
    onPlayerWin.Raise();
}

void HumanPlayer::PlayerLose() {
    BasePlayer::PlayerLose();
    onPlayerLose.Raise();
}

}  // namespace sizeway
