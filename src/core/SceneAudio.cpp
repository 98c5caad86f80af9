/*
 * Turns a request for a named clip into a mixer voice. Play lets the listener scale volume and
 * shift pan by sideways offset, then raises pitch from counters the clip's entry keeps per side. A
 * missing clip or muted mixer returns first, leaving those counters untouched.
 */
#include "core/SceneAudio.h"

#include <algorithm>
#include <cmath>

namespace sizeway {

SceneAudio::Entry* SceneAudio::Find(std::string_view name) {
    for (Entry& entry : clips_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const AudioClip* SceneAudio::FindClip(std::string_view name) const {
    const Entry* entry = const_cast<SceneAudio*>(this)->Find(name);
    return entry ? &entry->clip : nullptr;
}

void SceneAudio::AddClip(std::string name, AudioClip clip, RunRule run) {
    if (Entry* existing = Find(name)) {
        mixer_.StopClip(existing->clip);
        existing->clip = std::move(clip);
        existing->run = run;
        return;
    }
    clips_.push_back(Entry{std::move(name), std::move(clip), run});
}

void SceneAudio::ClearClips() {
    mixer_.StopAll();
    clips_.clear();
}

VoiceId SceneAudio::Play(std::string_view name, VoiceSettings settings, bool placed, float worldX,
                         double now) {
    Entry* entry = Find(name);
    if (!entry || mixer_.Muted()) return 0;
    int side = 0;
    if (placed && listener_.listener && listener_.sideDistance > 0) {
        const float offset = worldX - listener_.listener->Position().x;
        // With the default settings an offset of 2.5 gives share 0.5, volume times 0.725 and pan
        // shifted by 0.4, and still counts as side 0.
        const float share = std::clamp(std::fabs(offset) / listener_.sideDistance, 0.0f, 1.0f);
        settings.volume *= 1 + (listener_.sideVolume - 1) * share;
        settings.pan += std::copysign(listener_.sidePan * share, offset);
        side = share > 0.5f ? 1 : 0;
    }
    const RunRule& run = entry->run;
    if (run.window > 0 && run.maxSteps > 0) {
        int& steps = entry->steps[side];
        // A restart past the window drops steps to 0, so the pitch is unraised again; within it,
        // steps climb by one up to maxSteps.
        steps = now - entry->lastStart[side] <= run.window ? std::min(steps + 1, run.maxSteps) : 0;
        entry->lastStart[side] = now;
        settings.pitch *= std::pow(2.0f, run.semitones * static_cast<float>(steps) / 12.0f);
    }
    return mixer_.Play(entry->clip, settings);
}

}  // namespace sizeway
