/*
 * Lays road parts one behind the other and replaces those that are killed. SummonNewRoadPart draws
 * a template, makes the object, may put an item on it and registers it. Registration subscribes to
 * the part's kill channel, so a raise there runs KillAndSummon, which removes the part and lays
 * another. _roadParts ties the steps together: GetFarestPartPos reads it to place the next part,
 * and Kill takes the old one out.
 */
#include "track/RoadMaster.h"

#include <algorithm>
#include <utility>

#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "track/CollectableItem.h"
#include "track/pool/ObjectPool.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(RoadMaster)

void RoadMaster::Describe(TypeBuilder<RoadMaster>& type) {
    type.Field("roadPartTemplates", &RoadMaster::roadPartTemplates);
    type.Field("collectableItemTemplates", &RoadMaster::collectableItemTemplates);
    type.Field("genRandomCollectables", &RoadMaster::genRandomCollectables);
    type.Field("usePoolForRoadParts", &RoadMaster::usePoolForRoadParts);
    type.Operation("SummonNewRoadPart", &RoadMaster::SummonNewRoadPart);
}

void RoadMaster::Create() {
    // Each call registers its part before the next one measures the far end: three parts of length
    // 10 land at z -6, 4 and 14.
    for (int i = 0; i < _startBoardParts; ++i) SummonNewRoadPart();
    BaseRoadMaster::Create();
}

void RoadMaster::Clear() {
    // Loop over a copy, because Kill erases from _roadParts. Kill is called directly, not
    // KillAndSummon, so no replacements are laid.
    const std::vector<Handle<RoadPart>> parts = _roadParts;
    for (const Handle<RoadPart>& part : parts) {
        if (part) Kill(part.Get());
    }
    // Parts destroyed meanwhile by others leave empty handles behind.
    _roadParts.clear();
    // The next draw then refills the bag from roadPartTemplates instead of using up old entries.
    _roadPartsHeap.clear();
    BaseRoadMaster::Clear();
}

GameObject* RoadMaster::MakeRoadPartObject(GameObject& templ) {
    if (usePoolForRoadParts) {
        return ObjectPool::Summon(&templ, Vector3::Zero(), Quaternion::Identity());
    }
    return &GetScene().Instantiate(templ, Vector3::Zero(), Quaternion::Identity());
}

void RoadMaster::SummonNewRoadPart() {
    GameObject* templ = GetRandomRoadTemplate();
    if (!templ) {
        Log::Write("RoadMaster '" + GetGameObject().Name() +
                   "': no road part template to draw; nothing is laid");
        return;
    }
    GameObject* object = MakeRoadPartObject(*templ);
    if (!object) return;
    if (Transform* parent = RoadParentTransform()) object->GetTransform().SetParent(parent, false);
    auto* roadPart = object->GetComponent<RoadPart>();
    if (!roadPart) {
        Log::Write("RoadMaster '" + GetGameObject().Name() + "': road part template '" +
                   templ->Name() + "' has no RoadPart; the object is removed");
        GetScene().Destroy(*object);
        return;
    }
    if (genRandomCollectables) PlaceRandomCollectable(roadPart);
    RegisterRoadPart(roadPart);
}

void RoadMaster::RegisterRoadPart(RoadPart* roadPart) {
    if (!roadPart) return;
    // Init runs before the part joins _roadParts. Otherwise the first part would be measured
    // against its own z instead of _defaultStartPos.
    roadPart->Init(GetFarestPartPos());
    roadPart->killRoadPartEvent.AddListener(this, &RoadMaster::KillAndSummon);
    _roadParts.emplace_back(roadPart);
}

float RoadMaster::GetFarestPartPos() const {
    float farest = _defaultStartPos;
    bool any = false;
    for (const Handle<RoadPart>& part : _roadParts) {
        if (!part) continue;
        const float z = part->GetLocalPos().z;
        // The first live part replaces the default instead of competing with it: parts at -40 and
        // -30 give -30, not -16.
        farest = any ? std::max(farest, z) : z;
        any = true;
    }
    return farest;
}

void RoadMaster::RefillBag() {
    for (const Handle<GameObject>& templ : roadPartTemplates) {
        const RoadPart* part = templ ? templ->GetComponent<RoadPart>() : nullptr;
        if (!part) {
            Log::Write("RoadMaster '" + GetGameObject().Name() +
                       "': a road part template is not set or has no RoadPart; it is not drawn");
            continue;
        }
        const bool plain = part->roadPartType == RoadPartType::Empty;
        // One plain template and three obstacles make 6 + 3 * 2 = 12 entries, so half the draws
        // from a full bag are plain road.
        AddItemsToList(_roadPartsHeap, templ, plain ? kEmptyCopies : kObstacleCopies);
    }
    ShuffleList(_roadPartsHeap);
}

GameObject* RoadMaster::GetRandomRoadTemplate() {
    if (_roadPartsHeap.empty()) RefillBag();
    // Skips templates destroyed since the bag was filled. If that empties the bag, the result is
    // null without a second refill in this call.
    while (!_roadPartsHeap.empty()) {
        // Copied, not referenced, since the erase below removes the front element.
        Handle<GameObject> templ = _roadPartsHeap.front();
        _roadPartsHeap.erase(_roadPartsHeap.begin());
        if (templ) return templ.Get();
    }
    return nullptr;
}

void RoadMaster::PlaceRandomCollectable(RoadPart* roadPart) {
    // The odds come first, so the missing-template message is logged only when an item was due.
    if (!roadPart || Random::Value() >= 0.5f) return;
    if (collectableItemTemplates.empty()) {
        Log::Write("RoadMaster '" + GetGameObject().Name() +
                   "': genRandomCollectables is set but there are no item templates");
        return;
    }
    const int count = static_cast<int>(collectableItemTemplates.size());
    GameObject* templ =
        collectableItemTemplates[static_cast<std::size_t>(Random::Range(0, count))].Get();
    // An item with nowhere to go would stay where it was made, unowned, for ever.
    if (!templ || roadPart->collectablePlaces.empty()) return;
    GameObject& made = GetScene().Instantiate(*templ);
    auto* item = made.GetComponent<CollectableItem>();
    if (!item) {
        Log::Write("RoadMaster '" + GetGameObject().Name() + "': item template '" + templ->Name() +
                   "' has no CollectableItem; the object is removed");
        GetScene().Destroy(made);
        return;
    }
    roadPart->PlaceCollectable(item);
}

void RoadMaster::Kill(RoadPart* part) {
    if (!part) return;
    // Items go first; a pooled part would otherwise carry them into its next use.
    part->Clear();
    std::erase_if(_roadParts, [&](const Handle<RoadPart>& h) { return h.Get() == part; });
    // A pooled part can be registered again later. A listener left behind would run KillAndSummon
    // twice on its next kill.
    part->killRoadPartEvent.RemoveListener(this, &RoadMaster::KillAndSummon);
    if (usePoolForRoadParts) {
        ObjectPool::Dismiss(part->GetGameObject());
    } else {
        GetScene().Destroy(part->GetGameObject());
    }
}

void RoadMaster::KillAndSummon(RoadPart* part) {
    // Kill comes first so that the removed part no longer counts towards the far end. A null part
    // is ignored there, yet a new part is still laid.
    Kill(part);
    SummonNewRoadPart();
}

void RoadMaster::AddItemsToList(std::vector<Handle<GameObject>>& list,
                                const Handle<GameObject>& item, int n) {
    for (int i = 0; i < n; ++i) list.push_back(item);
}

void RoadMaster::ShuffleList(std::vector<Handle<GameObject>>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        // k may equal the last open index, which leaves that entry in place. For three entries, k
        // is drawn from 0 to 2 and swapped with index 2, then from 0 to 1 and swapped with index
        // 1.
        const int k = Random::Range(0, n);
        --n;
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

}  // namespace sizeway
