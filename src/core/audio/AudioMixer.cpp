#include "core/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sizeway {

namespace {
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8;
constexpr float kQuarterPi = 0.785398163f;
// The limiter's gain comes back towards 1 with this time constant (in frames: 0.12 s): slow
// enough that a held-down burst does not flutter, quick enough that the next sound is whole.
constexpr float kLimiterRelease = 1.0f / (0.12f * kAudioSampleRate);

// Ids carry the voice's slot in the low byte and a generation above it, so an id outlives
// nothing: a slot reused by a later sound gets a new id.
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}
}  // namespace

void AudioMixer::ApplyPan(Voice& voice, float pan) {
    const float p = std::clamp(Finite(pan, 0), -1.0f, 1.0f);
    // Equal power: the centre is 3 dB down on each side, so a sound keeps its loudness as it
    // moves across.
    const float angle = (p + 1) * kQuarterPi;
    voice.left = std::cos(angle);
    voice.right = std::sin(angle);
}

AudioMixer::Voice& AudioMixer::FreeOrWeakest() {
    // A loop (the music) is given up last: it is soft, so it would always be the quietest.
    Voice* chosen = nullptr;
    for (Voice& voice : voices_) {
        if (!voice.clip) return voice;
        if (chosen && voice.loop > chosen->loop) continue;
        if (!chosen || voice.loop < chosen->loop || voice.volume < chosen->volume ||
            (voice.volume == chosen->volume && voice.startedAt < chosen->startedAt)) {
            chosen = &voice;
        }
    }
    return *chosen;
}

VoiceId AudioMixer::Play(const AudioClip& clip, VoiceSettings settings) {
    if (muted_ || clip.Frames() == 0) return 0;
    Voice& voice = FreeOrWeakest();
    const auto slot = static_cast<uint32_t>(&voice - voices_.data());
    if (++generation_ > (0xffffffffu >> kSlotBits)) generation_ = 1;
    voice = Voice{};
    voice.clip = &clip;
    voice.id = (generation_ << kSlotBits) | slot;
    voice.startedAt = ++started_;
    voice.volume = std::max(0.0f, Finite(settings.volume, 0));
    voice.pitch = std::clamp(Finite(settings.pitch, 1), kMinPitch, kMaxPitch);
    voice.loop = settings.loop;
    ApplyPan(voice, settings.pan);
    return voice.id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id == 0) return nullptr;
    Voice& voice = voices_[(id & kSlotMask) % kVoiceCount];
    return voice.clip && voice.id == id ? &voice : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

void AudioMixer::Stop(VoiceId id) {
    if (Voice* voice = Find(id)) voice->clip = nullptr;
}

void AudioMixer::StopAll() {
    for (Voice& voice : voices_) voice.clip = nullptr;
}

void AudioMixer::StopClip(const AudioClip& clip) {
    for (Voice& voice : voices_) {
        if (voice.clip == &clip) voice.clip = nullptr;
    }
}

bool AudioMixer::SetVolume(VoiceId id, float volume) {
    Voice* voice = Find(id);
    if (!voice) return false;
    voice->volume = std::max(0.0f, Finite(volume, 0));
    voice->fadeLength = 0;
    return true;
}

bool AudioMixer::Fade(VoiceId id, float volume, float seconds, bool stopAtEnd) {
    Voice* voice = Find(id);
    if (!voice) return false;
    const float to = std::max(0.0f, Finite(volume, 0));
    // A day of sound is far longer than any fade asked for; beyond it the count would not fit.
    const double frames =
        std::isfinite(seconds) && seconds > 0
            ? std::min(static_cast<double>(seconds) * kAudioSampleRate, 86400.0 * kAudioSampleRate)
            : 0.0;
    if (frames < 1) {
        voice->volume = to;
        voice->fadeLength = 0;
        if (stopAtEnd) voice->clip = nullptr;
        return true;
    }
    voice->fadeFrom = voice->volume;
    voice->fadeTo = to;
    voice->fadeLength = static_cast<uint32_t>(frames);
    voice->fadeDone = 0;
    voice->stopAtFadeEnd = stopAtEnd;
    return true;
}

float AudioMixer::Volume(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->volume : 0.0f;
}

bool AudioMixer::SetPitch(VoiceId id, float pitch) {
    Voice* voice = Find(id);
    if (!voice) return false;
    voice->pitch = std::clamp(Finite(pitch, 1), kMinPitch, kMaxPitch);
    return true;
}

bool AudioMixer::SetPan(VoiceId id, float pan) {
    Voice* voice = Find(id);
    if (!voice) return false;
    ApplyPan(*voice, pan);
    return true;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    return Find(id) != nullptr;
}

double AudioMixer::PlayPosition(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->position : -1;
}

std::size_t AudioMixer::ActiveVoices() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void AudioMixer::SetMuted(bool muted) {
    muted_ = muted;
    if (muted) StopAll();
}

namespace {
// A fade's volume on frame `done` of `length`.
float FadeGain(float from, float to, uint32_t done, uint32_t length) {
    return from + (to - from) * (static_cast<float>(done) / static_cast<float>(length));
}

// A fade seen from one block: where it stands at the block's first frame.
struct FadeSpan {
    float from = 0, to = 0;
    uint32_t done = 0, length = 1;
};

// Adds `frames` frames of one voice's clip, read from `position` at `pitch`, to `out`; returns
// where the voice reads next. A steady sound's sides carry its volume; a fading one's are
// times the fade's volume on each frame. Looping and fading are template arguments, so a sound
// that ends pays nothing for the music's wrap, nor a steady one for a fade.
template <bool kLoop, bool kFade>
double AddVoice(const std::vector<float>& samples, double position, float pitch, float left,
                float right, FadeSpan fade, float* out, std::size_t frames) {
    const double end = static_cast<double>(samples.size());
    // A loop reads on into its first sample; a sound that ends fades to nothing.
    const float wrapped = kLoop ? samples[0] : 0.0f;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (position >= end) break;
        // Linear interpolation between the two samples around the read position.
        const auto index = static_cast<std::size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const float next = index + 1 < samples.size() ? samples[index + 1] : wrapped;
        const float sample = samples[index] + (next - samples[index]) * fraction;
        if constexpr (kFade) {
            const float gain =
                FadeGain(fade.from, fade.to, fade.done + static_cast<uint32_t>(frame), fade.length);
            out[2 * frame] += sample * left * gain;
            out[2 * frame + 1] += sample * right * gain;
        } else {
            out[2 * frame] += sample * left;
            out[2 * frame + 1] += sample * right;
        }
        position += pitch;
        if constexpr (kLoop) {
            while (position >= end) position -= end;
        }
    }
    return position;
}
}  // namespace

void AudioMixer::AdvanceFade(Voice& voice, std::size_t frames) {
    if (voice.fadeLength == 0) return;
    const uint32_t left = voice.fadeLength - voice.fadeDone;
    if (frames < left) {
        voice.fadeDone += static_cast<uint32_t>(frames);
        voice.volume = FadeGain(voice.fadeFrom, voice.fadeTo, voice.fadeDone, voice.fadeLength);
        return;
    }
    voice.volume = voice.fadeTo;
    voice.fadeLength = 0;
    if (voice.stopAtFadeEnd) voice.clip = nullptr;
}

void AudioMixer::MixVoice(Voice& voice, float* out, std::size_t frames) {
    const std::vector<float>& samples = voice.clip->samples;
    if (samples.empty()) {
        // Silence adds nothing: the voice only moves on, as it would unmixed.
        AdvanceFade(voice, frames);
        if (voice.clip) AdvanceVoice(voice, frames);
        return;
    }
    std::size_t done = 0;
    if (voice.fadeLength > 0) {
        done = std::min<std::size_t>(frames, voice.fadeLength - voice.fadeDone);
        const FadeSpan fade{voice.fadeFrom, voice.fadeTo, voice.fadeDone, voice.fadeLength};
        voice.position = voice.loop
                             ? AddVoice<true, true>(samples, voice.position, voice.pitch,
                                                    voice.left, voice.right, fade, out, done)
                             : AddVoice<false, true>(samples, voice.position, voice.pitch,
                                                     voice.left, voice.right, fade, out, done);
        AdvanceFade(voice, done);
        if (!voice.clip) return;
    }
    if (done < frames) {
        const float left = voice.left * voice.volume;
        const float right = voice.right * voice.volume;
        float* rest = out + 2 * done;
        const std::size_t count = frames - done;
        voice.position = voice.loop ? AddVoice<true, false>(samples, voice.position, voice.pitch,
                                                            left, right, {}, rest, count)
                                    : AddVoice<false, false>(samples, voice.position, voice.pitch,
                                                             left, right, {}, rest, count);
    }
    if (voice.position >= static_cast<double>(samples.size())) voice.clip = nullptr;
}

void AudioMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    mixedFrames_ += frames;
    for (Voice& voice : voices_) {
        if (voice.clip) MixVoice(voice, out, frames);
    }
    Limit(out, frames);
}

void AudioMixer::Limit(float* out, std::size_t frames) {
    const float master = masterVolume_;
    const std::size_t count = 2 * frames;
    // One pass that only scales, and notes whether anything passed the ceiling: most blocks
    // need nothing more.
    int over = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] *= master;
        over |= std::fabs(out[i]) > kCeiling ? 1 : 0;
    }
    if (limiterGain_ == 1.0f && over == 0) return;
    float gain = limiterGain_;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float left = out[2 * frame];
        const float right = out[2 * frame + 1];
        const float peak = std::max(std::fabs(left), std::fabs(right));
        // Both sides share one gain, so a loud sound keeps its place between them.
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain = wanted < gain ? wanted : std::min(1.0f, gain + (wanted - gain) * kLimiterRelease);
        // The clamp only catches the rounding of the division.
        out[2 * frame] = std::clamp(left * gain, -kCeiling, kCeiling);
        out[2 * frame + 1] = std::clamp(right * gain, -kCeiling, kCeiling);
    }
    // Within a hair of 1 it is 1 again, so the quick pass above is all a block needs.
    limiterGain_ = gain > 0.9999f ? 1.0f : gain;
}

namespace {
// True when stepping from `position` by `pitch` up to `end` adds exactly: the position is a
// whole multiple of the pitch's last bit, and so is every sum, all far below 2^53 of them.
bool StepsExactly(double position, float pitch, double end) {
    if (!(pitch > 0) || !std::isfinite(pitch) || !(position >= 0)) return false;
    int exponent = 0;
    std::frexp(pitch, &exponent);
    const int lastBit = exponent - std::numeric_limits<float>::digits;  // pitch = m × 2^lastBit
    const double units = std::ldexp(position, -lastBit);
    const double limit = std::ldexp(1.0, std::numeric_limits<double>::digits - 2);
    return units == std::floor(units) && std::ldexp(end, -lastBit) < limit;
}
}  // namespace

void AudioMixer::AdvanceVoice(Voice& voice, std::size_t frames) {
    const double end = static_cast<double>(voice.clip->Frames());
    double position = voice.position;
    if (!StepsExactly(position, voice.pitch, end)) {
        for (std::size_t frame = 0; frame < frames && position < end; ++frame) {
            position += voice.pitch;
            while (voice.loop && position >= end) position -= end;
        }
    } else {
        // Every sum is exact, so the steps Mix would take add up to position + k × pitch:
        // k is the number of steps before the end is reached, or all the frames. A loop goes
        // round again from there (the clip's length is whole, so that stays exact too).
        const double pitch = voice.pitch;
        auto remaining = static_cast<double>(frames);
        while (position < end && remaining > 0) {
            auto at = [&](double steps) { return position + steps * pitch; };
            double steps = std::ceil((end - position) / pitch);
            while (steps > 1 && at(steps - 1) >= end) steps -= 1;
            while (at(steps) < end) steps += 1;
            if (steps > remaining || !voice.loop) {
                position = at(std::min(steps, remaining));
                break;
            }
            position = at(steps);
            while (position >= end) position -= end;
            remaining -= steps;
        }
    }
    voice.position = position;
    if (position >= end) voice.clip = nullptr;
}

void AudioMixer::Advance(std::size_t frames) {
    mixedFrames_ += frames;
    for (Voice& voice : voices_) {
        if (voice.clip) AdvanceFade(voice, frames);
        if (voice.clip) AdvanceVoice(voice, frames);
    }
}

}  // namespace sizeway
