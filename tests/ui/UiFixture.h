#pragma once

// A scene with a window manager and functions that build window templates in code: text
// elements, buttons and pointer areas by name, and an optional animator with open and close
// clips.

#include <string>
#include <vector>

#include "core/anim/Animator.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "support/SceneFixture.h"
#include "ui/PointerListener.h"
#include "ui/WindowsManager.h"

namespace sizeway::testing {

/// One child of a window template.
struct Element {
    enum Kind { Text, Button, Area } kind;
    std::string name;
    /// Starting text of a text element.
    std::string text;
};

class UiFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        manager = &scene.CreateObject("Windows").AddComponent<WindowsManager>();
        windowParent = &scene.CreateObject("WindowParent");
    }

    /// A template with `elements` under it in order; with `openClip` / `closeClip` above 0 its
    /// root carries an animator with states "Open" and "Close" of those lengths.
    GameObject& MakeTemplate(const std::string& name, const std::vector<Element>& elements,
                             float openClip = 0, float closeClip = 0) {
        GameObject& root = scene.CreateTemplate(name);
        for (const Element& element : elements) {
            GameObject& child = scene.CreateObject(element.name, &root.GetTransform());
            if (element.kind == Element::Text)
                child.AddComponent<sizeway::Text>().text = element.text;
            if (element.kind == Element::Button) child.AddComponent<sizeway::Button>();
            if (element.kind == Element::Area) child.AddComponent<PointerListener>();
        }
        if (openClip <= 0 && closeClip <= 0) return root;
        Animator& animator = root.AddComponent<Animator>();
        animator.states.push_back(State("Idle", "Idle", 1));
        if (openClip > 0) animator.states.push_back(State("Open", "Open", openClip));
        if (closeClip > 0) animator.states.push_back(State("Close", "Close", closeClip));
        return root;
    }

    /// A window of type W named `name`, registered with the manager.
    template <class W = WindowBase>
    W& MakeWindow(const std::string& name, GameObject& windowTemplate, bool withStub = true) {
        GameObject& holder = scene.CreateObject(name + "Holder");
        W& window = holder.AddComponent<W>();
        window.name = name;
        window.windowTemplate = &windowTemplate;
        window.windowParent = windowParent;
        if (withStub) {
            GameObject& stub = scene.CreateObject(name + "Stub");
            stub.SetActive(false);
            window.stubImage = &stub;
        }
        manager->windows.emplace_back(&window);
        return window;
    }

    /// The text of the element named `name` in the window's current visual object.
    static std::string TextOf(const WindowBase& window, const std::string& name) {
        if (!window.windowObject) return "<no window>";
        Transform* child = window.windowObject->GetTransform().Find(name);
        auto* text = child ? child->GetGameObject().GetComponent<sizeway::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    static sizeway::Button* ButtonOf(const WindowBase& window, const std::string& name) {
        Transform* child = window.windowObject->GetTransform().Find(name);
        return child ? child->GetGameObject().GetComponent<sizeway::Button>() : nullptr;
    }

    /// Steps frames until `done` holds (at most `limit` seconds); returns the scene time then.
    template <class Done>
    double StepUntil(Done done, float limit = 5) {
        const double end = scene.GetTime().SceneTime() + limit;
        while (!done() && scene.GetTime().SceneTime() < end) Step();
        return scene.GetTime().SceneTime();
    }

    WindowsManager* manager = nullptr;
    GameObject* windowParent = nullptr;

  private:
    static AnimatorState State(const char* name, const char* clip, float length) {
        AnimatorState state;
        state.name = name;
        state.clip = clip;
        state.length = length;
        return state;
    }
};

}  // namespace sizeway::testing
