// The game's sound component: its recipes become the scene's clips, the stored switch decides
// whether anything sounds from the start, and the switch applies at once, also to what plays;
// the music loop plays from its start to its stop while the sound is on. And the footsteps and
// shape ticks, which follow a runner's channels.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioSource.h"
#include "core/audio/SceneAudio.h"
#include "core/audio/SoundSynth.h"
#include "core/io/Preferences.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "sound/ShapeSound.h"
#include "sound/SoundMaster.h"
#include "sound/StepSound.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

SoundRecipe Beep(const std::string& name) {
    SoundRecipe recipe;
    recipe.name = name;
    SoundTone tone;
    tone.duration = 0.5f;
    recipe.tones = {tone};
    return recipe;
}

// Peak of the next tenth of a second of the mix.
float NextPeak(Scene& scene) {
    std::vector<float> block(2 * 4410);
    scene.Audio().Mixer().Mix(block.data(), 4410);
    float peak = 0;
    for (float sample : block) peak = std::max(peak, std::abs(sample));
    return peak;
}

class SoundMasterTest : public ::testing::Test {
  protected:
    // Wakes a scene whose SoundMaster holds a beep and a nameless recipe, with `stored` under
    // "useSound" (nothing stored when it is empty).
    SoundMaster& Wake(const std::string& stored) {
        if (stored == "text") {
            preferences.SetString("useSound", "off");
        } else if (!stored.empty()) {
            preferences.SetInt("useSound", std::stoi(stored));
        }
        scene = std::make_unique<Scene>();
        scene->SetPreferences(&preferences);
        scene->BeginBuild();
        GameObject& object = scene->CreateObject("Sound");
        SoundMaster& master = object.AddComponent<SoundMaster>();
        SoundRecipe music = Beep("music");
        music.loop = true;
        master.recipes = {Beep("beep"), Beep(""), music};
        master.music = "music";
        scene->EndBuild();
        return master;
    }

    testing::TempDirectory data{"sound-master"};
    Preferences preferences{data / "prefs.json"};
    std::unique_ptr<Scene> scene;
};

TEST_F(SoundMasterTest, TheStoredSwitchDecidesFromTheStart) {
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"", true}, {"1", true}, {"0", false}, {"7", true}, {"text", true}};
    for (const auto& c : cases) {
        preferences.DeleteAll();
        SoundMaster& master = Wake(c.stored);
        EXPECT_EQ(master.IsSoundOn(), c.on) << "stored: " << c.stored;
        EXPECT_EQ(scene->Audio().ClipCount(), 2u) << "the nameless recipe is left out";
        master.Play("beep");
        EXPECT_EQ(NextPeak(*scene) > 0.1f, c.on) << "stored: " << c.stored;
        EXPECT_EQ(preferences.HasKey("useSound"), *c.stored != 0) << "the switch is only read";
    }
}

TEST_F(SoundMasterTest, SwitchingAppliesAtOnce) {
    SoundMaster& master = Wake("");
    master.Play("beep");
    ASSERT_GT(NextPeak(*scene), 0.1f);
    master.SetSoundOn(false);
    EXPECT_EQ(NextPeak(*scene), 0) << "what played is silenced";
    master.Play("beep");
    EXPECT_EQ(NextPeak(*scene), 0) << "nothing new sounds";
    master.SetSoundOn(true);
    EXPECT_EQ(NextPeak(*scene), 0) << "what was silenced stays silent";
    master.Play("beep");
    EXPECT_GT(NextPeak(*scene), 0.1f);
}

TEST_F(SoundMasterTest, ASoundIsMadeWhenFirstPlayedAndAsItsRecipeSays) {
    SoundMaster& master = Wake("");
    EXPECT_EQ(scene->Audio().ReadyClipCount(), 0u) << "waking synthesizes nothing";
    master.SetSoundOn(false);
    master.Play("beep");
    EXPECT_EQ(scene->Audio().ReadyClipCount(), 0u) << "a muted play makes nothing either";
    master.SetSoundOn(true);
    master.Play("beep");
    EXPECT_EQ(scene->Audio().ReadyClipCount(), 1u);
    EXPECT_GT(NextPeak(*scene), 0.1f);
    ASSERT_NE(scene->Audio().FindClip("beep"), nullptr);
    EXPECT_EQ(scene->Audio().FindClip("beep")->samples, Synthesize(Beep("beep")).samples);
}

TEST_F(SoundMasterTest, ASourceBoundToAChannelPlaysItsClip) {
    Wake("");
    GameObject& runner = scene->CreateObject("Runner");
    AudioSource& source = runner.AddComponent<AudioSource>();
    source.clip = "beep";
    EventChannel<> onCoin;
    onCoin.AddListener(&source, &AudioSource::Play);
    onCoin.Raise();
    EXPECT_GT(NextPeak(*scene), 0.1f);
    scene->Audio().Mixer().StopAll();
    source.PlayClip("beep");
    source.Stop();
    EXPECT_EQ(NextPeak(*scene), 0) << "Stop ends the source's last sound";
    scene.reset();  // the clips go with the scene, after the sources
}

TEST_F(SoundMasterTest, TheMusicLoopsFromItsStartToItsStopWhileTheSoundIsOn) {
    SoundMaster& master = Wake("");
    EXPECT_FALSE(master.IsMusicPlaying()) << "no music before the race";
    master.StartMusic();
    ASSERT_TRUE(master.IsMusicPlaying());
    for (int i = 0; i < 12; ++i) NextPeak(*scene);  // 1.2 s: more than twice the loop
    EXPECT_TRUE(master.IsMusicPlaying()) << "it starts over at its end";
    EXPECT_GT(NextPeak(*scene), 0.1f);
    master.StartMusic();
    EXPECT_EQ(scene->Audio().Mixer().ActiveVoices(), 1u) << "started again, it plays on, once";
    master.SetSoundOn(false);
    EXPECT_FALSE(master.IsMusicPlaying()) << "off silences it";
    master.SetSoundOn(true);
    EXPECT_TRUE(master.IsMusicPlaying()) << "on again, it comes back";
    master.StopMusic();
    EXPECT_FALSE(master.IsMusicPlaying());
    EXPECT_EQ(NextPeak(*scene), 0);
    master.SetSoundOn(false);
    master.StartMusic();
    EXPECT_FALSE(master.IsMusicPlaying()) << "started with the sound off, it waits";
    master.SetSoundOn(true);
    EXPECT_TRUE(master.IsMusicPlaying());
    master.SetSoundOn(false);
    master.StopMusic();
    master.SetSoundOn(true);
    EXPECT_FALSE(master.IsMusicPlaying()) << "stopped while off, it stays stopped";
}

// With fades the music comes in and goes out over them: quieter in its first tenth of a second
// than later, still sounding (but no longer playing on) just after the stop, and gone once the
// fade is over; a start during the fade brings the same loop back rather than a second one.
TEST_F(SoundMasterTest, TheMusicFadesInAtItsStartAndOutAtItsStop) {
    SoundMaster& master = Wake("");
    master.musicFadeIn = 0.5f;
    master.musicFadeOut = 0.3f;
    master.StartMusic();
    const float first = NextPeak(*scene);
    for (int i = 0; i < 4; ++i) NextPeak(*scene);
    const float full = NextPeak(*scene);
    EXPECT_GT(first, 0) << "it sounds from the start";
    EXPECT_LT(first, 0.3f * full) << "but comes in gradually";
    master.StopMusic();
    EXPECT_FALSE(master.IsMusicPlaying()) << "on its way out";
    const float going = NextPeak(*scene);
    EXPECT_GT(going, 0.4f * full) << "not cut off";
    master.StartMusic();
    EXPECT_TRUE(master.IsMusicPlaying());
    EXPECT_EQ(scene->Audio().Mixer().ActiveVoices(), 1u) << "the same loop comes back up";
    for (int i = 0; i < 5; ++i) NextPeak(*scene);
    EXPECT_NEAR(NextPeak(*scene), full, 0.05f * full);
    master.StopMusic();
    for (int i = 0; i < 3; ++i) NextPeak(*scene);
    EXPECT_EQ(NextPeak(*scene), 0) << "gone after its fade";
    EXPECT_EQ(scene->Audio().Mixer().ActiveVoices(), 0u);
}

// How many sounds a row of runner positions (one a frame) starts, with a stride of 2.
TEST_F(SoundMasterTest, StepsFollowTheRunnersWayOneAStride) {
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::vector<float> positions;
        std::size_t steps;
    } cases[] = {
        {"the first position only starts the count", {5}, 0},
        {"standing still", {0, 0, 0, 0}, 0},
        {"one stride in one frame", {0, 2}, 1},
        {"short of a stride", {0, 0.5f, 1, 1.9f}, 0},
        {"frame by frame over three strides",
         {0, 0.7f, 1.4f, 2.1f, 2.8f, 3.5f, 4.2f, 4.9f, 6.3f},
         3},
        {"a new race, back at the start: counted anew, no step", {10, 0, 1.5f}, 0},
        {"placed far ahead: counted anew, no step", {0, 100, 101}, 0},
        {"not a number is not heard", {0, nan, 2}, 1},
    };
    for (const auto& c : cases) {
        Wake("");
        GameObject& runner = scene->CreateObject("Runner");
        StepSound& steps = runner.AddComponent<StepSound>();
        steps.clip = "beep";
        steps.stride = 2;
        for (float position : c.positions) steps.MoveTo(position);
        EXPECT_EQ(scene->Audio().Mixer().ActiveVoices(), c.steps) << c.name;
        scene.reset();
    }
}

TEST_F(SoundMasterTest, ShapeTicksMarkEachNotchOfTheScaleAndRiseWithIt) {
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::vector<float> scales;  // one a tenth of a second
        std::size_t ticks;
    } cases[] = {
        {"the first scale only sets the notch", {0.5f}, 0},
        {"within one notch", {0.5f, 0.52f, 0.6f, 0.55f}, 0},
        {"each new notch ticks", {0.5f, 0.63f, 0.76f, 0.9f, 0.76f}, 4},
        {"full height is the top notch", {0.9f, 1}, 0},
        {"beyond the range is its edge", {1, 5, -3, 0}, 1},
        {"not a number is not heard", {0.5f, nan, 0.5f}, 0},
    };
    for (const auto& c : cases) {
        Wake("");
        ShapeSound& shape = scene->CreateObject("Shape").AddComponent<ShapeSound>();
        shape.clip = "beep";
        for (float scale : c.scales) {
            shape.FollowScale(scale);
            scene->RunFrame(0.1f);
        }
        EXPECT_EQ(scene->Audio().Mixer().ActiveVoices(), c.ticks) << c.name;
        scene.reset();
    }
    // A quick sweep within one interval ticks once.
    Wake("");
    ShapeSound& shape = scene->CreateObject("Shape").AddComponent<ShapeSound>();
    shape.clip = "beep";
    for (float scale : {0.5f, 0.63f, 0.76f, 0.9f}) shape.FollowScale(scale);
    EXPECT_EQ(scene->Audio().Mixer().ActiveVoices(), 1u) << "a sweep within the interval";
    // Taller plays higher: the tick at the top ends sooner than the one at the bottom.
    auto framesOfTickAt = [&](float scale) {
        scene->Audio().Mixer().StopAll();
        shape._notch = 3;
        shape._lastTick = -1e9;
        shape.FollowScale(scale);
        int frames = 0;
        float frame[2];
        while (scene->Audio().Mixer().ActiveVoices() > 0 && frames < 100000) {
            scene->Audio().Mixer().Mix(frame, 1);
            ++frames;
        }
        return frames;
    };
    const int low = framesOfTickAt(0), high = framesOfTickAt(1);
    EXPECT_NEAR(static_cast<double>(low) / high, 2, 0.01) << "pitch 0.75 at 0, 1.5 at 1";
}

}  // namespace
}  // namespace sizeway
