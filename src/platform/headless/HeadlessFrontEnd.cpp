/*
 * Answers the front end's calls without a window: drawing does nothing and a screenshot fails with
 * a message. Sound is the real work: PlayAudio turns seconds into sample frames, carries the
 * remainder in pendingFrames_ from call to call, and advances or mixes the mixer by that count.
 */
#include "platform/headless/HeadlessFrontEnd.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/audio/AudioMixer.h"
#include "core/io/Storage.h"

namespace sizeway {

bool HeadlessFrontEnd::Open(std::string&) {
    return true;
}

bool HeadlessFrontEnd::Run(std::function<bool()> turn) {
    while (turn()) {
    }
    return true;
}

bool HeadlessFrontEnd::PollEvents(InterfaceInput&) {
    return true;
}

float HeadlessFrontEnd::PixelRatio() const {
    const float shortSide = std::min(screenSize_.x, screenSize_.y);
    // A 720 × 1280 screen gives 720 / 360 = 2; an empty one gives 1, never a zero ratio.
    return shortSide > 0 ? shortSide / kPhonePoints : 1;
}

std::filesystem::path HeadlessFrontEnd::DataDirectory() const {
    return DefaultDataDirectory();
}

void HeadlessFrontEnd::Draw(Scene&) {}

bool HeadlessFrontEnd::SaveScreenshot(const std::string& path, std::string& error) {
    error = "no picture without a window: " + path;
    return false;
}

void HeadlessFrontEnd::Present(const Scene&) {}

void HeadlessFrontEnd::PlayAudio(AudioMixer& mixer, float seconds) {
    // Whole frames only; the fraction waits for the next frame, so no time is lost over a run.
    pendingFrames_ += static_cast<double>(seconds) * kAudioSampleRate;
    // The small addition lets a sum rounded just under a whole number count: 734.9999995 gives
    // 735, and the slightly negative remainder evens out next call.
    auto frames = static_cast<std::size_t>(std::floor(pendingFrames_ + 1e-6));
    pendingFrames_ -= static_cast<double>(frames);
    if (!HearsSound()) {
        // Nobody hears it: only the voices' progress matters.
        mixer.Advance(frames);
        return;
    }
    constexpr std::size_t kBlock = 256;
    std::array<float, 2 * kBlock> block{};
    while (frames > 0) {
        const std::size_t count = std::min(frames, kBlock);
        mixer.Mix(block.data(), count);
        // A sink wins over capturing: with both set, audio_ does not grow.
        if (sink_) {
            sink_(block.data(), count);
        } else {
            // The last block may be short: 735 frames go as 256, 256 and 223, so only its first
            // 446 samples are new.
            audio_.insert(audio_.end(), block.begin(), block.begin() + 2 * count);
        }
        frames -= count;
    }
}

}  // namespace sizeway
