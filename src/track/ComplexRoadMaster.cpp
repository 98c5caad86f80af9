/*
 * Lays a level's sections end to end and finds the section and part under the runner. Create takes
 * the level's templates, and each usable one is instantiated, placed at the far end of those
 * already listed and registered. UpdateCharPos drives the rest: it finds the section, then the
 * part inside it, and on a change of part it retires hints left behind, starts the next one and
 * raises the change. Lookups try the current section and part before they search. A hint's
 * completion leads back here to start another.
 */
#include "track/ComplexRoadMaster.h"

#include <algorithm>

#include "core/base/Log.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "track/LevelMaster.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(ComplexRoadMaster)

void ComplexRoadMaster::Describe(TypeBuilder<ComplexRoadMaster>& type) {
    type.Field("levelMaster", &ComplexRoadMaster::levelMaster);
    type.Field("defaultStartPos", &ComplexRoadMaster::defaultStartPos);
    type.Field("roadType", &ComplexRoadMaster::roadType);
    type.Field("useHint", &ComplexRoadMaster::useHint);
    type.Field("hintActivationRange", &ComplexRoadMaster::hintActivationRange);
    type.Operation("SummonNextNParts", &ComplexRoadMaster::SummonNextNParts);
    type.Operation("SummonNextComplexPart", &ComplexRoadMaster::SummonNextComplexPart);
    type.Operation("StartHints", &ComplexRoadMaster::StartHints);
    type.Operation("UpdateHintRoadPart", &ComplexRoadMaster::UpdateHintRoadPart);
}

// One queue serves every road. A road that is not the bot's appends its twin parts, and the bot's
// road passes the queue to its own sections. Bot sections registered while it is empty are left
// unconnected, so the other road has to be built first.
RoadPartQueue& ComplexRoadMaster::SharedTwinRoadParts() {
    static RoadPartQueue queue;
    return queue;
}

void ComplexRoadMaster::Init() {
    BaseRoadMaster::Init();
}

// ---------------------------------------------------------------------------------------------
// Building and removing the track

void ComplexRoadMaster::Create() {
    prevScale = 0.5f;
    levelCompleted_ = false;
    TakeLevelSections();
    // Counted before the loop because each call takes a template off the list. Testing the
    // shrinking size instead would lay 2 of 4 sections.
    const std::size_t count = _currentComplexRoadPartTemplates.size();
    for (std::size_t i = 0; i < count; ++i) SummonNextComplexPart();
    // The base step comes last; through CalcRoadLength it measures the templates taken above.
    BaseRoadMaster::Create();
}

void ComplexRoadMaster::TakeLevelSections() {
    if (!levelMaster) {
        Log::Write("ComplexRoadMaster '" + GetGameObject().Name() +
                   "': levelMaster does not give the level's sections; the track is empty");
        _complexRoadPartTemplates.clear();
    } else {
        _complexRoadPartTemplates = levelMaster->GetCurrentLevel().complexRoadParts;
    }
    // Two copies are kept: this one is used up as sections are laid, while the other stays whole
    // for CalcRoadLength.
    _currentComplexRoadPartTemplates = _complexRoadPartTemplates;
}

void ComplexRoadMaster::CalcRoadLength() {
    BaseRoadMaster::CalcRoadLength();
    roadLength = 0;
    // Measured on the templates, not on the laid sections, so a section that is killed later still
    // counts. A template listed twice counts twice, and entries that cannot be laid add nothing.
    for (const Handle<GameObject>& templ : _complexRoadPartTemplates) {
        if (!templ) continue;
        if (auto* section = templ->GetComponent<ComplexRoadPart>()) {
            roadLength += section->totalLength;
        }
    }
}

void ComplexRoadMaster::Run() {
    BaseRoadMaster::Run();
    // Finds the first section and part at the start position, so listeners hear of them before the
    // runner moves.
    UpdateCharPos(0);
}

void ComplexRoadMaster::Clear() {
    currentComplexRoadPart = nullptr;
    currentRoadPart = nullptr;
    nextRoadPart = nullptr;
    currentRoadPartSection_ = nullptr;
    currentSectionIndex_ = kNoIndex;
    for (const Handle<ComplexRoadPart>& section : _complexRoadParts) {
        if (!section) continue;
        // The listeners go before the section is destroyed, so its kill and completion events no
        // longer reach this road.
        UnregisterComplexPart(section.Get());
        section->Destroy();
    }
    _complexRoadParts.clear();
    // Finish sections that were killed have left the main list, so they need this second pass.
    for (const Handle<ComplexRoadPart>& section : keptSections_) {
        if (!section) continue;
        UnregisterComplexPart(section.Get());
        section->Destroy();
    }
    keptSections_.clear();
    levelCompleted_ = false;
    ClearSharedTwinRoadParts();
    // The infinities are neutral starting values: the first section laid next replaces both,
    // whatever its position.
    lowestPartZ_ = std::numeric_limits<float>::infinity();
    lastSectionStart_ = -std::numeric_limits<float>::infinity();
    sectionsInOrder_ = true;
    Stop();
    BaseRoadMaster::Clear();
}

void ComplexRoadMaster::SummonNextNParts(int n) {
    for (int i = 0; i < n; ++i) SummonNextComplexPart();
}

void ComplexRoadMaster::SummonNextComplexPart() {
    if (_currentComplexRoadPartTemplates.empty()) return;
    Handle<GameObject> templ = _currentComplexRoadPartTemplates.front();
    // Taken off the list before it is checked, so a template that cannot be used is passed over
    // once and not met again by the next call.
    _currentComplexRoadPartTemplates.erase(_currentComplexRoadPartTemplates.begin());
    if (!templ) {
        Log::Write("ComplexRoadMaster '" + GetGameObject().Name() +
                   "': a section template of the level is not set; it is skipped");
        return;
    }
    GameObject& instance = GetScene().Instantiate(*templ, Vector3::Zero(), Quaternion::Identity());
    if (Transform* parent = RoadParentTransform()) instance.GetTransform().SetParent(parent, false);
    auto* section = instance.GetComponent<ComplexRoadPart>();
    if (!section) {
        Log::Write("ComplexRoadMaster '" + GetGameObject().Name() + "': section template '" +
                   templ->Name() + "' has no ComplexRoadPart; it is skipped");
        GetScene().Destroy(instance);
        return;
    }
    RegisterComplexPart(section);
}

void ComplexRoadMaster::RegisterComplexPart(ComplexRoadPart* complexPart) {
    if (!complexPart) return;
    // Must run before the section is listed, or GetFarestPartPos would count the new section's own
    // end.
    complexPart->Init(GetFarestPartPos());
    complexPart->onKill.AddListener(this, &ComplexRoadMaster::KillComplexPart);
    _complexRoadParts.emplace_back(complexPart);
    // Needs the position that Init has just given the section.
    TrackSectionBounds(*complexPart);
    if (EventChannel<>* complete = complexPart->GetLevelCompleteEvent()) {
        // The base method is named here, but it is virtual, so the override that lets only the
        // first completion through is the one that runs. UnregisterComplexPart must name the same
        // pair to remove it.
        complete->AddListener(static_cast<BaseRoadMaster*>(this), &BaseRoadMaster::LevelComplete);
    }
    RoadPartQueue& twins = SharedTwinRoadParts();
    if (roadType == RoadType::Bot) {
        if (!twins.empty()) complexPart->ConnectTwinRoadParts(twins);
        return;
    }
    RoadPartQueue added = complexPart->GetTwinRoadParts();
    twins.insert(twins.end(), added.begin(), added.end());
}

// Gathers what the shortcuts in the searches rely on. Starts of 0, 40 and 40 count as in order; 0,
// 40 and 30 do not, and the flag then stays false until Clear. The lowest part position is local
// to its section and is taken over all sections laid since the last Clear.
void ComplexRoadMaster::TrackSectionBounds(const ComplexRoadPart& section) {
    const float start = section.GetLocalPos().z;
    if (start < lastSectionStart_) sectionsInOrder_ = false;
    lastSectionStart_ = start;
    for (const Handle<RoadPart>& part : section.roadParts) {
        if (part) lowestPartZ_ = std::min(lowestPartZ_, part->GetLocalPos().z);
    }
}

void ComplexRoadMaster::UnregisterComplexPart(ComplexRoadPart* complexPart) {
    if (!complexPart) return;
    complexPart->onKill.RemoveListener(this, &ComplexRoadMaster::KillComplexPart);
    if (EventChannel<>* complete = complexPart->GetLevelCompleteEvent()) {
        complete->RemoveListener(static_cast<BaseRoadMaster*>(this),
                                 &BaseRoadMaster::LevelComplete);
    }
}

// Kill is bindable and may come again for a section already dropped; only the first counts.
// The finish section is not destroyed by its Kill, so it is kept for Clear to remove.
void ComplexRoadMaster::KillComplexPart(ComplexRoadPart* complexRoadPart) {
    if (!complexRoadPart) return;
    const std::size_t dropped = std::erase_if(
        _complexRoadParts,
        [&](const Handle<ComplexRoadPart>& section) { return section.Get() == complexRoadPart; });
    if (dropped == 0) return;
    // Erasing shifts the sections behind the dropped one, so the remembered index may now name
    // another section.
    currentSectionIndex_ = kNoIndex;
    if (complexRoadPart->finalLevelPoint) keptSections_.emplace_back(complexRoadPart);
    if (!_currentComplexRoadPartTemplates.empty()) SummonNextComplexPart();
    // Comes last, so a listener that clears the road finds the finish section among the kept ones.
    if (complexRoadPart->finalLevelPoint) LevelComplete();
}

void ComplexRoadMaster::LevelComplete() {
    // A finish section can report completion through its own event and through its Kill. The flag
    // is set before the raise, so a call made from a listener is stopped too.
    if (levelCompleted_) return;
    levelCompleted_ = true;
    BaseRoadMaster::LevelComplete();
}

float ComplexRoadMaster::GetFarestPartPos() const {
    float farest = defaultStartPos;
    // The default start counts only while no section stands. With a start of 0 and a single
    // section ending at -5 the answer is -5, where a plain maximum would give 0.
    bool any = false;
    for (const Handle<ComplexRoadPart>& section : _complexRoadParts) {
        if (!section) continue;
        const float end = section->GetFarestPoint().z;
        farest = any ? std::max(farest, end) : end;
        any = true;
    }
    return farest;
}

// ---------------------------------------------------------------------------------------------
// Following the runner

ComplexRoadPart* ComplexRoadMaster::SectionAt(std::size_t index) const {
    // An index past the end gives nullptr, which lets FirstPartAfter ask for the section after the
    // last.
    return index < _complexRoadParts.size() ? _complexRoadParts[index].Get() : nullptr;
}

std::size_t ComplexRoadMaster::IndexOfSection(const ComplexRoadPart* section) {
    if (!section) return kNoIndex;
    if (SectionAt(currentSectionIndex_) == section) return currentSectionIndex_;
    for (std::size_t i = 0; i < _complexRoadParts.size(); ++i) {
        if (_complexRoadParts[i].Get() != section) continue;
        // Remembered only for the current section, so looking up another one does not disturb the
        // index.
        if (section == currentComplexRoadPart.Get()) currentSectionIndex_ = i;
        return i;
    }
    return kNoIndex;
}

ComplexRoadPart* ComplexRoadMaster::GetComplexRoadPart(float posZ) {
    if (_complexRoadParts.empty()) return nullptr;
    ComplexRoadPart* current = currentComplexRoadPart.Get();
    // The current section is tried first, which spares the search while the runner stays on it. A
    // killed finish section can still be the answer here, as long as other sections are listed.
    if (current && current->IsPosOnRoad(posZ)) return current;
    return sectionsInOrder_ ? FindSectionInOrder(posZ) : FindSectionByScan(posZ);
}

ComplexRoadPart* ComplexRoadMaster::FindSectionByScan(float posZ) {
    for (std::size_t i = 0; i < _complexRoadParts.size(); ++i) {
        ComplexRoadPart* section = _complexRoadParts[i].Get();
        if (section && section->IsPosOnRoad(posZ)) {
            currentSectionIndex_ = i;
            return section;
        }
    }
    return nullptr;
}

ComplexRoadPart* ComplexRoadMaster::FindSectionInOrder(float posZ) {
    // Each laid section starts at or beyond the far end of every section listed before it, so
    // only the last section starting before posZ can hold it: the scan's answer, found by
    // halving.
    std::size_t low = 0;
    std::size_t high = _complexRoadParts.size();
    // Sections before low start before posZ, and those from high on start at or beyond it. With
    // starts 0, 40 and 100 and posZ 70, middle 1 moves low to 2, middle 2 moves high to 2, and
    // section 1 is left to check.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const ComplexRoadPart* section = SectionAt(middle);
        // A section that is gone has no start to compare, so the halving gives way to the scan.
        if (!section) return FindSectionByScan(posZ);
        if (section->GetLocalPos().z < posZ) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == 0) return nullptr;
    // Not null: low was last set just after a middle that had been found present.
    ComplexRoadPart* section = SectionAt(low - 1);
    if (!section->IsPosOnRoad(posZ)) return nullptr;
    currentSectionIndex_ = low - 1;
    return section;
}

RoadPart* ComplexRoadMaster::FirstPartAfter(std::size_t sectionIndex) const {
    // Checked before adding one, since the marker for no section has no following section.
    if (sectionIndex == kNoIndex) return nullptr;
    const ComplexRoadPart* following = SectionAt(sectionIndex + 1);
    if (!following || following->roadParts.empty()) return nullptr;
    return following->roadParts.front().Get();
}

RoadPart* ComplexRoadMaster::GetCurrentRoadPart(float posZ) {
    ComplexRoadPart* section = currentComplexRoadPart.Get();
    if (!section) return nullptr;
    // Parts are placed inside their section: with the section at 100, posZ 112 is 12 on its parts.
    const float r = posZ - section->GetLocalPos().z;
    RoadPart* current = currentRoadPart.Get();
    if (current && currentRoadPartSection_.Get() == section && current->IsPosOnRoad(r)) {
        return current;
    }
    const std::vector<Handle<RoadPart>>& parts = section->roadParts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        RoadPart* part = parts[i].Get();
        if (!part || !part->IsPosOnRoad(r)) continue;
        // The last part of a section is followed by the first part of the next section, or by
        // nullptr at the end of the track.
        nextRoadPart =
            i + 1 < parts.size() ? parts[i + 1].Get() : FirstPartAfter(IndexOfSection(section));
        return part;
    }
    return nullptr;
}

void ComplexRoadMaster::UpdateCharPos(float newPos) {
    BaseRoadMaster::UpdateCharPos(newPos);
    currentPos = defaultStartPos + newPos;
    ComplexRoadPart* section = GetComplexRoadPart(currentPos);
    // Must be set before GetCurrentRoadPart, which searches the parts of this section.
    if (currentComplexRoadPart.Get() != section) currentComplexRoadPart = section;
    RoadPart* old = currentRoadPart.Get();
    RoadPart* found = GetCurrentRoadPart(currentPos);
    // Steps within the same part end here, so hints and listeners are dealt with only when the
    // part changes.
    if (found == old) return;
    currentRoadPart = found;
    currentRoadPartSection_ = found ? section : nullptr;
    CurrentRoadData data{currentRoadPart, nextRoadPart};
    if (followedScale_) prevRoadData = data;
    // Passed hints go first because StartHints does nothing while one is still held.
    EndHintsBehind(currentPos);
    if (useHint) StartHints(currentPos);
    onCurrentRoadPartChanged.Raise(data);
}

CurrentRoadData ComplexRoadMaster::GetCurrentRoadData(float offsetZ) {
    (void)offsetZ;
    return {currentRoadPart, nextRoadPart};
}

float ComplexRoadMaster::GetPosOnRoad(float offsetZ) {
    // An empty level has no length to share out; it counts as no road ahead.
    if (roadLength == 0) return 0;
    // With length 200 and start 0, offset 50 gives 0.75. The result is not clamped: offset 250
    // gives -0.25.
    return (roadLength - (defaultStartPos + offsetZ)) / roadLength;
}

// ---------------------------------------------------------------------------------------------
// Hints

RoadPart* ComplexRoadMaster::FindHintIn(const ComplexRoadPart& section, float limit) const {
    const float start = section.GetLocalPos().z;
    for (const Handle<RoadPart>& handle : section.roadParts) {
        RoadPart* part = handle.Get();
        if (part && start + part->GetLocalPos().z < limit && part->IsHintAvailable()) return part;
    }
    return nullptr;
}

RoadPart* ComplexRoadMaster::FindHint(float posZ, ComplexRoadPart*& section) {
    ComplexRoadPart* current = currentComplexRoadPart.Get();
    // With posZ 30 and a range of 20, a part starting at 49 is close enough and one starting at 50
    // is not.
    const float limit = hintActivationRange + posZ;
    const std::size_t first = IndexOfSection(current);
    // A finish section that was killed is no longer listed: only its own parts are searched.
    if (first == kNoIndex) {
        section = current;
        return FindHintIn(*current, limit);
    }
    // The search starts at the runner's section, so hints in sections listed before it are not
    // offered.
    for (std::size_t i = first; i < _complexRoadParts.size(); ++i) {
        section = SectionAt(i);
        if (!section) continue;
        // Later sections start no nearer and hold no part below lowestPartZ_: none qualifies.
        if (sectionsInOrder_ && section->GetLocalPos().z + lowestPartZ_ >= limit) break;
        if (RoadPart* part = FindHintIn(*section, limit)) return part;
    }
    return nullptr;
}

void ComplexRoadMaster::StartHints(float posZ) {
    if (!currentComplexRoadPart || currentHintRoadPart) return;
    ComplexRoadPart* section = nullptr;
    RoadPart* part = FindHint(posZ, section);
    if (!part) return;
    // Recorded before the hint is activated, so a call to StartHints from within the activation
    // returns at once.
    currentHintRoadPart = part;
    hintSection_ = section;
    // The hint gets the latest scale to begin with and the channel for the changes that follow.
    part->ActivateHint(prevScale, ChannelRef<RunnerScaleEvent>(this, &runnerScale_));
    part->onCompleteHint.AddListener(this, &ComplexRoadMaster::UpdateHintRoadPart);
}

void ComplexRoadMaster::UpdateHintRoadPart() {
    if (RoadPart* part = currentHintRoadPart.Get()) {
        part->onCompleteHint.RemoveListener(this, &ComplexRoadMaster::UpdateHintRoadPart);
    }
    // Both are cleared before StartHints, which would otherwise take the finished hint for one
    // still showing.
    currentHintRoadPart = nullptr;
    hintSection_ = nullptr;
    if (useHint) StartHints(currentPos);
}

void ComplexRoadMaster::EndHintsBehind(float posZ) {
    // Repeats because ending one hint can start another that also lies behind the runner, as after
    // a long frame.
    for (;;) {
        RoadPart* part = currentHintRoadPart.Get();
        const ComplexRoadPart* section = hintSection_.Get();
        if (!part || !section) return;
        // Measured in the section, as the part's own span is, so that the part ends exactly
        // where the road stops finding the runner on it.
        if (posZ - section->GetLocalPos().z < part->GetFarestPoint().z) return;
        // With the section at 100 and the part's far end at 20, this is reached at posZ 120 but
        // not at 119.
        part->PassRoadPart();
        // A hint that fires no completion (its marker is gone) still makes way for the next.
        if (currentHintRoadPart.Get() == part) UpdateHintRoadPart();
    }
}

void ComplexRoadMaster::StartWinAnim() {
    BaseRoadMaster::StartWinAnim();
    // Walks from the back to the last section still standing and stops there, even if it has no
    // part to show the effect, so an earlier section does not play it instead.
    for (auto section = _complexRoadParts.rbegin(); section != _complexRoadParts.rend();
         ++section) {
        if (!*section) continue;
        if (!(*section)->roadParts.empty() && (*section)->roadParts.back()) {
            (*section)->roadParts.back()->ShowFinalEffect();
        }
        return;
    }
}

}  // namespace sizeway
