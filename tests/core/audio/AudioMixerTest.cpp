// The mixer: what one block holds for voices started with given settings, what a full mixer
// gives up, that the block size never changes the mix, that advancing without mixing leaves the
// voices where mixing would, that loops start over, that the limiter holds a loud mix below
// its ceiling and lets a quiet one through, that a fade glides a sound's volume sample by sample
// (and may end it), and that a block allocates nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioMixer.h"
#include "support/AllocationCounter.h"

namespace sizeway {
namespace {

// Equal power means the squares of the two side gains add up to 1. At the centre both are the root
// of one half, so a sample of 0.5 comes out as about 0.3536 on each side, while at a hard pan it
// comes out whole on one side.
constexpr float kCentre = 0.70710678f;  // equal-power pan at the centre

// All samples are equal, so what a voice plays depends only on volume, pan and the limiter, not on
// where or how fast it reads.
AudioClip Constant(std::size_t frames, float value = 1) {
    AudioClip clip;
    clip.samples.assign(frames, value);
    return clip;
}

// Sample i holds i / 1000: where a voice reads shows in what it plays.
AudioClip Ramp(std::size_t frames) {
    AudioClip clip;
    // The values also show interpolation: a read halfway between samples 1 and 2 gives 0.0015. A
    // ramp of more than 1000 samples climbs above 1, so the long ones can drive the limiter too.
    for (std::size_t i = 0; i < frames; ++i) clip.samples.push_back(static_cast<float>(i) / 1000);
    return clip;
}

struct MixCase {
    // Becomes part of the test's name through the generator at the end of the list, so it must be
    // unique and made of letters and digits.
    std::string name;
    // Starts the case's voices on the mixer (the clips outlive the mix).
    std::function<void(AudioMixer&, const AudioClip& constant, const AudioClip& ramp)> act;
    // Has to stay below 64, the length of the block that the test mixes.
    std::size_t frame;  // the frame looked at
    float left;
    float right;
    std::size_t voicesAfter;  // voices still playing after 64 frames
};

class AudioMixerCases : public ::testing::TestWithParam<MixCase> {};

// Each case gets a fresh mixer, starts its voices and mixes one block of 64 frames. One frame of
// it is then compared on both sides, and the voice count is read after the whole block, so a voice
// that ended anywhere inside it no longer counts.
TEST_P(AudioMixerCases, OneBlockHoldsWhatTheVoicesPlay) {
    const MixCase& c = GetParam();
    // At half scale, so one voice stays below the limiter's ceiling.
    const AudioClip constant = Constant(1000, 0.5f);
    const AudioClip ramp = Ramp(1000);
    // Declared after the clips, so it is destroyed before them.
    AudioMixer mixer;
    c.act(mixer, constant, ramp);
    // Filled with a value that no case expects, so a frame the mixer left unwritten would show. It
    // also proves that Mix overwrites the buffer instead of adding to it: the Silence case must
    // read 0, not -9.
    std::vector<float> block(2 * 64, -9.0f);
    mixer.Mix(block.data(), 64);
    // The block is interleaved: frame n has its left sample at 2n and its right one at 2n + 1.
    EXPECT_NEAR(block[2 * c.frame], c.left, 1e-4) << "left";
    EXPECT_NEAR(block[2 * c.frame + 1], c.right, 1e-4) << "right";
    EXPECT_EQ(mixer.ActiveVoices(), c.voicesAfter);
}

// The braces given to Play read volume, pitch, pan, with pan running from -1 (left) to 1 (right).
// Expected values start from the constant clip's 0.5 or the ramp's i / 1000 and are multiplied by
// the volume and the side's pan gain.
INSTANTIATE_TEST_SUITE_P(Voices, AudioMixerCases,
                         ::
                             testing::
                                 Values(
                                     MixCase{"Silence", [](AudioMixer&, auto&, auto&) {}, 5, 0, 0,
                                             0},
                                     MixCase{"Centre",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 m.Play(c);
                                             },
                                             5, 0.5f * kCentre, 0.5f * kCentre, 1},
                                     MixCase{"HardLeft",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 m.Play(c, {1, 1, -1});
                                             },
                                             5, 0.5f, 0, 1},
                                     MixCase{"HardRight",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 m.Play(c, {1, 1, 1});
                                             },
                                             5, 0, 0.5f, 1},
                                     MixCase{"PanBeyondTheEdgeIsTheEdge",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 // The pan is clamped to -1, so the result equals
                                                 // that of HardLeft. A pan gain worked out from -7
                                                 // itself would give some other level.
                                                 m.Play(c, {1, 1, -7});
                                             },
                                             5, 0.5f, 0, 1},
                                     MixCase{"HalfVolume",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 m.Play(c, {0.5f, 1, 0});
                                             },
                                             5, 0.25f * kCentre, 0.25f * kCentre, 1},
                                     MixCase{"TwoVoicesAdd",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 // The sum before the pan is 0.25 * 0.5 + 0.5 * 0.5 =
                                                 // 0.375, about 0.265 on each side at the centre.
                                                 m.Play(c, {0.25f, 1, 0});
                                                 m.Play(c, {0.5f, 1, 0});
                                             },
                                             5, 0.375f * kCentre, 0.375f * kCentre, 2},
                                     MixCase{"LoudSumIsLimitedToTheCeiling",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 // Four voices at 0.5 and centre pan add up to about
                                                 // 1.414 on each side. Frame 5 must already sit at
                                                 // the ceiling, so the limiter cannot take its time
                                                 // to turn the mix down.
                                                 for (int i = 0; i < 4; ++i) m.Play(c);
                                             },
                                             5, AudioMixer::kCeiling, AudioMixer::kCeiling, 4},
                                     MixCase{"MasterVolume",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 m.SetMasterVolume(0.5f);
                                                 m.Play(c, {1, 1, -1});
                                             },
                                             5, 0.25f, 0, 1},
                                     MixCase{"PitchTwoReadsEveryOtherSample",
                                             [](AudioMixer& m, auto&, const AudioClip& r) {
                                                 // At pitch 2, frame 3 reads sample 6, which holds
                                                 // 0.006.
                                                 m.Play(r, {1, 2, -1});
                                             },
                                             3, 0.006f, 0, 1},
                                     MixCase{"HalfPitchInterpolates",
                                             [](AudioMixer& m, auto&, const AudioClip& r) {
                                                 // At half pitch, frame 3 reads position 1.5, between
                                                 // 0.001 and 0.002. Reading the nearest sample would
                                                 // give one of those two, and the tolerance of 1e-4
                                                 // tells them apart from 0.0015.
                                                 m.Play(r, {1, 0.5f, -1});
                                             },
                                             3, 0.0015f, 0, 1},
                                     MixCase{"SetPitchWhilePlaying",
                                             [](AudioMixer& m, auto&, const AudioClip& r) {
                                                 // The pitch changes before the first frame is mixed,
                                                 // so frame 2 reads position 6 rather than 2.
                                                 EXPECT_TRUE(m.SetPitch(m.Play(r, {1, 1, -1}), 3));
                                             },
                                             2, 0.006f, 0, 1},
                                     MixCase{"SetVolumeAndPanWhilePlaying",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 const VoiceId id = m.Play(c);
                                                 EXPECT_TRUE(m.SetVolume(id, 0.5f));
                                                 EXPECT_TRUE(m.SetPan(id, 1));
                                             },
                                             5, 0, 0.25f, 1},
                                     MixCase{"StoppedVoiceIsSilent",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 m.Stop(m.Play(c));
                                             },
                                             5, 0, 0, 0},
                                     MixCase{"StopAll",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 m.Play(c);
                                                 m.Play(c);
                                                 m.StopAll();
                                             },
                                             5, 0, 0, 0},
                                     MixCase{"MutedStartsNothing",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 // While muted, Play returns 0, the id that names no
                                                 // voice, and takes up no slot.
                                                 m.SetMuted(true);
                                                 EXPECT_EQ(m.Play(c), 0u);
                                             },
                                             5, 0, 0, 0},
                                     MixCase{"MutingSilencesWhatPlays",
                                             [](AudioMixer& m, const AudioClip& c, auto&) {
                                                 // Muting ends the voices instead of holding them:
                                                 // after unmuting nothing sounds and the count is 0.
                                                 m.Play(c);
                                                 m.SetMuted(true);
                                                 m.SetMuted(false);
                                             },
                                             5, 0, 0, 0},
                                     MixCase{
                                         "NonsenseSettingsAreTamed",
                                         [](AudioMixer& m, const AudioClip& c, auto&) {
                                             // Both voices do start, which is why two are counted,
                                             // but a volume that is not a number and a negative
                                             // one both come out silent. The infinite pitch must
                                             // be brought down to a finite one too: the voice has
                                             // to be still inside its 1000 samples after 64
                                             // frames.
                                             m.Play(c, {std::nanf(""), INFINITY, std::nanf("")});
                                             m.Play(c, {-3, -1, 0});
                                         },
                                         5, 0, 0, 2},
                                     MixCase{"AVoiceEndsWithItsClip",
                                             [](AudioMixer& m, auto&, auto&) {
                                                 // Static because the mix happens after this function
                                                 // has returned, and the clip must still exist then.
                                                 // Its 10 samples fill frames 0 to 9, so frame 10 is
                                                 // the first silent one.
                                                 static const AudioClip shortClip = Constant(10);
                                                 m.Play(shortClip, {1, 1, -1});
                                             },
                                             10, 0, 0, 0},
                                     MixCase{"AVoiceSoundsToItsLastSample",
                                             [](AudioMixer& m, auto&, auto&) {
                                                 // Frame 9 reads the last sample, which has no
                                                 // successor to interpolate with. It must still sound
                                                 // at its full 0.5 instead of being dropped or
                                                 // blended towards silence.
                                                 static const AudioClip shortClip =
                                                     Constant(10, 0.5f);
                                                 m.Play(shortClip, {1, 1, -1});
                                             },
                                             9, 0.5f, 0, 0},
                                     MixCase{"AnEmptyClipStartsNothing",
                                             [](AudioMixer& m, auto&, auto&) {
                                                 EXPECT_EQ(m.Play(AudioClip{}), 0u);
                                             },
                                             0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<MixCase>& info) {
                             return info.param.name;
                         });

// Nothing is mixed or advanced here, so no voice can end by itself: one that stops playing was
// given up for a new sound. Volume decides first, and age only breaks a tie.
TEST(AudioMixerTest, AFullMixerGivesUpTheQuietestVoiceThenTheOldest) {
    const AudioClip clip = Constant(1000);
    AudioMixer mixer;
    std::vector<VoiceId> ids;
    // Voice 7 is the quiet one, so the test needs a mixer with more than eight voices for its
    // checks to mean anything.
    for (std::size_t i = 0; i < AudioMixer::kVoiceCount; ++i) {
        // Every voice at 0.5 except one quiet voice in the middle.
        const float volume = i == 7 ? 0.1f : 0.5f;
        ids.push_back(mixer.Play(clip, {volume, 1, 0}));
    }
    ASSERT_EQ(mixer.ActiveVoices(), AudioMixer::kVoiceCount);
    const VoiceId newest = mixer.Play(clip, {0.5f, 1, 0});
    EXPECT_NE(newest, 0u);
    EXPECT_FALSE(mixer.IsPlaying(ids[7])) << "the quietest voice went";
    EXPECT_TRUE(mixer.IsPlaying(ids[0]));
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kVoiceCount);
    // All equal now: the oldest goes.
    mixer.Play(clip, {0.5f, 1, 0});
    EXPECT_FALSE(mixer.IsPlaying(ids[0])) << "the oldest voice went";
    EXPECT_TRUE(mixer.IsPlaying(ids[1]));
    // This sound took the place of voice 7 but counts as the youngest. Age goes by when a sound
    // started, not by which place it plays in.
    EXPECT_TRUE(mixer.IsPlaying(newest));
    // The replaced voice's id names nothing, although its slot plays again.
    EXPECT_FALSE(mixer.SetVolume(ids[7], 1));
    mixer.Stop(ids[7]);
    EXPECT_TRUE(mixer.IsPlaying(newest)) << "stopping a stale id leaves its slot's new sound";
}

// The same two voices are rendered in blocks of several sizes and compared with one single block.
// The comparison is exact, so even a rounding that depended on where a block starts would fail it.
TEST(AudioMixerTest, TheBlockSizeNeverChangesTheMix) {
    const AudioClip ramp = Ramp(3000);
    const AudioClip constant = Constant(500, 0.3f);
    auto render = [&](std::size_t block) {
        AudioMixer mixer;
        // At pitch 1.37 the 3000 samples last about 2190 frames, so this voice ends shortly before
        // the render does. By then the ramp is near 3, loud enough to bring in the limiter, whose
        // gain must not depend on the blocks either.
        mixer.Play(ramp, {0.8f, 1.37f, -0.4f});
        // 500 samples at pitch 0.71 last about 704 frames, so this voice ends in the middle of a
        // block for most of the sizes.
        mixer.Play(constant, {0.5f, 0.71f, 0.9f});
        std::vector<float> out(2 * 2205);
        for (std::size_t at = 0; at < 2205; at += block) {
            // The last block may be shorter: blocks of 64 leave 29 frames after 34 whole ones.
            // Without the minimum the mix would write past the end of the buffer.
            mixer.Mix(out.data() + 2 * at, std::min(block, 2205 - at));
        }
        // The count goes on after both voices have ended, since it counts frames of output and not
        // of sound.
        EXPECT_EQ(mixer.MixedFrames(), 2205u);
        return out;
    };
    const std::vector<float> whole = render(2205);
    for (std::size_t block : {1u, 7u, 64u, 735u, 1024u}) {
        EXPECT_EQ(render(block), whole) << "blocks of " << block;
    }
}

// Two mixers go through the same start and the same change of pitch. Then one mixes the frames to
// be skipped and the other only advances over them. The next 100 frames of both must be identical,
// which shows a difference in position that IsPlaying alone would miss.
TEST(AudioMixerTest, AdvancingLeavesEveryVoiceWhereMixingWould) {
    const AudioClip ramp = Ramp(3000);
    struct AdvanceCase {
        const char* name;
        float pitch;          // at the start
        float pitchLater;     // set after the first 100 frames
        std::size_t skipped;  // frames advanced (or mixed) after those 100
    };
    // Where a case ends up follows from 100 * pitch + skipped * pitchLater against the 3000
    // samples. Pitch 1 with 2900 skipped gives exactly 3000, the end itself; 0.71 then 1 gives 71
    // + 2000 = 2071, still playing from a fractional position.
    const AdvanceCase cases[] = {
        {"even pitch, ends inside the skip", 1, 1, 5000},
        {"even pitch, keeps playing", 1, 1, 1234},
        {"even pitch, ends exactly at the skip's end", 1, 1, 2900},
        {"fractional pitch", 1.37f, 1.37f, 1500},
        {"slowest pitch", 0.05f, 0.05f, 4000},
        {"fractional, then even pitch from a fractional position", 0.71f, 1, 2000},
        {"even, then fractional pitch", 1, 2.5f, 400},
        {"a pitch no power of two divides, ends inside the skip", 0.3f, 0.3f, 20000},
        {"a pitch no power of two divides, keeps playing", 0.3f, 0.3f, 7001},
        {"fastest pitch, ends inside the skip", 8, 8, 1000},
        {"fractional, then a finer fractional pitch", 1.37f, 0.71f, 1900},
        {"fractional, then a coarser fractional pitch", 0.71f, 1.37f, 1900},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixed, advanced;
        std::vector<float> block(2 * 100);
        VoiceId a = 0, b = 0;
        for (AudioMixer* mixer : {&mixed, &advanced}) {
            const VoiceId id = mixer->Play(ramp, {0.5f, c.pitch, 0.2f});
            mixer->Mix(block.data(), 100);
            // The voice is still playing here in all cases: even pitch 8 has read only 800 of the
            // 3000 samples.
            mixer->SetPitch(id, c.pitchLater);
            (mixer == &mixed ? a : b) = id;
        }
        std::vector<float> skippedMix(2 * c.skipped);
        mixed.Mix(skippedMix.data(), c.skipped);
        advanced.Advance(c.skipped);
        EXPECT_EQ(advanced.MixedFrames(), mixed.MixedFrames());
        // Compared with the other mixer rather than with a value in the table, so the cases need
        // not say whether the voice survives.
        EXPECT_EQ(advanced.IsPlaying(b), mixed.IsPlaying(a));
        std::vector<float> afterMixed(2 * 100), afterAdvanced(2 * 100);
        mixed.Mix(afterMixed.data(), 100);
        advanced.Mix(afterAdvanced.data(), 100);
        EXPECT_EQ(afterAdvanced, afterMixed) << "the voice reads on from the same place";
    }
}

// Advancing many frames at once must land on the very position, to the bit, that stepping
// frame by frame reaches, and end the sound on the same frame: a sound's end decides when a
// game hears that it finished.
TEST(AudioMixerTest, AdvancingAtOnceLandsWhereFrameByFrameDoes) {
    const AudioClip ramp = Ramp(2000);
    for (const float pitch : {0.05f, 0.3f, 0.71f, 1.0f, 1.37f, 2.5f, 7.9f, 8.0f}) {
        for (const float first : {1.0f, 0.3f, 1.37f}) {  // the pitch of the first 37 frames
            SCOPED_TRACE(::testing::Message() << "pitch " << first << " then " << pitch);
            AudioMixer stepped, skipped;
            const VoiceId a = stepped.Play(ramp, {1, first, 0});
            const VoiceId b = skipped.Play(ramp, {1, first, 0});
            // An uneven start: at pitch 0.3 these 37 frames end near position 11.1, so the second
            // pitch has to go on from a fraction. A shortcut that holds only for whole positions
            // would fail.
            stepped.Advance(37);
            skipped.Advance(37);
            stepped.SetPitch(a, pitch);
            skipped.SetPitch(b, pitch);
            // The chunks add up, to 44835 frames after the last. Even the slowest pitch, 0.05,
            // passes the end of the 2000 samples by then (about 2242), so each pair of pitches is
            // compared both while playing and after the end.
            for (const std::size_t chunk : {1u, 99u, 735u, 4000u, 40000u}) {
                for (std::size_t frame = 0; frame < chunk; ++frame) stepped.Advance(1);
                skipped.Advance(chunk);
                ASSERT_EQ(skipped.IsPlaying(b), stepped.IsPlaying(a)) << "after " << chunk;
                // Compared for equality and not for nearness: a single multiplication may round
                // differently from many small additions, and the jump has to match the additions.
                ASSERT_EQ(skipped.PlayPosition(b), stepped.PlayPosition(a)) << "after " << chunk;
            }
        }
    }
}

TEST(AudioMixerTest, MixingABlockAllocatesNothing) {
    const AudioClip clip = Ramp(44100);
    AudioMixer mixer;
    // The pitches differ from voice to voice and are mostly fractional, so the interpolating path
    // is covered as well.
    for (std::size_t i = 0; i < AudioMixer::kVoiceCount; ++i) {
        mixer.Play(clip, {0.1f, 0.5f + 0.05f * static_cast<float>(i), 0});
    }
    // Made before the count is taken, so the test's own buffer is not counted.
    std::vector<float> block(2 * 1024);
    const uint64_t before = testing::AllocationCount();
    for (int i = 0; i < 10; ++i) mixer.Mix(block.data(), 1024);
    mixer.Play(clip);  // a full mixer's replacement, too
    mixer.Mix(block.data(), 1024);
    // Only the difference matters, since the counter already holds what the setup allocated.
    EXPECT_EQ(testing::AllocationCount() - before, 0u);
}

// The loudest sample of an interleaved block, and of one side of it.
float PeakOf(const std::vector<float>& block, std::size_t from = 0, std::size_t side = 2) {
    float peak = 0;
    for (std::size_t i = from; i < block.size(); ++i) {
        // `side` is 0 for the left, 1 for the right and 2 for both. `from` counts single samples,
        // not frames, so a start at frame n is 2n.
        if (side == 2 || i % 2 == side) peak = std::max(peak, std::fabs(block[i]));
    }
    return peak;
}

TEST(AudioMixerTest, TheLimiterHoldsABurstBelowTheCeilingThenLetsGo) {
    // Three seconds long, so the quiet voice outlasts the burst and the recovery, and a drop in
    // its level can only come from the limiter.
    const AudioClip quiet = Constant(3 * kAudioSampleRate, 0.2f);
    const AudioClip loud = Constant(kAudioSampleRate / 10, 1);
    AudioMixer mixer;
    // A quiet voice on the right alone, then a burst of six loud ones on the left over it.
    mixer.Play(quiet, {1, 1, 1});
    std::vector<float> before(2 * 1000);
    mixer.Mix(before.data(), 1000);
    // Exact equality: with a hard pan and a limiter gain of exactly 1, the sample must come
    // through without any rounding.
    EXPECT_EQ(PeakOf(before, 0, 1), 0.2f) << "a quiet mix passes untouched";
    EXPECT_EQ(mixer.LimiterGain(), 1.0f);
    for (int i = 0; i < 6; ++i) mixer.Play(loud, {1, 1, -1});
    std::vector<float> burst(2 * kAudioSampleRate / 10);
    mixer.Mix(burst.data(), kAudioSampleRate / 10);
    EXPECT_LE(PeakOf(burst), AudioMixer::kCeiling) << "no sample passes the ceiling";
    EXPECT_GT(PeakOf(burst), 0.99f * AudioMixer::kCeiling) << "the burst is turned down, not off";
    // One gain for both sides: the quiet right side goes down with the loud left one.
    EXPECT_NEAR(burst.back() / burst[burst.size() - 2], 0.2f / 6, 1e-4);
    // Half a second after the burst the quiet voice is back at its level.
    std::vector<float> after(2 * kAudioSampleRate / 2);
    // The loud clips are exactly as long as the block before, so from the first frame here only
    // the quiet voice is left.
    mixer.Mix(after.data(), kAudioSampleRate / 2);
    // The peak covers the whole half second, so the gain must still be a little below 1 at its
    // end, while the next check wants it within 2 percent: the last sample lies between 0.196 and
    // 0.2.
    EXPECT_LT(PeakOf(after, 0, 1), 0.2f) << "the gain comes back gradually";
    EXPECT_NEAR(after.back(), 0.2f, 0.2f * 0.02f);
}

TEST(AudioMixerTest, ALoopStartsOverUntilStoppedAndIsGivenUpLast) {
    const AudioClip ramp = Ramp(100);
    AudioMixer mixer;
    VoiceSettings looped{1, 1, -1};
    looped.loop = true;
    const VoiceId id = mixer.Play(ramp, looped);
    std::vector<float> block(2 * 250);
    // Two and a half rounds of the 100 samples: frame 100 reads sample 0 again and frame 249 reads
    // sample 49.
    mixer.Mix(block.data(), 250);
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_NEAR(block[2 * 99], 0.099f, 1e-6);
    EXPECT_NEAR(block[2 * 100], 0, 1e-6) << "at its end it starts over";
    EXPECT_NEAR(block[2 * 249], 0.049f, 1e-6);
    // The loop is the quietest voice, yet a full mixer gives up another.
    const AudioClip clip = Constant(1000, 0.01f);
    mixer.SetVolume(id, 0.01f);
    // Starts at 1 because the loop already holds one voice. These fill the mixer to the last place
    // without pushing anything out.
    for (std::size_t i = 1; i < AudioMixer::kVoiceCount; ++i) mixer.Play(clip, {0.5f, 1, 0});
    // One sound too many. By volume alone the loop, at 0.01 against 0.5, would be the one to go.
    mixer.Play(clip, {0.5f, 1, 0});
    EXPECT_TRUE(mixer.IsPlaying(id)) << "a new sound in a full mixer";
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

// Advancing a loop at once lands where stepping frame by frame does, at every pitch: the music
// keeps its place whether the mix is heard or not.
TEST(AudioMixerTest, AdvancingALoopLandsWhereFrameByFrameDoes) {
    const AudioClip ramp = Ramp(500);
    for (const float pitch : {1.0f, 0.3f, 1.37f, 2.5f, 8.0f}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << pitch);
        // Three ways over the same frames: single steps as the reference, one jump, and a real
        // mix.
        AudioMixer stepped, skipped, mixed;
        VoiceSettings looped{1, pitch, 0};
        looped.loop = true;
        const VoiceId a = stepped.Play(ramp, looped);
        const VoiceId b = skipped.Play(ramp, looped);
        const VoiceId c = mixed.Play(ramp, looped);
        std::vector<float> block(2 * 4000);
        // At pitch 1 the first two chunks end exactly on the loop's seam (1 + 499 = 500) and the
        // third is one whole round. The last chunk at pitch 8 covers 32000 samples, 64 rounds in
        // one call, so wrapping only once would not do.
        for (const std::size_t chunk : {1u, 499u, 500u, 735u, 4000u}) {
            for (std::size_t frame = 0; frame < chunk; ++frame) stepped.Advance(1);
            skipped.Advance(chunk);
            mixed.Mix(block.data(), chunk);
            ASSERT_TRUE(skipped.IsPlaying(b));
            ASSERT_EQ(skipped.PlayPosition(b), stepped.PlayPosition(a)) << "after " << chunk;
            ASSERT_EQ(mixed.PlayPosition(c), stepped.PlayPosition(a)) << "after " << chunk;
        }
    }
}

struct FadeCase {
    const char* name;
    float from;  // the voice's volume before the fade
    float to;    // the fade's end
    int frames;  // its length, in frames of sound (0: at once)
    bool stop;   // whether the sound ends there
    int mixed;   // frames mixed in one block
};

class AudioMixerFadeCases : public ::testing::TestWithParam<FadeCase> {};

// A steady clip faded: the volume moves evenly from where it was to where it goes, so no two
// frames differ by more than one step of it, and from the fade's end the sound is steady at its
// new volume, or gone when the fade ends it.
TEST_P(AudioMixerFadeCases, TheVolumeGlidesEvenlyAndEndsWhereAsked) {
    const FadeCase& c = GetParam();
    // Longer than any case mixes, so a sound that has ended was ended by its fade and not by its
    // clip.
    const AudioClip clip = Constant(20000, 0.5f);
    AudioMixer mixer;
    const VoiceId id = mixer.Play(clip, {c.from, 1, 0});
    // Fade takes seconds, while the cases count frames so that the checks can index the block
    // directly.
    ASSERT_TRUE(mixer.Fade(id, c.to, static_cast<float>(c.frames) / kAudioSampleRate, c.stop));
    std::vector<float> block(2 * static_cast<std::size_t>(c.mixed));
    mixer.Mix(block.data(), block.size() / 2);
    const float unit = 0.5f * kCentre;  // the clip at volume 1, on one side
    // A fade without length is already at its new volume on the first frame, so there is no start
    // to check.
    if (c.frames > 0) {
        EXPECT_NEAR(block[0], c.from * unit, 1e-6f) << "from where it was";
    }
    // The even change per frame on one side. Fading from 0 to 1 over 4410 frames gives 0.35355 /
    // 4410, about 0.00008.
    const float step = c.frames > 0 ? std::fabs(c.to - c.from) * unit / c.frames : 0;
    float largest = 0;
    for (std::size_t i = 2; i < block.size(); i += 2) {
        // Only the glide itself is measured. Where the fade has no length the loop stops at once
        // and `largest` stays 0.
        if (i / 2 >= static_cast<std::size_t>(c.frames)) break;
        largest = std::max(largest, std::fabs(block[i] - block[i - 2]));
    }
    EXPECT_LE(largest, step * 1.01f + 1e-7f) << "no frame jumps";
    const std::size_t half = static_cast<std::size_t>(c.frames) / 2;
    // Skipped when the middle lies beyond the mixed frames: a fade of 8000 has it at frame 4000,
    // just past a block of 4000.
    if (c.frames > 1 && half < block.size() / 2) {
        EXPECT_NEAR(block[2 * half], (c.from + c.to) / 2 * unit, 2 * step + 1e-6f) << "halfway";
    }
    // One frame past the end, which leaves room for the length in seconds to round to a
    // neighbouring frame.
    const std::size_t after = static_cast<std::size_t>(c.frames) + 1;
    if (after < block.size() / 2) {
        EXPECT_NEAR(block[2 * after], c.stop ? 0 : c.to * unit, 1e-6f) << "after the fade";
    }
    // A stopping fade ends the sound only once its full length has been mixed. A fade that doesn't
    // stop leaves it playing, even at volume 0.
    EXPECT_EQ(mixer.IsPlaying(id), !c.stop || c.mixed < c.frames);
    if (mixer.IsPlaying(id) && c.mixed >= c.frames) {
        EXPECT_FLOAT_EQ(mixer.Volume(id), c.to);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fades, AudioMixerFadeCases,
    ::testing::Values(FadeCase{"in_from_silence", 0, 1, 4410, false, 6000},
                      FadeCase{"out_to_silence_and_end", 1, 0, 2205, true, 3000},
                      FadeCase{"out_and_on_at_nothing", 0.8f, 0, 1000, false, 1500},
                      FadeCase{"down_to_a_lower_volume", 1, 0.25f, 3000, false, 4000},
                      FadeCase{"at_once", 1, 0.3f, 0, false, 100},
                      FadeCase{"at_once_and_end", 1, 0, 0, true, 100},
                      FadeCase{"halfway_through_a_block", 0, 1, 8000, false, 4000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixerTest, AFadeIsTheSameWhateverTheBlocksAndWhetherMixedOrAdvanced) {
    const AudioClip ramp = Ramp(20000);
    // Renders 6000 frames after skipping `skipped` of them without mixing. With 0 the fade is
    // heard from its first frame.
    auto render = [&](std::size_t block, std::size_t skipped) {
        AudioMixer mixer;
        const VoiceId id = mixer.Play(ramp, {0.9f, 1, 0.3f});
        mixer.Fade(id, 0.1f, 0.1f);
        mixer.Advance(skipped);
        std::vector<float> out(2 * 6000);
        for (std::size_t at = 0; at < 6000; at += block) {
            mixer.Mix(out.data() + 2 * at, std::min(block, 6000 - at));
        }
        return out;
    };
    const std::vector<float> whole = render(6000, 0);
    for (std::size_t block : {1u, 7u, 735u, 1024u}) {
        EXPECT_EQ(render(block, 0), whole) << "blocks of " << block;
    }
    // Advanced past part of the fade, the voice plays on as a mix would have left it.
    AudioMixer mixed;
    const VoiceId id = mixed.Play(ramp, {0.9f, 1, 0.3f});
    mixed.Fade(id, 0.1f, 0.1f);
    std::vector<float> skip(2 * 1500);
    mixed.Mix(skip.data(), 1500);
    std::vector<float> next(2 * 6000);
    mixed.Mix(next.data(), 6000);
    // Exact again: the fade has to move on while advancing just as it does while mixing, or the
    // volume of the first frame would already differ.
    EXPECT_EQ(render(6000, 1500), next);
}

TEST(AudioMixerTest, AFadeNeedsAPlayingSoundAndEndsWithSetVolume) {
    const AudioClip clip = Constant(5000, 0.5f);
    AudioMixer mixer;
    EXPECT_FALSE(mixer.Fade(0, 1, 1));
    EXPECT_FALSE(mixer.Fade(12345, 1, 1));
    const VoiceId id = mixer.Play(clip, {1, 1, 0});
    ASSERT_TRUE(mixer.Fade(id, 0, 0.05f, true));
    // Setting the volume drops the running fade together with its order to end the sound.
    EXPECT_TRUE(mixer.SetVolume(id, 0.5f));
    // 4000 of the clip's 5000 frames, so the clip cannot have run out when the sound is checked.
    std::vector<float> block(2 * 4000);
    mixer.Mix(block.data(), 4000);
    EXPECT_TRUE(mixer.IsPlaying(id)) << "the fade that would have ended it is over";
    EXPECT_NEAR(block.back(), 0.25f * kCentre, 1e-6f);
    // The call still succeeds because the sound is playing. Volume is read without mixing a frame
    // in between, so a length that is not a number has to count as none.
    EXPECT_TRUE(mixer.Fade(id, std::nanf(""), std::nanf("")));
    EXPECT_EQ(mixer.Volume(id), 0) << "nonsense fades to silence at once";
}

}  // namespace
}  // namespace sizeway
