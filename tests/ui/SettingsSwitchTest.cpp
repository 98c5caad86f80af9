// The settings window's switches read at a glance: each switch element takes the on or the off
// colour, its knob goes to the right end when on and the left end when off, and the caption moves
// to the free end; flipping one switch leaves the other as it was.

#include <string>

#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"
#include "ui/SettingsWindow.h"
#include "ui/UiFixture.h"

namespace sizeway::testing {
namespace {

class SettingsSwitchTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& root = scene.CreateTemplate("SettingsT");
        AddSwitch(root, "SoundButton", "SoundState");
        AddSwitch(root, "HapticButton", "HapticState");
        window = &MakeWindow<SettingsWindow>("SettingsWindow", root, false);
    }

    void AddSwitch(GameObject& root, const char* name, const char* state) {
        GameObject& element = scene.CreateObject(name, &root.GetTransform());
        element.AddComponent<RectTransform>();
        element.AddComponent<Image>();
        element.AddComponent<sizeway::Button>();
        GameObject& caption = scene.CreateObject(state, &element.GetTransform());
        caption.AddComponent<RectTransform>();
        caption.AddComponent<sizeway::Text>();
        scene.CreateObject("Knob", &element.GetTransform()).AddComponent<RectTransform>();
    }

    // What a glance at the switch `name` tells: on, off, or neither when its parts disagree.
    std::string Look(const char* name) const {
        Transform* element = window->windowObject->GetTransform().Find(name);
        const Color colour = element->GetGameObject().GetComponent<Image>()->color;
        float knob = 0, caption = 0;
        for (Transform* child : element->Children()) {
            const float x =
                child->GetGameObject().GetComponent<RectTransform>()->anchoredPosition.x;
            (child->GetGameObject().Name() == "Knob" ? knob : caption) = x;
        }
        if (colour == window->onColor && knob == window->knobTravel && caption < 0) return "on";
        if (colour == window->offColor && knob == -window->knobTravel && caption > 0) return "off";
        return "mixed";
    }

    SettingsWindow* window = nullptr;
};

TEST_F(SettingsSwitchTest, EachSwitchShowsItsStateByColourAndKnob) {
    ASSERT_NE(window->onColor, window->offColor);
    manager->OpenWindow("SettingsWindow");
    ASSERT_NE(window->windowObject, nullptr);
    EXPECT_EQ(Look("SoundButton"), "on") << "a switch never set is on";
    EXPECT_EQ(Look("HapticButton"), "on");

    window->SwitchSound();
    EXPECT_EQ(Look("SoundButton"), "off");
    EXPECT_EQ(Look("HapticButton"), "on");
    EXPECT_EQ(TextOf(*window, "SoundButton/SoundState"), "OFF");

    window->SwitchHaptic();
    window->SwitchSound();
    EXPECT_EQ(Look("SoundButton"), "on");
    EXPECT_EQ(Look("HapticButton"), "off");
}

// A template that lost its knob still shows the state by colour and caption.
TEST_F(SettingsSwitchTest, ASwitchWithoutKnobStillShowsItsState) {
    scene.Destroy(window->windowTemplate->GetTransform().Find("SoundButton/Knob")->GetGameObject());
    Step();
    manager->OpenWindow("SettingsWindow");
    window->SwitchSound();
    EXPECT_EQ(TextOf(*window, "SoundButton/SoundState"), "OFF");
    Transform* sound = window->windowObject->GetTransform().Find("SoundButton");
    EXPECT_EQ(sound->GetGameObject().GetComponent<Image>()->color, window->offColor);
    EXPECT_EQ(Look("HapticButton"), "on");
}

}  // namespace
}  // namespace sizeway::testing
