#pragma once

// The clips a runner's body knows how to pose, by the clip names of its animator's states.

#include <string_view>

namespace sizeway {

enum class PoseClip { Idle, Run, Jump, LongJump, Hook, Fall, Win, Lose };

/// The pose for clip `name`; a clip the body does not know stands idle.
inline PoseClip PoseClipFromName(std::string_view name) {
    struct Entry {
        std::string_view name;
        PoseClip clip;
    };
    static constexpr Entry kClips[] = {
        {"Run", PoseClip::Run},   {"Jump", PoseClip::Jump}, {"LongJump", PoseClip::LongJump},
        {"Hook", PoseClip::Hook}, {"Fall", PoseClip::Fall}, {"Win", PoseClip::Win},
        {"Lose", PoseClip::Lose},
    };
    for (const Entry& entry : kClips) {
        if (entry.name == name) return entry.clip;
    }
    return PoseClip::Idle;
}

}  // namespace sizeway
