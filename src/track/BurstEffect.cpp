#include "track/BurstEffect.h"

#include <cmath>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/object/Transform.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(BurstEffect)

void BurstEffect::Describe(TypeBuilder<BurstEffect>& type) {
    type.Field("lifetime", &BurstEffect::lifetime);
    type.Field("spreadAcross", &BurstEffect::spreadAcross);
    type.Field("spreadAlong", &BurstEffect::spreadAlong);
    type.Field("rise", &BurstEffect::rise);
    type.Field("endScale", &BurstEffect::endScale);
    type.Operation("Play", &BurstEffect::Play);
}

void BurstEffect::Awake() {
    Component::Awake();
    for (Transform* child : GetTransform().Children()) {
        pieces_.push_back(child);
        sizes_.push_back(child->LocalScale());
    }
    Hide();
}

void BurstEffect::Play() {
    playing_ = true;
    ResumeUpdates();
    elapsed_ = 0;
    for (Transform* piece : pieces_) piece->GetGameObject().SetActive(true);
    Place(0);
}

void BurstEffect::Update() {
    Component::Update();
    // Idle until the next Play, which brings it back into the frame's walk.
    if (!playing_) return PauseUpdates();
    elapsed_ += GetScene().GetTime().DeltaTime();
    if (lifetime <= 0 || elapsed_ >= lifetime) {
        Hide();
        return;
    }
    Place(elapsed_ / lifetime);
}

void BurstEffect::Place(float t) {
    // Quick at first, settling: a puff, not a steady stream.
    const float out = 1 - (1 - t) * (1 - t);
    const float size = 1 + (endScale - 1) * t;
    const std::size_t count = pieces_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Evenly round the circle, every other piece a little shorter, so the cloud is not a ring.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float reach = (i % 2 == 0 ? 1.0f : 0.6f) * out;
        pieces_[i]->SetLocalPosition({std::cos(angle) * spreadAcross * reach,
                                      rise * out * (i % 3 == 0 ? 1.0f : 0.6f),
                                      std::sin(angle) * spreadAlong * reach});
        pieces_[i]->SetLocalScale(sizes_[i] * size);
    }
}

void BurstEffect::Hide() {
    playing_ = false;
    for (Transform* piece : pieces_) piece->GetGameObject().SetActive(false);
}

}  // namespace sizeway
