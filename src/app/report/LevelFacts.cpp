/*
 * Walks from the first LevelMaster in the scene through each level's section objects to their road
 * parts and items, adding up one LevelFacts a level. It only reads the templates. Empty handles
 * are skipped at each step, so a level with nothing usable still gets an entry and the numbers
 * stay in line with the list.
 */
#include "app/report/LevelFacts.h"

#include "app/players/GameView.h"
#include "core/object/Scene.h"
#include "track/CollectableItem.h"
#include "track/ComplexRoadPart.h"
#include "track/LevelMaster.h"
#include "track/RoadPart.h"
#include "track/RoadPartKind.h"

namespace sizeway {

namespace {

// Kinds whose resolution compares the scale with the interval.
bool TestsScale(RoadPartType type) {
    return KindOf(type).ScaleDecides();
}

}  // namespace

std::vector<LevelFacts> ReadLevelFacts(Scene& scene) {
    std::vector<LevelFacts> facts;
    const auto* levels = FindFirstInScene<LevelMaster>(scene.Roots());
    if (!levels) return facts;
    const EnumInfo& kinds = DescribeEnum(static_cast<RoadPartType*>(nullptr));
    for (std::size_t i = 0; i < levels->levels.size(); ++i) {
        const Level& level = levels->levels[i];
        LevelFacts fact;
        fact.number = static_cast<int>(i) + 1;
        fact.name = level.name;
        for (const Handle<GameObject>& object : level.complexRoadParts) {
            const ComplexRoadPart* section =
                object ? object->GetComponent<ComplexRoadPart>() : nullptr;
            if (!section) continue;
            double sectionLength = 0;
            for (const Handle<RoadPart>& part : section->roadParts) {
                if (!part) continue;
                sectionLength += part->roadLength;
                const std::string* kind = kinds.NameOf(static_cast<int>(part->roadPartType));
                // A value without a name is counted under its number, so the part is not lost from
                // the totals.
                const std::string kindName =
                    kind ? *kind : std::to_string(static_cast<int>(part->roadPartType));
                ++fact.parts[kindName];
                const float lo = part->minScaleFactor, hi = part->maxScaleFactor;
                // An interval fails when it is empty or misses [0, 1] altogether: 1.2 to 1.5 is
                // listed, while 0.9 to 1.3 is not, as scales from 0.9 to 1 still meet it. Kinds
                // that do not test the scale are left out, whatever their interval.
                if (TestsScale(part->roadPartType) && (lo > hi || lo > 1 || hi < 0)) {
                    fact.impossible.push_back(object->Name() + "/" + part->GetGameObject().Name() +
                                              " (" + kindName + ")");
                }
            }
            // The section's own length wins when it is positive. Otherwise its parts are summed,
            // so a total of 0 with parts of 10 and 15 adds 25.
            fact.length += section->totalLength > 0 ? section->totalLength : sectionLength;
            for (const Handle<CollectableItem>& item : section->collectableItems) {
                if (item && item->collectableItemType == CollectableItemType::Coin) ++fact.coins;
            }
        }
        facts.push_back(std::move(fact));
    }
    return facts;
}

}  // namespace sizeway
