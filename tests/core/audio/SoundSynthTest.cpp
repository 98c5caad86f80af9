// Clips made from recipes: their length, pitch and envelope follow the recipe, the same recipe
// always makes the same clip without touching the game's random source, and nonsense values
// make a clip (or none) instead of a fault. And the scene audio's runs and lanes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/audio/SceneAudio.h"
#include "core/audio/SoundSynth.h"
#include "core/base/Random.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"

namespace sizeway {
namespace {

SoundTone Tone(SoundWave wave, float start, float duration, float fromHz, float toHz) {
    SoundTone tone;
    tone.wave = wave;
    tone.start = start;
    tone.duration = duration;
    tone.startHz = fromHz;
    tone.endHz = toHz;
    tone.attack = 0;
    tone.release = 0;
    tone.gain = 0.5f;
    return tone;
}

// Upward zero crossings in [from, to) seconds: the frequency of a plain tone.
int Crossings(const AudioClip& clip, double from, double to) {
    int count = 0;
    const auto first = static_cast<std::size_t>(from * kAudioSampleRate);
    const auto last =
        std::min(clip.samples.size(), static_cast<std::size_t>(to * kAudioSampleRate));
    for (std::size_t i = first + 1; i < last; ++i) {
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++count;
    }
    return count;
}

float Peak(const AudioClip& clip, double from, double to) {
    float peak = 0;
    const auto first = static_cast<std::size_t>(from * kAudioSampleRate);
    const auto last =
        std::min(clip.samples.size(), static_cast<std::size_t>(to * kAudioSampleRate));
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, std::fabs(clip.samples[i]));
    return peak;
}

TEST(SoundSynthTest, ToneLengthPitchAndSweepFollowTheRecipe) {
    SoundRecipe recipe;
    recipe.tones = {Tone(SoundWave::Sine, 0, 0.5f, 440, 440),
                    Tone(SoundWave::Square, 0.6f, 0.4f, 200, 800)};
    const AudioClip clip = Synthesize(recipe);
    EXPECT_NEAR(clip.Seconds(), 1.0, 1.0 / kAudioSampleRate) << "the last tone's end";
    EXPECT_NEAR(Crossings(clip, 0, 0.5), 220, 2) << "440 Hz over half a second";
    EXPECT_EQ(Peak(clip, 0.5, 0.6), 0) << "nothing between the tones";
    // An exponential sweep from 200 to 800 Hz over 0.4 s: its first tenth of a second holds
    // 0.4 * 200 * (4^0.25 - 1) / ln 4 = 24 cycles, its last 0.4 * 200 * (4 - 4^0.75) / ln 4 = 68
    // (a linear sweep would give 27 and 63).
    EXPECT_NEAR(Crossings(clip, 0.6, 0.7), 24, 1);
    EXPECT_NEAR(Crossings(clip, 0.9, 1.0), 68, 1);
}

TEST(SoundSynthTest, EnvelopeRisesFadesAndDecays) {
    SoundRecipe recipe;
    SoundTone tone = Tone(SoundWave::Square, 0, 1, 100, 100);
    tone.attack = 0.1f;
    tone.release = 0.2f;
    recipe.tones = {tone};
    const AudioClip held = Synthesize(recipe);
    EXPECT_LT(Peak(held, 0, 0.01), 0.06) << "the attack starts near silence";
    EXPECT_NEAR(Peak(held, 0.4, 0.5), 0.5, 1e-3) << "held at the tone's gain";
    EXPECT_LT(Peak(held, 0.99, 1.0), 0.03) << "the release ends near silence";

    recipe.tones[0].decay = 0.1f;
    recipe.tones[0].attack = 0;
    const AudioClip decaying = Synthesize(recipe);
    EXPECT_NEAR(Peak(decaying, 0.1, 0.11), 0.5f * std::exp(-1.0f), 0.01) << "e-fold each 0.1 s";
}

TEST(SoundSynthTest, TheSameRecipeMakesTheSameClipAndDrawsNoGameRandom) {
    SoundRecipe recipe;
    recipe.name = "wall";
    recipe.tones = {Tone(SoundWave::Noise, 0, 0.3f, 2000, 300),
                    Tone(SoundWave::Saw, 0, 0.2f, 90, 60)};
    Random::Seed(11);
    const float expected = Random::Value();
    Random::Seed(11);
    const AudioClip first = Synthesize(recipe);
    EXPECT_EQ(Random::Value(), expected) << "the game's draws are untouched";
    EXPECT_EQ(Synthesize(recipe).samples, first.samples);
    EXPECT_GT(Peak(first, 0, 0.3), 0.05) << "the noise sounds";
    for (float sample : first.samples) ASSERT_LE(std::fabs(sample), 1.0f);
}

TEST(SoundSynthTest, NonsenseValuesAreTamedNotFaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        SoundTone tone;
        double maxSeconds;
    };
    const Case cases[] = {
        {"negative duration", Tone(SoundWave::Sine, 0, -1, 440, 440), 0},
        {"no duration", Tone(SoundWave::Sine, 0.2f, nan, 440, 440), 0.2},
        {"endless tone", Tone(SoundWave::Sine, 0, inf, 440, 440), kMaxRecipeSeconds},
        {"late start", Tone(SoundWave::Sine, 1e9f, 1, 440, 440), kMaxRecipeSeconds},
        {"silly pitches", Tone(SoundWave::Triangle, 0, 0.1f, -5, nan), 0.1},
        {"huge gain",
         [nan] {
             SoundTone t = Tone(SoundWave::Square, 0, 0.1f, 300, 300);
             t.gain = 1e9f;
             t.attack = 5;
             t.release = -2;
             t.decay = nan;
             return t;
         }(),
         0.1},
    };
    for (const Case& c : cases) {
        SoundRecipe recipe;
        recipe.volume = c.maxSeconds > 0.15 ? 1 : nan;
        recipe.tones = {c.tone};
        const AudioClip clip = Synthesize(recipe);
        EXPECT_LE(clip.Seconds(), c.maxSeconds + 1e-3) << c.name;
        EXPECT_EQ(SynthesizedLength(recipe), clip.samples.size()) << c.name;
        for (float sample : clip.samples) {
            ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) <= 1) << c.name;
        }
    }
}

TEST(SoundSynthTest, TheLengthIsKnownWithoutMakingTheSound) {
    SoundRecipe recipe;
    EXPECT_EQ(SynthesizedLength(recipe), Synthesize(recipe).samples.size()) << "no tones";
    // Tones that overlap, follow a gap, and end before an earlier, longer one.
    recipe.tones = {Tone(SoundWave::Sine, 0, 0.3f, 440, 880),
                    Tone(SoundWave::Noise, 0.1f, 0.05f, 900, 200),
                    Tone(SoundWave::Saw, 0.45f, 0.2f, 200, 200),
                    Tone(SoundWave::Square, 0.5f, 0.01f, 300, 300)};
    EXPECT_EQ(SynthesizedLength(recipe), Synthesize(recipe).samples.size());
    EXPECT_EQ(SynthesizedLength(recipe), static_cast<std::size_t>(0.45f * kAudioSampleRate) +
                                             static_cast<std::size_t>(0.2f * kAudioSampleRate));
}

// A held sine is made by turning one angle each sample and its fade by one factor: over a whole
// clip it stays on the wave and the fade the formulas give.
TEST(SoundSynthTest, AHeldSineStaysOnItsWaveAndFadeToTheEnd) {
    const struct {
        const char* name;
        float hz;
        float seconds;
        float decay;
    } cases[] = {
        {"a low note that fades", 110, 1, 0.3f},
        {"a high note held to the longest clip", 3520, 4, 0},
        {"a quick fade", 880, 0.5f, 0.01f},
    };
    for (const auto& c : cases) {
        SoundRecipe recipe;
        SoundTone tone = Tone(SoundWave::Sine, 0, c.seconds, c.hz, c.hz);
        tone.decay = c.decay;
        recipe.tones = {tone};
        const AudioClip clip = Synthesize(recipe);
        ASSERT_EQ(clip.samples.size(), static_cast<std::size_t>(c.seconds * kAudioSampleRate));
        double worst = 0;
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            const double t = static_cast<double>(i) / kAudioSampleRate;
            const double fade = c.decay > 0 ? std::exp(-t / c.decay) : 1;
            const double wave = std::sin(6.283185307179586 * c.hz * t);
            worst = std::max(worst, std::fabs(clip.samples[i] - 0.5 * wave * fade));
        }
        EXPECT_LT(worst, 1e-5) << c.name;
    }
}

// A clip's length by its recipe: a sound is cut at 4 s, a loop (music) at 16 s, and the least
// length keeps a loop's period when its last notes end before it.
TEST(SoundSynthTest, ALoopMayRunLongerAndKeepsItsPeriod) {
    const struct {
        const char* name;
        bool loop;
        float length;
        float toneEnd;  // the one tone lasts from 0 to here
        double seconds;
    } cases[] = {
        {"a sound is cut at 4 s", false, 0, 6, 4},
        {"a loop runs on to 6 s", true, 0, 6, 6},
        {"a loop is cut at 16 s", true, 0, 20, 16},
        {"a loop's period outlasts its notes", true, 8, 1, 8},
        {"a period shorter than the notes", true, 0.5f, 1, 1},
        {"a sound may have a least length too", false, 2, 0.5f, 2},
        {"a least length beyond the cut", false, 9, 0.5f, 4},
        {"a length that is not a number", true, std::nanf(""), 1, 1},
        {"a negative length", true, -3, 1, 1},
    };
    for (const auto& c : cases) {
        SoundRecipe recipe;
        recipe.loop = c.loop;
        recipe.length = c.length;
        recipe.tones = {Tone(SoundWave::Sine, 0, c.toneEnd, 440, 440)};
        const AudioClip clip = Synthesize(recipe);
        EXPECT_NEAR(clip.Seconds(), c.seconds, 1e-4) << c.name;
        EXPECT_EQ(SynthesizedLength(recipe), clip.samples.size()) << c.name;
        EXPECT_GT(Peak(clip, 0, 0.5), 0.4f) << c.name << ": the tone sounds";
    }
}

// With nobody to hear the mix, a recipe becomes silence of its length: its voices end on the
// frame a synthesized one's would.
TEST(SoundSynthTest, AClipMadeInStepsIsTheClipMadeAtOnce) {
    SoundRecipe chord;
    chord.name = "chord";
    chord.tones = {Tone(SoundWave::Noise, 0, 0.2f, 3000, 200),
                   Tone(SoundWave::Sine, 0.05f, 0.3f, 440, 440),
                   Tone(SoundWave::Square, 0.1f, 0.1f, 200, 900),
                   Tone(SoundWave::Noise, 0.12f, 0.05f, 700, 700)};
    chord.tones[1].decay = 0.1f;
    chord.tones[1].attack = 0.02f;
    chord.tones[2].release = 0.03f;
    SoundRecipe loud = chord;
    loud.name = "loud";
    loud.volume = 3;  // clipped at the end, after every tone is in
    SoundRecipe loop;
    loop.name = "loop";
    loop.loop = true;
    loop.length = 1.5f;
    loop.tones = {Tone(SoundWave::Triangle, 0.9f, 0.4f, 330, 330),
                  Tone(SoundWave::Saw, 0, 0.1f, 800, 400),
                  Tone(SoundWave::Sine, 0.3f, 0, 500, 500)};
    SoundRecipe silent;
    silent.length = 0.01f;
    const struct {
        const char* name;
        const SoundRecipe& recipe;
    } recipes[] = {{"tones that overlap", chord},
                   {"clipped", loud},
                   {"a loop longer than its tones, one of them empty", loop},
                   {"no tones, a length", silent},
                   {"nothing at all", SoundRecipe{}}};
    // Steps that end inside a tone, at odd places, and one that takes everything.
    const std::size_t shares[] = {1, 97, 4096, std::size_t{1} << 24};
    for (const auto& c : recipes) {
        const AudioClip whole = Synthesize(c.recipe);
        for (const std::size_t share : shares) {
            SoundSynthesis synthesis(c.recipe);
            for (int steps = 0; !synthesis.Step(share); ++steps) {
                ASSERT_LT(steps, 1 << 20) << c.name << ": the steps never end";
            }
            EXPECT_TRUE(synthesis.Done()) << c.name;
            EXPECT_EQ(synthesis.Finish().samples, whole.samples) << c.name << ", " << share;
        }
    }
}

// The steps a synthesis of `recipe` takes with `share` a step.
int StepsOf(const SoundRecipe& recipe, std::size_t share) {
    SoundSynthesis synthesis(recipe);
    int steps = 1;
    while (!synthesis.Step(share) && steps < 1000000) ++steps;
    return steps;
}

TEST(SoundSynthTest, AStepMakesItsShareOfTheTonesAndThenOfTheVolumesPass) {
    SoundRecipe held;
    held.name = "row";
    for (int i = 0; i < 4; ++i) {
        held.tones.push_back(Tone(SoundWave::Saw, 0.1f * static_cast<float>(i), 0.1f, 440, 440));
    }
    const std::size_t clip = Synthesize(held).samples.size();
    const std::size_t made = 4 * 4410 + clip;  // every tone's samples, then the clip's once more
    const struct {
        std::size_t share;
        int steps;
    } cases[] = {
        {made, 1}, {made - 1, 2}, {4410, 8}, {1000, static_cast<int>((made + 999) / 1000)}};
    for (const auto& c : cases) EXPECT_EQ(StepsOf(held, c.share), c.steps) << c.share;

    // A gliding tone's samples cost more each (a power per sample): fewer go into a step.
    SoundRecipe glide = held;
    for (SoundTone& tone : glide.tones) tone.endHz = 880;
    EXPECT_GT(StepsOf(glide, 1000), 4 * StepsOf(held, 1000));
}

TEST(SceneAudioAhead, WaitingClipsAreMadeAheadAsTheyWouldBeOnTheirFirstPlay) {
    SoundRecipe two;
    two.name = "two";
    two.tones = {Tone(SoundWave::Sine, 0, 0.1f, 440, 440),
                 Tone(SoundWave::Noise, 0.05f, 0.1f, 900, 300)};
    SoundRecipe one;
    one.name = "one";
    one.tones = {Tone(SoundWave::Saw, 0, 0.05f, 220, 110)};
    Scene scene;
    SceneAudio& audio = scene.Audio();
    audio.AddRecipe("two", two);
    AudioClip given;
    given.samples.assign(100, 0.25f);
    audio.AddClip("given", given);
    audio.AddRecipe("one", one);
    EXPECT_EQ(audio.ReadyClipCount(), 1u);
    EXPECT_TRUE(audio.PrepareAhead(4410)) << "a part of the first waiting clip";
    EXPECT_EQ(audio.ReadyClipCount(), 1u);
    for (int turns = 0; audio.ReadyClipCount() < 3; ++turns) {
        ASSERT_LT(turns, 100);
        ASSERT_TRUE(audio.PrepareAhead(4410));
    }
    EXPECT_FALSE(audio.PrepareAhead(4410)) << "nothing is left to make";
    EXPECT_EQ(audio.FindClip("two")->samples, Synthesize(two).samples);
    EXPECT_EQ(audio.FindClip("one")->samples, Synthesize(one).samples);

    // A clip played half made is finished then, the same clip.
    Scene played;
    played.Audio().AddRecipe("two", two);
    ASSERT_TRUE(played.Audio().PrepareAhead(1000));
    EXPECT_EQ(played.Audio().ReadyClipCount(), 0u);
    EXPECT_NE(played.Audio().Play("two", {}, false, 0, 0), 0u);
    EXPECT_EQ(played.Audio().FindClip("two")->samples, Synthesize(two).samples);

    // A recipe replaced half made starts over as the new one.
    Scene replaced;
    replaced.Audio().AddRecipe("two", two);
    ASSERT_TRUE(replaced.Audio().PrepareAhead(1000));
    replaced.Audio().AddRecipe("two", one);
    EXPECT_EQ(replaced.Audio().FindClip("two")->samples, Synthesize(one).samples);

    // Nothing is made ahead where nothing hears it, nor while the sound is off.
    Scene unheard;
    unheard.Audio().SetUnheard(true);
    unheard.Audio().AddRecipe("two", two);
    EXPECT_FALSE(unheard.Audio().PrepareAhead(1 << 20));
    EXPECT_EQ(unheard.Audio().ReadyClipCount(), 0u);
    Scene muted;
    muted.Audio().AddRecipe("two", two);
    muted.Audio().Mixer().SetMuted(true);
    EXPECT_FALSE(muted.Audio().PrepareAhead(1 << 20));
    muted.Audio().Mixer().SetMuted(false);
    EXPECT_TRUE(muted.Audio().PrepareAhead(1 << 20)) << "once the sound is on again";
    EXPECT_EQ(muted.Audio().ReadyClipCount(), 1u);
}

TEST(SceneAudioUnheard, RecipesKeepTheirLengthInSilence) {
    SoundRecipe recipe;
    recipe.tones = {Tone(SoundWave::Sine, 0.02f, 0.07f, 440, 660)};
    Scene heard, unheard;
    unheard.Audio().SetUnheard(true);
    for (Scene* scene : {&heard, &unheard}) scene->Audio().AddRecipe("ping", recipe);
    const AudioClip* silent = unheard.Audio().FindClip("ping");
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->Frames(), heard.Audio().FindClip("ping")->samples.size());
    EXPECT_DOUBLE_EQ(silent->Seconds(), heard.Audio().FindClip("ping")->Seconds());
    EXPECT_TRUE(silent->samples.empty()) << "silence keeps no samples";
    const VoiceId a = heard.Audio().Play("ping", {1, 1.37f, 0}, false, 0, 0);
    const VoiceId b = unheard.Audio().Play("ping", {1, 1.37f, 0}, false, 0, 0);
    ASSERT_NE(b, 0u) << "a silent clip plays";
    int heardFrames = 0, unheardFrames = 0;
    while (heard.Audio().Mixer().IsPlaying(a) && heardFrames < 100000) {
        heard.Audio().Mixer().Advance(1);
        ++heardFrames;
    }
    while (unheard.Audio().Mixer().IsPlaying(b) && unheardFrames < 100000) {
        unheard.Audio().Mixer().Advance(1);
        ++unheardFrames;
    }
    EXPECT_GT(heardFrames, 0);
    EXPECT_EQ(unheardFrames, heardFrames);
}

TEST(SceneAudioUnheard, SilenceMixedAddsNothingAndEndsOnTime) {
    // A mix that runs after all (a front end that hears while the scene was told otherwise)
    // reads no samples of a silent clip, and its voices end where they would unmixed.
    SoundRecipe recipe;
    recipe.tones = {Tone(SoundWave::Sine, 0.0f, 0.05f, 440, 440)};
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Scene mixed, advanced;
        for (Scene* scene : {&mixed, &advanced}) {
            scene->Audio().SetUnheard(true);
            scene->Audio().AddRecipe("hum", recipe);
        }
        VoiceSettings settings{1, 1.37f, 0};
        settings.loop = loop;
        const VoiceId m = mixed.Audio().Play("hum", settings, false, 0, 0);
        const VoiceId a = advanced.Audio().Play("hum", settings, false, 0, 0);
        mixed.Audio().Mixer().Fade(m, 0.5f, 0.01f);
        advanced.Audio().Mixer().Fade(a, 0.5f, 0.01f);
        float block[2 * 64];
        int frames = 0;
        while (mixed.Audio().Mixer().IsPlaying(m) && frames < 4000) {
            mixed.Audio().Mixer().Mix(block, 64);
            advanced.Audio().Mixer().Advance(64);
            for (float sample : block) ASSERT_EQ(sample, 0.0f);
            ASSERT_EQ(advanced.Audio().Mixer().IsPlaying(a), mixed.Audio().Mixer().IsPlaying(m))
                << "at frame " << frames;
            frames += 64;
        }
        if (loop) {
            EXPECT_TRUE(mixed.Audio().Mixer().IsPlaying(m)) << "a loop goes round";
        } else {
            EXPECT_LT(frames, 4000);
        }
    }
}

class SceneAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioClip clip;
        clip.samples.assign(4410, 1.0f);
        audio().AddClip("coin", clip, {0.5f, 1, 3});
        audio().AddClip("thud", clip);
        listener.GetTransform().SetPosition({-2.5f, 0, 0});
    }
    SceneAudio& audio() { return scene.Audio(); }
    // How fast the sound started now plays: frames until it ends against the clip's length.
    double RateOf(double now) {
        audio().Mixer().StopAll();
        const VoiceId id = audio().Play("coin", {}, false, 0, now);
        float frame[2];
        int frames = 0;
        while (audio().Mixer().IsPlaying(id) && frames < 10000) {
            audio().Mixer().Mix(frame, 1);
            ++frames;
        }
        return 4410.0 / frames;
    }
    // The left and right gains of a sound started at world x `x`.
    std::pair<float, float> GainsAt(float x) {
        audio().Mixer().StopAll();
        audio().Play("thud", {}, true, x, 0);
        float frame[2];
        audio().Mixer().Mix(frame, 1);
        return {frame[0], frame[1]};
    }

    Scene scene;
    GameObject& listener = scene.CreateObject("Listener");
};

TEST_F(SceneAudioTest, QuickRepeatsClimbInPitchAndAPauseStartsOver) {
    const double semitone = std::pow(2.0, 1 / 12.0);
    const struct {
        double at;
        double rate;
    } plays[] = {{0.0, 1},
                 {0.2, semitone},
                 {0.4, semitone * semitone},
                 {0.6, std::pow(semitone, 3)},
                 {0.8, std::pow(semitone, 3)},  // no higher than the last step
                 {2.0, 1}};                     // a pause starts the run over
    for (const auto& play : plays) EXPECT_NEAR(RateOf(play.at), play.rate, 0.01) << play.at;
}

TEST_F(SceneAudioTest, TheOtherLanePlaysQuieterAndToItsSide) {
    const float centre = 0.70710678f;
    // Without a listener every sound plays as set.
    EXPECT_NEAR(GainsAt(2.5f).first, centre, 1e-4);
    audio().SetListener({&listener.GetTransform(), 5, 0.45f, 0.8f});
    const auto own = GainsAt(-2.5f);
    EXPECT_NEAR(own.first, centre, 1e-4) << "the listener's lane: as set";
    EXPECT_NEAR(own.second, centre, 1e-4);
    const auto other = GainsAt(2.5f);
    EXPECT_LT(other.first, 0.45f * 0.35f) << "the other lane, to the right: little on the left";
    EXPECT_GT(other.second, 0.45f * 0.9f);
    EXPECT_LT(other.first * other.first + other.second * other.second, 0.45f * 0.45f + 1e-4);
    const auto left = GainsAt(-7.5f);
    EXPECT_NEAR(left.first, other.second, 1e-4) << "a lane to the left mirrors it";
}

TEST_F(SceneAudioTest, ClipsAreFoundReplacedAndCleared) {
    EXPECT_EQ(audio().Play("nothing", {}, false, 0, 0), 0u) << "an unknown clip plays nothing";
    const VoiceId playing = audio().Play("thud", {}, false, 0, 0);
    AudioClip louder;
    louder.samples.assign(10, 0.5f);
    audio().AddClip("thud", louder);
    EXPECT_FALSE(audio().Mixer().IsPlaying(playing)) << "the replaced clip's voices stop";
    EXPECT_EQ(audio().FindClip("thud")->samples.size(), 10u);
    EXPECT_EQ(audio().ClipCount(), 2u);
    audio().Play("thud", {}, false, 0, 0);
    audio().ClearClips();
    EXPECT_EQ(audio().FindClip("thud"), nullptr);
    EXPECT_EQ(audio().Mixer().ActiveVoices(), 0u);
}

}  // namespace
}  // namespace sizeway
