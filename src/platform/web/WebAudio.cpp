#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "core/audio/AudioMixer.h"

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
    Module.sizewayAudio = {context : context, next : 0, playing : false, gaps : 0, played : []};
    var unlock = function() {
        if (context.state != 'running') context.resume();
    };
    [ 'pointerdown', 'touchend', 'mousedown', 'keydown' ].forEach(function(name) {
        document.addEventListener(name, unlock, {capture : true, passive : true});
    });
    return 1;
});

// Seconds of sound scheduled past the audio clock, or -1 while the context does not run.
EM_JS(double, sizeway_audio_ahead, (), {
    var audio = Module.sizewayAudio;
    if (!audio || audio.context.state != 'running') return -1;
    return Math.max(0, audio.next - audio.context.currentTime);
});

// Schedules `frames` stereo frames at `data` (the left channel, then the right) after what is
// scheduled, in a buffer that has already played when there is one; 1 when the schedule had
// run dry while sound played (a gap), else 0.
EM_JS(int, sizeway_audio_queue, (const float* data, int frames, int rate), {
    var audio = Module.sizewayAudio;
    var context = audio.context;
    var now = context.currentTime;
    var gap = 0;
    if (audio.next < now) {
        if (audio.playing) gap = 1;
        audio.gaps += gap;
        audio.next = now + 0.01;
    }
    audio.playing = true;
    var buffer = null;
    var oldest = audio.played[0];
    if (oldest && oldest.end <= now && oldest.buffer.length == frames) {
        buffer = audio.played.shift().buffer;
    } else {
        buffer = context.createBuffer(2, frames, rate);
    }
    var base = data >> 2;
    buffer.copyToChannel(HEAPF32.subarray(base, base + frames), 0);
    buffer.copyToChannel(HEAPF32.subarray(base + frames, base + 2 * frames), 1);
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start(audio.next);
    audio.next += frames / rate;
    audio.played.push({buffer : buffer, end : audio.next});
    if (audio.played.length > 64) audio.played.shift();
    return gap;
});

// clang-format on

}  // namespace

bool WebAudio::Open() {
    open_ = sizeway_audio_open(kAudioSampleRate) != 0;
    return open_;
}

void WebAudio::Queue(AudioMixer& mixer, float seconds) {
    double ahead = open_ ? sizeway_audio_ahead() : -1;
    if (ahead < 0) {
        // Not heard: the sounds still move on with the game and end when they would.
        pendingFrames_ += static_cast<double>(seconds) * kAudioSampleRate;
        const auto frames = static_cast<std::size_t>(std::floor(pendingFrames_ + 1e-6));
        pendingFrames_ -= static_cast<double>(frames);
        mixer.Advance(frames);
        return;
    }
    pendingFrames_ = 0;
    // After a gap the page's turns come further apart than the lead: it grows, then comes back
    // slowly while the turns keep up.
    lead_ = std::max(kLeadSeconds, lead_ - kLeadReturnPerTurn);
    constexpr double kBlockSeconds = static_cast<double>(kBlockFrames) / kAudioSampleRate;
    for (; ahead < lead_; ahead += kBlockSeconds) {
        mixer.Mix(mixed_.data(), kBlockFrames);
        for (std::size_t i = 0; i < kBlockFrames; ++i) {
            planar_[i] = mixed_[2 * i];
            planar_[kBlockFrames + i] = mixed_[2 * i + 1];
        }
        if (sizeway_audio_queue(planar_.data(), static_cast<int>(kBlockFrames), kAudioSampleRate) !=
            0) {
            lead_ = std::min(kLongestLeadSeconds, lead_ * 1.5);
        }
    }
}

}  // namespace sizeway
