#pragma once

// The endless road: single road parts drawn at random from a bag of templates (plain road three
// times as often as each obstacle), laid end to end, each optionally carrying a random coin or
// key. Every part that is killed is replaced by a new one at the far end, so the road keeps
// _startBoardParts parts. Parts may come from the object pool and go back to it.
//
// Positions: a part's local z becomes the previous farthest part's z plus its own length, so
// with fresh parts of lengths L1, L2, ... the parts sit at -16 + L1, -16 + L1 + L2, ...
// The endless road answers none of the position questions of the level road.

#include <vector>

#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/BaseRoadMaster.h"
#include "track/RoadPart.h"

namespace sizeway {

class RoadMaster : public BaseRoadMaster {
  public:
    SIZEWAY_DECLARE_COMPONENT(RoadMaster, BaseRoadMaster)

    /// Copies of a plain-road template in each filling of the draw bag.
    static constexpr int kEmptyCopies = 6;
    /// Copies of any other template in each filling.
    static constexpr int kObstacleCopies = 2;

    /// The road-part templates to draw from (each root carries a RoadPart).
    std::vector<Handle<GameObject>> roadPartTemplates;
    /// The item templates to draw from (each root carries a CollectableItem).
    std::vector<Handle<GameObject>> collectableItemTemplates;
    /// Drop a random item on each new road part.
    bool genRandomCollectables = false;
    /// Take road parts from the object pool and dismiss them back.
    bool usePoolForRoadParts = false;
    /// Number of road parts laid by Create.
    int _startBoardParts = 16;
    /// Start used for the first road part.
    float _defaultStartPos = -16;
    /// The road parts now on the road, in the order they were laid.
    std::vector<Handle<RoadPart>> _roadParts;
    /// The draw bag of templates.
    std::vector<Handle<GameObject>> _roadPartsHeap;

    /// Lays _startBoardParts road parts, then the base Create.
    void Create() override;
    /// Kills every road part, empties the bag, then the base Clear.
    void Clear() override;
    /// Lays one new road part at the far end.
    void SummonNewRoadPart();
    /// Places `roadPart` at the far end and listens to its kill channel.
    void RegisterRoadPart(RoadPart* roadPart);
    /// _defaultStartPos without parts, else the greatest local z among the parts.
    float GetFarestPartPos() const;
    /// The next template from the draw bag, refilled and shuffled when empty.
    GameObject* GetRandomRoadTemplate();
    /// With even odds, puts a random item on `roadPart`.
    void PlaceRandomCollectable(RoadPart* roadPart);
    /// Removes `part` from the road: its items destroyed, the part dismissed or destroyed.
    void Kill(RoadPart* part);
    /// Kill, then lay a new part.
    void KillAndSummon(RoadPart* part);
    /// Appends `item` to `list` n times.
    static void AddItemsToList(std::vector<Handle<GameObject>>& list,
                               const Handle<GameObject>& item, int n);
    /// Fisher-Yates shuffle from the end, on the global random source.
    static void ShuffleList(std::vector<Handle<GameObject>>& list);

    static void Describe(TypeBuilder<RoadMaster>& type);

  private:
    void RefillBag();
    GameObject* MakeRoadPartObject(GameObject& templ);
};

}  // namespace sizeway
