#pragma once

// Runs the routines of one scene. Routines live in slots; the wait lists hold slot references,
// so stopping a routine only frees its slot and stale list entries are skipped. A list being
// resumed is first swapped out, so routines started or re-filed while it is walked land in the
// fresh list and run at their next turn. Steady play allocates nothing: the lists keep their
// capacity from frame to frame.

#include <cstdint>
#include <vector>

#include "core/object/Routine.h"

namespace sizeway {

class Component;
class Time;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes over `routine` for `owner` and runs its first step now.
    RoutineId Start(Component& owner, Routine routine);
    /// Stops one routine; a running routine that stops itself ends at its next wait.
    void Stop(RoutineId id);
    /// Stops every routine of `owner`.
    void StopAll(const Component& owner);
    /// Number of routines alive (for tests and tools).
    int Count() const { return alive_; }

    /// Frame step: resumes routines waiting for the next frame or for time that has passed.
    void ResumeFrameWaits();
    /// Frame step: resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

  private:
    struct Slot {
        Routine::Handle handle;
        const Component* owner = nullptr;
        uint32_t generation = 0;
        double wakeAt = 0;
        bool running = false;
        bool stopRequested = false;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    bool IsLive(Entry entry) const;
    void Resume(uint32_t slot);
    void File(uint32_t slot);
    void Release(uint32_t slot);
    bool IsDue(const Slot& slot, WaitKind kind) const;
    void ResumeList(std::vector<Entry>& walking, std::vector<Entry>& live, WaitKind kind);

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> scaledWaits_;
    std::vector<Entry> realWaits_;
    std::vector<Entry> endOfFrame_;
    // Lists swapped out while they are walked (see the header comment).
    std::vector<Entry> walkingNextFrame_;
    std::vector<Entry> walkingScaled_;
    std::vector<Entry> walkingReal_;
    int alive_ = 0;
};

}  // namespace sizeway
