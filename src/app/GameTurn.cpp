#include "app/GameTurn.h"

#include "core/InterfaceInput.h"
#include "core/Scene.h"
#include "core/SceneAudio.h"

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
    input_.Dispatch();
    // 5. The frame; the front end's clock runs on in a limited run, whose frames are fixed.
    const float measured = frontEnd_.FrameTime();
    const float frame = run_.frames < 0 ? measured : kFixedFrame;
    scene_.RunFrame(frame);
    ++frames_;
    // 6. The frame's sound, as long as the frame, so a fixed-time run mixes the same every time.
    frontEnd_.PlayAudio(scene_.Audio().Mixer(), frame);
    // 7. The picture, read back before the frame is shown.
    if (frames_ == run_.frames && !run_.screenshot.empty() &&
        !frontEnd_.SaveScreenshot(run_.screenshot, error_)) {
        return false;
    }
    // 8.
    frontEnd_.Present(scene_);
    return run_.frames < 0 || frames_ < run_.frames;
}

bool PlayToEnd(FrontEnd& frontEnd, Scene& scene, InterfaceInput& input, RunOptions run,
               std::string& error) {
    GameTurn turn(frontEnd, scene, input, std::move(run));
    frontEnd.Run([&turn] { return turn.Play(); });
    error = turn.Error();
    return error.empty();
}

}  // namespace sizeway
