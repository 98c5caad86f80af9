// The game's sound component: its recipes become the scene's clips, the stored switch decides
// whether anything sounds from the start, and the switch applies at once, also to what plays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AudioSource.h"
#include "core/EventChannel.h"
#include "core/GameObject.h"
#include "core/Preferences.h"
#include "core/Scene.h"
#include "core/SceneAudio.h"
#include "core/SoundSynth.h"
#include "sound/SoundMaster.h"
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
        master.recipes = {Beep("beep"), Beep("")};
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
        EXPECT_EQ(scene->Audio().ClipCount(), 1u) << "the nameless recipe is left out";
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

}  // namespace
}  // namespace sizeway
