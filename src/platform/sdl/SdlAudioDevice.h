#pragma once

// The desktop's sound: SDL2's default audio device, fed from the main thread. After each frame
// the front end mixes as much sound as the frame lasted and queues it; the device plays the
// queue. A queue that has grown past a short latency (the game ran faster than real time) drops
// the frame's sound rather than play it late; the mixer still advances, so sounds end on time.

#include <array>
#include <cstdint>
#include <string>

#include "core/audio/AudioClip.h"

namespace sizeway {

class AudioMixer;

class SdlAudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() { Close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Opens the default device for 44,100 Hz float stereo; false with `problem` set (one line)
    /// when there is none or it is busy: the game then plays silent.
    bool Open(std::string& problem);
    /// Mixes `seconds` of sound from `mixer` and queues it (mixes and drops it when closed).
    void Queue(AudioMixer& mixer, float seconds);
    /// Closes the device; harmless when it is not open.
    void Close();
    bool IsOpen() const { return device_ != 0; }

  private:
    static constexpr std::size_t kBlockFrames = 512;

    uint32_t device_ = 0;  // SDL_AudioDeviceID
    double pendingFrames_ = 0;
    std::array<float, 2 * kBlockFrames> block_{};
};

}  // namespace sizeway
