/*
 * Keeps clips by name and turns a play request into a mixer voice. A recipe waits in its entry
 * until Ready turns it into samples or bare silence, whether PrepareAhead has worked through it in
 * steps or a lookup or play needs it at once. Voices point at the clip inside its entry, so
 * entries must stay put, and their voices must stop before a clip is replaced or cleared.
 */
#include "core/audio/SceneAudio.h"

#include <algorithm>
#include <cmath>

namespace sizeway {

SceneAudio::Entry* SceneAudio::Find(std::string_view name) {
    for (Entry& entry : clips_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const AudioClip& SceneAudio::Ready(Entry& entry) const {
    if (entry.making) {
        if (unheard_) {
            // Only the length matters: a clip of zeros would be written whole (the music's is
            // megabytes) for nothing to read it.
            entry.clip = {};
            entry.clip.silentFrames = SynthesizedLength(entry.making->Recipe());
        } else {
            entry.clip = entry.making->Finish();
        }
        entry.making.reset();
    }
    return entry.clip;
}

bool SceneAudio::PrepareAhead(std::size_t samples) {
    // A muted mix plays nothing: its clips wait until the sound is on again.
    if (unheard_ || mixer_.Muted()) return false;
    // The clip begun goes on; else the longest waiting one, most likely to be felt if it were
    // made on its first play (the music, as the race starts).
    Entry* next = nullptr;
    std::size_t longest = 0;
    for (Entry& entry : clips_) {
        if (!entry.making) continue;
        if (entry.making->Begun()) {
            next = &entry;
            break;
        }
        const std::size_t length = SynthesizedLength(entry.making->Recipe());
        if (!next || length > longest) {
            next = &entry;
            longest = length;
        }
    }
    if (!next) return false;
    if (next->making->Step(samples)) Ready(*next);
    return true;
}

const AudioClip* SceneAudio::FindClip(std::string_view name) {
    Entry* entry = Find(name);
    return entry ? &Ready(*entry) : nullptr;
}

std::size_t SceneAudio::ReadyClipCount() const {
    return static_cast<std::size_t>(std::count_if(
        clips_.begin(), clips_.end(), [](const Entry& entry) { return !entry.making; }));
}

SceneAudio::Entry& SceneAudio::Keep(std::string name, RunRule run) {
    Entry* entry = Find(name);
    if (entry) {
        mixer_.StopClip(entry->clip);
        entry->clip = {};
        entry->making.reset();
        entry->loop = false;
    } else {
        // A deque's emplace_back leaves its existing elements where they are, so clips that voices
        // are reading keep their addresses.
        entry = &clips_.emplace_back();
        entry->name = std::move(name);
    }
    entry->run = run;
    return *entry;
}

void SceneAudio::AddClip(std::string name, AudioClip clip, RunRule run) {
    Keep(std::move(name), run).clip = std::move(clip);
}

void SceneAudio::AddRecipe(std::string name, SoundRecipe recipe, RunRule run) {
    Entry& entry = Keep(std::move(name), run);
    // Read before the move below, after which the recipe's fields can't be relied on.
    entry.loop = recipe.loop;
    entry.making.emplace(std::move(recipe));
}

void SceneAudio::ClearClips() {
    mixer_.StopAll();
    clips_.clear();
}

VoiceId SceneAudio::Play(std::string_view name, VoiceSettings settings, bool placed, float worldX,
                         double now) {
    Entry* entry = Find(name);
    // Returns before Ready, so a muted play synthesizes nothing and leaves the run's count and
    // start time alone.
    if (!entry || mixer_.Muted()) return 0;
    int side = 0;
    if (placed && listener_.listener && listener_.sideDistance > 0) {
        const float offset = worldX - listener_.listener->Position().x;
        const float share = std::clamp(std::fabs(offset) / listener_.sideDistance, 0.0f, 1.0f);
        // With the default listener settings, a source 2.5 to the right has share 0.5: volume is
        // scaled by 0.725, pan moves 0.4 to the right, and side stays 0.
        settings.volume *= 1 + (listener_.sideVolume - 1) * share;
        settings.pan += std::copysign(listener_.sidePan * share, offset);
        side = share > 0.5f ? 1 : 0;
    }
    const RunRule& run = entry->run;
    if (run.window > 0 && run.maxSteps > 0) {
        int& steps = entry->steps[side];
        // A start outside the window goes back to step 0, the unchanged pitch. With semitones 2
        // and maxSteps 3, the third quick start has step 2 and a pitch factor of 2^(4/12), about
        // 1.26.
        steps = now - entry->lastStart[side] <= run.window ? std::min(steps + 1, run.maxSteps) : 0;
        entry->lastStart[side] = now;
        settings.pitch *= std::pow(2.0f, run.semitones * static_cast<float>(steps) / 12.0f);
    }
    settings.loop = settings.loop || entry->loop;
    return mixer_.Play(Ready(*entry), settings);
}

}  // namespace sizeway
