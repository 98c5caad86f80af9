#include "app/run/GameTurn.h"

#include <algorithm>
#include <cmath>

#include "app/run/TurnObserver.h"
#include "core/audio/SceneAudio.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"

namespace sizeway {

GameTurn::GameTurn(FrontEnd& frontEnd, Scene& scene, InterfaceInput& input, RunOptions run)
    : frontEnd_(frontEnd), scene_(scene), input_(input), run_(std::move(run)) {
    scene_.SetRenderCallback([this](Scene& drawn) { frontEnd_.Draw(drawn); });
}

GameTurn::~GameTurn() {
    scene_.SetRenderCallback(nullptr);
}

bool GameTurn::Play() {
    if (!error_.empty()) return false;
    if (run_.frames >= 0 && frames_ >= run_.frames) return false;
    // 1. Pointer events from the person.
    if (!frontEnd_.PollEvents(input_) || scene_.QuitRequested()) return false;
    // 2. The screen the interface lays itself out on, and the part of it clear of notches.
    input_.SetScreenSize(frontEnd_.DrawableSize());
    input_.SetSafeArea(frontEnd_.SafeArea());
    input_.SetPixelRatio(frontEnd_.PixelRatio());
    // 3. The automatic player.
    if (run_.beforeFrame) run_.beforeFrame(scene_, input_);
    // 4. Handlers run outside the frame's walks; this frame's Update sees their effects.
    if (observer_) observer_->Queued(input_);
    input_.Dispatch();
    // 5. The frame; the front end's clock runs on in a limited run, whose frames are fixed.
    // Four ticks make exactly kFixedFrame (the quotient is rounded once either way).
    const float measured = frontEnd_.FrameTime();
    int ticks = run_.frames < 0 ? TicksOf(measured) : kFixedTicks;
    if (observer_) ticks = std::clamp(observer_->FrameTicks(ticks), 1, kMaxTicks);
    const float frame = static_cast<float>(ticks) / static_cast<float>(kTicksPerSecond);
    scene_.RunFrame(frame);
    ++frames_;
    if (observer_) observer_->Ran(frames_, ticks);
    // 6. The frame's sound, as long as the frame, so a fixed-time run mixes the same every time.
    frontEnd_.PlayAudio(scene_.Audio().Mixer(), frame);
    // 7. The picture, read back before the frame is shown.
    if (frames_ == run_.frames && !run_.screenshot.empty() &&
        !frontEnd_.SaveScreenshot(run_.screenshot, error_)) {
        return false;
    }
    // 8.
    frontEnd_.Present(scene_);
    // 9. After the first frame, a little of the sound not made yet, so that a clip's first play
    // (as a race starts) seldom has to make the whole of it in one turn.
    if (frames_ > 1) scene_.Audio().PrepareAhead(SceneAudio::kAheadSamples);
    return run_.frames < 0 || frames_ < run_.frames;
}

int GameTurn::TicksOf(float seconds) {
    // A fixed-time front end (headless) never drifts by the rounding of its 1/60 s.
    if (seconds == kFixedFrame && carriedTicks_ == 0) return kFixedTicks;
    carriedTicks_ += static_cast<double>(seconds) * kTicksPerSecond;
    const long ticks = std::clamp(std::lround(carriedTicks_), 1L, static_cast<long>(kMaxTicks));
    // A frame shorter than a tick is paid back by the next; a pause longer than the longest
    // frame is not made up for later.
    carriedTicks_ =
        ticks == kMaxTicks ? 0 : std::max(-1.0, carriedTicks_ - static_cast<double>(ticks));
    return static_cast<int>(ticks);
}

bool PlayToEnd(FrontEnd& frontEnd, Scene& scene, InterfaceInput& input, RunOptions run,
               std::string& error) {
    GameTurn turn(frontEnd, scene, input, std::move(run));
    frontEnd.Run([&turn] { return turn.Play(); });
    error = turn.Error();
    return error.empty();
}

}  // namespace sizeway
