/*
 * Carries each coroutine from wait to wait. Start puts it in a slot and runs it to its first
 * suspension; Resume then releases it if it finished or was asked to stop, and otherwise files it
 * by the request left in its promise. The two frame steps walk the filed entries and resume those
 * that are due. Slots are reused, so an entry or id counts only while its generation matches the
 * slot's.
 */
#include "core/object/RoutineScheduler.h"

#include <exception>

#include "core/base/Time.h"

namespace sizeway {

void Routine::promise_type::unhandled_exception() noexcept {
    std::terminate();
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots_) {
        if (slot.handle) slot.handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    // An empty routine gets the default id, whose slot number fails the range check in Stop.
    if (!handle) return {};
    uint32_t index;
    if (freeSlots_.empty()) {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = &owner;
    slot.stopRequested = false;
    ++alive_;
    // Taken before the first step: a routine that finishes there has its slot's generation raised,
    // so the caller gets an id that is already stale.
    RoutineId id{index, slot.generation};
    Resume(index);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id.slot >= slots_.size()) return;
    Slot& slot = slots_[id.slot];
    if (!slot.handle || slot.generation != id.generation) return;
    // A coroutine may only be destroyed while suspended, so a running one is just marked, and
    // Resume releases it once control comes back.
    if (slot.running) {
        slot.stopRequested = true;
        return;
    }
    Release(id.slot);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].handle && slots_[i].owner == &owner) Stop({i, slots_[i].generation});
    }
}

bool RoutineScheduler::IsLive(Entry entry) const {
    const Slot& slot = slots_[entry.slot];
    return slot.handle && slot.generation == entry.generation;
}

void RoutineScheduler::Resume(uint32_t index) {
    // The routine may start others, which can grow slots_: index again after resuming.
    Routine::Handle handle = slots_[index].handle;
    slots_[index].running = true;
    handle.resume();
    Slot& slot = slots_[index];
    slot.running = false;
    if (handle.done() || slot.stopRequested) {
        Release(index);
        return;
    }
    File(index);
}

void RoutineScheduler::File(uint32_t index) {
    Slot& slot = slots_[index];
    const WaitRequest& wait = slot.handle.promise().wait;
    Entry entry{index, slot.generation};
    switch (wait.kind) {
        case WaitKind::NextFrame:
            nextFrame_.push_back(entry);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(entry);
            break;
        case WaitKind::ScaledSeconds:
            // An absolute time: waiting 0.5 seconds at scene time 10 makes the routine due at
            // 10.5.
            slot.wakeAt = time_.SceneTime() + wait.seconds;
            scaledWaits_.push_back(entry);
            break;
        case WaitKind::RealSeconds:
            slot.wakeAt = time_.RealtimeSinceStartup() + wait.seconds;
            realWaits_.push_back(entry);
            break;
    }
}

void RoutineScheduler::Release(uint32_t index) {
    Slot& slot = slots_[index];
    slot.handle.destroy();
    slot.handle = nullptr;
    slot.owner = nullptr;
    slot.stopRequested = false;
    // Outdates every entry and id made for the old routine: one holding generation 0 no longer
    // matches once the slot is at 1, even after reuse.
    ++slot.generation;
    freeSlots_.push_back(index);
    --alive_;
}

bool RoutineScheduler::IsDue(const Slot& slot, WaitKind kind) const {
    switch (kind) {
        case WaitKind::ScaledSeconds:
            return time_.SceneTime() >= slot.wakeAt;
        case WaitKind::RealSeconds:
            return time_.RealtimeSinceStartup() >= slot.wakeAt;
        default:
            return true;
    }
}

void RoutineScheduler::ResumeList(std::vector<Entry>& walking, std::vector<Entry>& live,
                                  WaitKind kind) {
    for (Entry entry : walking) {
        if (!IsLive(entry)) continue;
        if (!IsDue(slots_[entry.slot], kind)) {
            // Kept for a later turn, in the same list that Resume files into when a routine waits
            // again for this kind.
            live.push_back(entry);
            continue;
        }
        Resume(entry.slot);
    }
    walking.clear();
}

void RoutineScheduler::ResumeFrameWaits() {
    // Swap all three lists out first, so that a routine resumed here and waiting again (even for
    // zero seconds) runs no earlier than the next frame.
    walkingNextFrame_.swap(nextFrame_);
    walkingScaled_.swap(scaledWaits_);
    walkingReal_.swap(realWaits_);
    ResumeList(walkingNextFrame_, nextFrame_, WaitKind::NextFrame);
    ResumeList(walkingScaled_, scaledWaits_, WaitKind::ScaledSeconds);
    ResumeList(walkingReal_, realWaits_, WaitKind::RealSeconds);
}

void RoutineScheduler::ResumeEndOfFrame() {
    // ResumeList leaves this list empty, so it can be borrowed here, and routines waiting again
    // for the end of the frame collect in an empty endOfFrame_.
    walkingNextFrame_.swap(endOfFrame_);
    ResumeList(walkingNextFrame_, endOfFrame_, WaitKind::EndOfFrame);
}

}  // namespace sizeway
