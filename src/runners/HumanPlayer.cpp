#include "runners/HumanPlayer.h"

namespace sizeway {

void HumanPlayer::Init() {
    BasePlayer::Init();
    if (roadMaster) roadMaster->FollowRunnerScale(*this, onUpdateScale);
}

void HumanPlayer::ChangeScale(float newScale) {
    BasePlayer::ChangeScale(newScale);
    onUpdateScale.Raise(newScale);
}

void HumanPlayer::PlayerWin() {
    BasePlayer::PlayerWin();
    onPlayerWin.Raise();
}

void HumanPlayer::PlayerLose() {
    BasePlayer::PlayerLose();
    onPlayerLose.Raise();
}

}  // namespace sizeway
