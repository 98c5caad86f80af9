#pragma once

// The road of a level: lays every section of the current level end to end, tells for any
// position which road part is current and which comes next, offers scale hints ahead of the
// runner and announces the level's completion.
//
// Positions: a section's road position is its local z in the frame of roadPartParent; the
// runner's track position p is the road position defaultStartPos + p; a road part's span is
// relative to its section.
//
// Following the runner is cheap: the section and road part found last are tried first, so the
// usual update costs two span tests and allocates nothing. Sections laid here never overlap
// (each starts at the far end of the farthest one), so when the runner leaves its section the
// new one is found by halving the list; within a section the parts are scanned from the first.
// The hint search stops at the first section that starts beyond the range.
//
// A hint ends when the runner passes its part, and the next one is offered then. Passing is
// usually reported by the part's trigger, but a runner can go by a part without touching any
// trigger (it ducks under a hammer's head, the part's only trigger): a shown hint whose part lies
// wholly behind the runner therefore ends when the current road part changes, as if its part had
// been passed, so that one missed trigger cannot hold back every later hint of the level.
//
// Twin parts of the two tracks are paired through one queue shared by every instance: the
// player's track appends its sections' twin parts, the bot's track takes them from the front.
// The player's track must therefore be built first for each level.
//
// A track completes once per build: reaching the finish, killing the finish section, or both,
// raise onLevelComplete a single time until the next Clear. A killed finish section stays in the
// scene (the runner may still be on it) but is no longer listed; Clear removes it with the rest,
// so nothing of one level's track outlives it into the next.

#include <limits>
#include <vector>

#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/BaseRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/LevelMaster.h"
#include "track/RoadType.h"

namespace sizeway {

class ComplexRoadMaster : public BaseRoadMaster {
  public:
    SIZEWAY_DECLARE_COMPONENT(ComplexRoadMaster, BaseRoadMaster)

    /// The level sequence: gives the current level's section templates.
    Handle<LevelMaster> levelMaster;
    /// The current level's section templates, taken by Create.
    std::vector<Handle<GameObject>> _complexRoadPartTemplates;
    /// Templates not laid yet, front first.
    std::vector<Handle<GameObject>> _currentComplexRoadPartTemplates;
    /// Road position of the first section; also the offset from track to road position.
    float defaultStartPos = -16;
    /// Which runner's track this is.
    RoadType roadType = RoadType::Player;
    /// Sections laid on this track, in the order they were laid.
    std::vector<Handle<ComplexRoadPart>> _complexRoadParts;
    /// Section holding the runner.
    Handle<ComplexRoadPart> currentComplexRoadPart;
    /// Road part holding the runner.
    Handle<RoadPart> currentRoadPart;
    /// Road part after the current one.
    Handle<RoadPart> nextRoadPart;
    /// Hints are offered on this track.
    bool useHint = true;
    /// How far ahead of the runner a hint may start.
    float hintActivationRange = 100;
    /// The latest change of current road part, kept while the road follows a runner's scale.
    CurrentRoadData prevRoadData;
    /// The road part whose hint is being shown.
    Handle<RoadPart> currentHintRoadPart;
    /// The runner's latest road position.
    float currentPos = 0;

    /// The twin parts of the player's track waiting for the bot's track, shared by all tracks.
    static RoadPartQueue& SharedTwinRoadParts();
    /// Empties the shared twin queue (Clear does; tests start clean with it).
    static void ClearSharedTwinRoadParts() { SharedTwinRoadParts().clear(); }

    void Init() override;
    /// Lays every section of the current level.
    void Create() override;
    /// roadLength = sum of the templates' stored totalLength.
    void CalcRoadLength() override;
    /// Creates when needed, then evaluates track position 0.
    void Run() override;
    /// Removes the track and empties the shared twin queue.
    void Clear() override;
    /// Lays the next n templates.
    void SummonNextNParts(int n);
    /// Lays the next template at the far end of the track.
    void SummonNextComplexPart();
    /// Places `complexPart` at the far end and wires its channels and twin parts.
    void RegisterComplexPart(ComplexRoadPart* complexPart);
    /// Removes this road's listeners from `complexPart`.
    void UnregisterComplexPart(ComplexRoadPart* complexPart);
    /// A section asked to be removed: drops it, and completes the level for the finish section.
    /// A section already dropped (killed again) changes nothing.
    void KillComplexPart(ComplexRoadPart* complexRoadPart);
    /// Fires onLevelComplete the first time since the track was built; later calls do nothing.
    void LevelComplete() override;
    /// defaultStartPos without sections, else the greatest far end of the laid sections.
    float GetFarestPartPos() const;
    /// The section holding road position `posZ`, or nullptr.
    ComplexRoadPart* GetComplexRoadPart(float posZ);
    /// The road part of the current section holding road position `posZ`, or nullptr; updates
    /// nextRoadPart when it finds a new one.
    RoadPart* GetCurrentRoadPart(float posZ);
    /// Follows the runner to track position `newPos`.
    void UpdateCharPos(float newPos) override;
    /// The current and next road part; `offsetZ` is not read.
    CurrentRoadData GetCurrentRoadData(float offsetZ) override;
    /// (roadLength - (defaultStartPos + offsetZ)) / roadLength, not clamped; 0 for an empty road.
    float GetPosOnRoad(float offsetZ) override;
    /// Offers the first available hint starting less than hintActivationRange ahead of `posZ`.
    void StartHints(float posZ);
    /// The shown hint ended: looks for the next one.
    void UpdateHintRoadPart();
    /// Passes the shown hint's part when road position `posZ` lies at or beyond its far end, and
    /// so on for each hint that follows while it too is behind.
    void EndHintsBehind(float posZ);
    /// Shows the final effect of the last road part of the last section.
    void StartWinAnim() override;

    static void Describe(TypeBuilder<ComplexRoadMaster>& type);

  private:
    static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

    void TakeLevelSections();
    ComplexRoadPart* FindSectionByScan(float posZ);
    ComplexRoadPart* FindSectionInOrder(float posZ);
    std::size_t IndexOfSection(const ComplexRoadPart* section);
    ComplexRoadPart* SectionAt(std::size_t index) const;
    RoadPart* FirstPartAfter(std::size_t sectionIndex) const;
    RoadPart* FindHint(float posZ, ComplexRoadPart*& section);
    RoadPart* FindHintIn(const ComplexRoadPart& section, float limit) const;
    void TrackSectionBounds(const ComplexRoadPart& section);

    /// The section in which currentRoadPart was found, so it is known to belong to it.
    Handle<ComplexRoadPart> currentRoadPartSection_;
    /// Index of currentComplexRoadPart in _complexRoadParts when last known (checked on use).
    std::size_t currentSectionIndex_ = kNoIndex;
    /// Lowest local z of any road part of a laid section, and whether the sections were laid
    /// in non-decreasing order: together they end a hint search past the reach of the range.
    float lowestPartZ_ = std::numeric_limits<float>::infinity();
    float lastSectionStart_ = -std::numeric_limits<float>::infinity();
    bool sectionsInOrder_ = true;
    /// Finish sections killed while laid: no longer listed, still in the scene until Clear.
    std::vector<Handle<ComplexRoadPart>> keptSections_;
    /// onLevelComplete was fired for this build.
    bool levelCompleted_ = false;
    /// The section holding currentHintRoadPart, whose position places the part on the road.
    Handle<ComplexRoadPart> hintSection_;
};

}  // namespace sizeway
