#include "app/report/RaceWatch.h"

#include "app/players/GameView.h"
#include "app/report/RaceTask.h"
#include "core/object/Scene.h"
#include "flow/GameMaster.h"
#include "runners/CharacterMaster.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/RoadPart.h"
#include "track/RoadPartKind.h"

namespace sizeway {

namespace {

std::string KindName(RoadPartType type) {
    const std::string* name =
        DescribeEnum(static_cast<RoadPartType*>(nullptr)).NameOf(static_cast<int>(type));
    return name ? *name : std::to_string(static_cast<int>(type));
}

// The twin parts laid on a road, and how many of them stand for a part of the other road.
void CountTwins(const BasePlayer* runner, int& twins, int& linked) {
    // A missing runner or a road master of another class leaves the counts as they are.
    auto* road = runner ? dynamic_cast<ComplexRoadMaster*>(runner->roadMaster.Get()) : nullptr;
    if (!road) return;
    for (const Handle<ComplexRoadPart>& section : road->_complexRoadParts) {
        if (!section) continue;
        for (const Handle<RoadPart>& part : section->roadParts) {
            if (!part || !part->isTwinRoad) continue;
            ++twins;
            if (part->_linkToMainRoad) ++linked;
        }
    }
}

}  // namespace

RaceWatch::RaceWatch(Scene& scene) : scene_(scene) {
    if (const GameMaster* game = FindFirstInScene<GameMaster>(scene.Roots())) {
        human_.player = game->humanPlayer.Get();
        bot_.player = game->botPlayer.Get();
    }
    for (Runner* runner : {&human_, &bot_}) {
        if (!runner->player) continue;
        // A fall raises onPlayerDead at once and again at the death; the fall is what counts.
        runner->dead = runner->player->onPlayerDead.AddListener([runner] {
            // The first event fixes kind and place; from then on Touched ignores the runner too,
            // so contacts after the fall cannot change the record.
            if (runner->fell) return;
            runner->fell = true;
            runner->fellKind = runner->lastKind;
            runner->fellAt = runner->lastAt;
            // Without an obstacle touched, the fall is put where the runner is.
            const CharacterMaster* body = runner->player->characterMaster.Get();
            // A negative place means no obstacle was recorded. A runner at z 14 that started at z
            // 2 is then put at 12.
            if (runner->fellAt < 0 && body) {
                runner->fellAt = body->GetCurrentZ() - body->charMoverStartPos.z;
            }
        });
    }
}

RaceWatch::~RaceWatch() {
    for (Runner* runner : {&human_, &bot_}) {
        if (runner->player) runner->player->onPlayerDead.RemoveListener(runner->dead);
        if (runner->volume) runner->volume->onRoadPartTriggerEnter.RemoveListener(runner->touched);
    }
}

void RaceWatch::Look() {
    if (Missing(human_) || Missing(bot_)) {
        // One search of the whole scene serves both runners.
        std::vector<CharTriggerController*> volumes;
        for (Transform* root : scene_.Roots()) {
            root->GetGameObject().GetComponentsInChildren<CharTriggerController>(volumes, true);
        }
        Watch(human_, volumes);
        Watch(bot_, volumes);
    }
    if (!roadsCounted_ && human_.player && bot_.player && human_.player->characterMaster &&
        human_.player->characterMaster->_isCreated) {
        // Both roads are laid with the bodies, before the race starts.
        int unused = 0;
        CountTwins(human_.player.Get(), twinsPlayer_, unused);
        CountTwins(bot_.player.Get(), twinsBot_, twinsLinked_);
        roadsCounted_ = true;
    }
}

bool RaceWatch::Missing(const Runner& runner) {
    return !runner.volume && runner.player && runner.player->characterMaster;
}

void RaceWatch::Watch(Runner& runner, const std::vector<CharTriggerController*>& volumes) {
    if (!Missing(runner)) return;
    const CharacterMaster* body = runner.player->characterMaster.Get();
    for (CharTriggerController* volume : volumes) {
        if (volume->characterMaster != body) continue;
        runner.volume = volume;
        Runner* self = &runner;
        runner.touched = volume->onRoadPartTriggerEnter.AddListener(
            [self](RoadPart* part) { Touched(*self, part); });
        return;
    }
}

void RaceWatch::Touched(Runner& runner, RoadPart* part) {
    if (!part || runner.fell) return;
    const RoadPartType type = part->roadPartType;
    // Kinds that cannot cause a fall must not overwrite the last obstacle that could.
    if (!KindOf(type).CanFell()) return;
    runner.lastKind = KindName(type);
    const CharacterMaster* body = runner.player ? runner.player->characterMaster.Get() : nullptr;
    runner.lastAt = body ? body->GetCurrentZ() - body->charMoverStartPos.z : 0;
}

void RaceWatch::Fill(const Runner& runner, RunnerResult& result) {
    if (!runner.fell) return;
    // With no obstacle recorded the kind becomes "road", and a negative place is raised to 0.
    result.deathKind = runner.fellKind.empty() ? "road" : runner.fellKind;
    result.deathAt = runner.fellAt < 0 ? 0 : runner.fellAt;
}

void RaceWatch::Fill(RaceResult& result) const {
    // The outcomes must already be set in the result, because only a runner marked "died" gets its
    // fall written.
    if (result.player.outcome == "died") Fill(human_, result.player);
    if (result.bot.outcome == "died") Fill(bot_, result.bot);
    result.twinsPlayer = twinsPlayer_;
    result.twinsBot = twinsBot_;
    result.twinsLinked = twinsLinked_;
}

}  // namespace sizeway
