/*
 * Turns a running game into the bytes of a replay. Queued passes each turn's screen changes and
 * pointer events to the writer, and Ran adds the frame's length, a regular checkpoint and the
 * races that ended. Each ended race sends a block through `append_`, the first preceded by the
 * head, so a run in which no race ends sends nothing.
 */
#include "app/replay/ReplayRecorder.h"

#include <algorithm>
#include <utility>

#include "app/replay/ReplayFormat.h"
#include "app/run/RaceRecorder.h"

namespace sizeway {

ReplayRecorder::ReplayRecorder(Scene& scene, const RaceRecorder& races, Replay head, Append append,
                               std::string sceneText)
    : races_(races),
      probe_(scene),
      append_(std::move(append)),
      head_(std::move(head)),
      sceneText_(std::move(sceneText)) {}

void ReplayRecorder::DigestScene(std::size_t most) {
    if (digested_ >= sceneText_.size()) return;
    // The last piece is cut to what remains: 70000 bytes go in as 32768, 32768 and 4464.
    const std::size_t bytes = std::min(most, sceneText_.size() - digested_);
    digest_.Add(sceneText_.data() + digested_, bytes);
    digested_ += bytes;
}

void ReplayRecorder::WriteHead() {
    if (!sceneText_.empty()) {
        // A race may end before the pieces are through, so the rest is digested at once; the text
        // is then released.
        DigestScene(sceneText_.size());
        head_.sceneSha = Sha256::Hex(digest_.Finish());
        sceneText_ = std::string();
        digested_ = 0;
    }
    append_(ReplayFormat::Head(head_));
    headWritten_ = true;
}

void ReplayRecorder::Queued(const InterfaceInput& input) {
    const Rect safe = input.SafeArea();
    // The first call always writes a screen, as there is nothing yet to compare with.
    const bool same = screenKnown_ && input.ScreenSize().x == screen_.x &&
                      input.ScreenSize().y == screen_.y && input.PixelRatio() == pixelRatio_ &&
                      safe.x == safeArea_.x && safe.y == safeArea_.y &&
                      safe.width == safeArea_.width && safe.height == safeArea_.height;
    if (!same) {
        screenKnown_ = true;
        screen_ = input.ScreenSize();
        safeArea_ = safe;
        pixelRatio_ = input.PixelRatio();
        writer_.Screen(screen_, safeArea_, pixelRatio_);
    }
    for (const InterfaceInput::QueuedEvent& event : input.Queued())
        writer_.Pointer(event.kind, event.pointerId, event.position);
}

void ReplayRecorder::Ran(long frame, int ticks) {
    if (frame > 1) DigestScene(kDigestPerFrame);
    writer_.Frame(ticks);
    const std::size_t races = races_.Races().size();
    // Written before this frame's races close their blocks, the order in which Feeder::Ran
    // compares them.
    if (frame % kCheckEvery == 0) {
        const GameState state = probe_.Read(static_cast<int>(races));
        writer_.Check(state.checksum, state.coins, state.runner.z);
    }
    // Every race that ended in this frame closes a block (a restart ends none).
    for (; racesSeen_ < races; ++racesSeen_) {
        const RaceRecord& race = races_.Races()[racesSeen_];
        writer_.RaceEnd(race.level, race.outcome, race.levelCoins);
        if (!headWritten_) WriteHead();
        append_(writer_.Block());
    }
}

}  // namespace sizeway
