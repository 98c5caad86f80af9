#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "core/AudioMixer.h"

namespace sizeway {

namespace {

// The bodies below are JavaScript; the C++ formatter would split its operators.
// clang-format off

// Keeps the context on Module; the first pointer, touch or key event resumes it (browsers
// allow sound to start only from such an event).
EM_JS(int, sizeway_audio_open, (int rate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({sampleRate : rate});
    } catch (e) {
        context = new Context();
    }
    Module.sizewayAudio = {context : context, next : 0};
    var unlock = function() {
        if (context.state != 'running') context.resume();
    };
    [ 'pointerdown', 'touchend', 'mousedown', 'keydown' ].forEach(function(name) {
        document.addEventListener(name, unlock, {capture : true, passive : true});
    });
    return 1;
});

// 1 when scheduled sound would be heard now (the context runs).
EM_JS(int, sizeway_audio_running, (), {
    var audio = Module.sizewayAudio;
    return audio && audio.context.state == 'running' ? 1 : 0;
});

// Schedules `frames` interleaved stereo frames at `data` after what is scheduled; drops them
// when the schedule is already more than a fifth of a second ahead.
EM_JS(void, sizeway_audio_queue, (const float* data, int frames, int rate), {
    var audio = Module.sizewayAudio;
    var context = audio.context;
    var now = context.currentTime;
    if (audio.next < now + 0.02) audio.next = now + 0.05;
    if (audio.next - now > 0.2) return;
    var buffer = context.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0);
    var right = buffer.getChannelData(1);
    var base = data >> 2;
    for (var i = 0; i < frames; i++) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
    }
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start(audio.next);
    audio.next += frames / rate;
});

// clang-format on

}  // namespace

bool WebAudio::Open() {
    open_ = sizeway_audio_open(kAudioSampleRate) != 0;
    return open_;
}

void WebAudio::Queue(AudioMixer& mixer, float seconds) {
    pendingFrames_ += static_cast<double>(seconds) * kAudioSampleRate;
    auto frames = static_cast<std::size_t>(std::floor(pendingFrames_ + 1e-6));
    pendingFrames_ -= static_cast<double>(frames);
    const bool keep = open_ && sizeway_audio_running() != 0;
    while (frames > 0) {
        const std::size_t count = std::min(frames, kBlockFrames);
        mixer.Mix(block_.data(), count);
        if (keep) sizeway_audio_queue(block_.data(), static_cast<int>(count), kAudioSampleRate);
        frames -= count;
    }
}

}  // namespace sizeway
