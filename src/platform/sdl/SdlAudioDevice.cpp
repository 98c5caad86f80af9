#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/audio/AudioMixer.h"

namespace sizeway {

namespace {
constexpr uint32_t kBytesPerFrame = 2 * sizeof(float);
// Past this much queued sound the frame's own is dropped: a tenth of a second of latency.
constexpr uint32_t kMaxQueuedBytes = kAudioSampleRate / 10 * kBytesPerFrame;
// An empty queue first gets this much silence, so the next frame arrives before it runs dry.
constexpr uint32_t kCushionFrames = kAudioSampleRate / 30;
// While the device is looked for, standard error goes nowhere: on a machine without a sound card
// the sound libraries under SDL write lines of their own, and the one line the game says is
// enough.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

bool SdlAudioDevice::Open(std::string& problem) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no sound: ") + SDL_GetError() + "; the game plays silent";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        problem = std::string("no sound: ") + SDL_GetError() + "; the game plays silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Queue(AudioMixer& mixer, float seconds) {
    pendingFrames_ += static_cast<double>(seconds) * kAudioSampleRate;
    auto frames = static_cast<std::size_t>(std::floor(pendingFrames_ + 1e-6));
    pendingFrames_ -= static_cast<double>(frames);
    const bool keep = device_ != 0 && SDL_GetQueuedAudioSize(device_) < kMaxQueuedBytes;
    if (keep && SDL_GetQueuedAudioSize(device_) == 0) {
        block_.fill(0);
        for (uint32_t left = kCushionFrames; left > 0;) {
            const auto count = std::min<uint32_t>(left, kBlockFrames);
            SDL_QueueAudio(device_, block_.data(), count * kBytesPerFrame);
            left -= count;
        }
    }
    while (frames > 0) {
        const std::size_t count = std::min(frames, kBlockFrames);
        mixer.Mix(block_.data(), count);
        if (keep)
            SDL_QueueAudio(device_, block_.data(), static_cast<uint32_t>(count * kBytesPerFrame));
        frames -= count;
    }
}

void SdlAudioDevice::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace sizeway
