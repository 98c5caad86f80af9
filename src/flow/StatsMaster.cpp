/*
 * Samples the two runners once a frame and raises the results as events. Init decides which
 * runners count, so if Run comes first, the loop turns without raising anything. Each pass of the
 * routine calls Report and then waits for the next frame, until Stop or Clear ends it.
 */
#include "flow/StatsMaster.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(StatsMaster)

void StatsMaster::Describe(TypeBuilder<StatsMaster>& type) {
    type.Field("onUpdatePlayerProgress", &StatsMaster::onUpdatePlayerProgress);
    type.Field("onUpdateBotProgress", &StatsMaster::onUpdateBotProgress);
    type.Field("onUpdateDistanceBetweenPlayerAndBot",
               &StatsMaster::onUpdateDistanceBetweenPlayerAndBot);
    type.Field("playerCharMaster", &StatsMaster::playerCharMaster);
    type.Field("playerRoadMaster", &StatsMaster::playerRoadMaster);
    type.Field("botCharMaster", &StatsMaster::botCharMaster);
    type.Field("botRoadMaster", &StatsMaster::botRoadMaster);
    type.Operation("Run", &StatsMaster::Run);
    type.Operation("Stop", &StatsMaster::Stop);
    type.Operation("Clear", &StatsMaster::Clear);
}

void StatsMaster::Init(int initCoins) {
    (void)initCoins;
    // A pair of references completed after this call stays unmeasured until Init runs again.
    _updateCharProgressStats = playerCharMaster && playerRoadMaster;
    _updateBotProgressState = botCharMaster && botRoadMaster;
}

void StatsMaster::Run() {
    StartRoutine(UpdateProgress());
}

void StatsMaster::Stop() {
    StopAllRoutines();
}

void StatsMaster::Clear() {
    StopAllRoutines();
}

Routine StatsMaster::UpdateProgress() {
    for (;;) {
        Report();
        co_await NextFrame();
    }
}

void StatsMaster::Report() {
    // A runner whose body or road is missing is not measured; the gap needs both bodies.
    const bool player = _updateCharProgressStats && playerCharMaster && playerRoadMaster;
    const bool bot = _updateBotProgressState && botCharMaster && botRoadMaster;
    // Both positions are read before any event is raised, so a listener that moves a runner cannot
    // skew this frame's gap. The 0 for an unmeasured runner is never sent.
    const float p = player ? playerCharMaster->GetCurrentZ() : 0;
    const float b = bot ? botCharMaster->GetCurrentZ() : 0;
    if (player) onUpdatePlayerProgress.Raise(playerRoadMaster->GetPosOnRoad(p));
    if (bot) onUpdateBotProgress.Raise(botRoadMaster->GetPosOnRoad(b));
    // With the bot at 12 and the player at 15 this sends -3.
    if (player && bot) onUpdateDistanceBetweenPlayerAndBot.Raise(b - p);
}

}  // namespace sizeway
