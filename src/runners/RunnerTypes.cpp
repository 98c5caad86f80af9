/*
 * Hands the type descriptors of the runner components to the registry the caller passes in, so one
 * call adds the whole set.
 */
#include "runners/RunnerTypes.h"

#include "core/object/TypeInfo.h"
#include "runners/BasePlayer.h"
#include "runners/BodyPose.h"
#include "runners/BotPlayer.h"
#include "runners/CameraMaster.h"
#include "runners/CameraShake.h"
#include "runners/CharTriggerController.h"
#include "runners/CharacterMaster.h"
#include "runners/HumanPlayer.h"
#include "runners/InputMaster.h"
#include "runners/ObjMover.h"
#include "runners/TriggerVolumeShape.h"

namespace sizeway {

// The list is kept by hand: a further component needs both its include and its own Add line here.
void RegisterRunnerTypes(TypeRegistry& types) {
    // BasePlayer goes in ahead of HumanPlayer, so the base is already present when the derived
    // type is added.
    types.Add(BasePlayer::StaticType());
    types.Add(HumanPlayer::StaticType());
    types.Add(BotPlayer::StaticType());
    types.Add(CharacterMaster::StaticType());
    types.Add(CharTriggerController::StaticType());
    types.Add(ObjMover::StaticType());
    types.Add(InputMaster::StaticType());
    types.Add(CameraMaster::StaticType());
    types.Add(CameraShake::StaticType());
    types.Add(BodyPose::StaticType());
    types.Add(TriggerVolumeShape::StaticType());
}

}  // namespace sizeway
