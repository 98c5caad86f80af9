#pragma once

// A runner (RunnerFixture) with the interface an automatic player meets: a canvas scaled from a
// 1080 × 1920 layout, a full-screen drag area carrying the InputMaster, and a window manager
// whose windows open under the canvas. Frames run as a front end runs them: screen size, the
// player's BeforeFrame, the input's dispatch, the scene's frame.

#include <string>

#include "app/players/AutomaticPlayer.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/Image.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "runners/InputMaster.h"
#include "runners/RunnerFixture.h"
#include "ui/WindowsManager.h"

namespace sizeway::testing {

class PlayerFixture : public RunnerFixture {
  protected:
    void BuildInterface(Vector2 screen = {1080, 1920}) {
        input.SetScreenSize(screen);
        scene.BeginBuild();
        GameObject& canvasObject = scene.CreateObject("Canvas");
        canvas = &canvasObject.AddComponent<Canvas>();
        scaler = &canvasObject.AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 0.5f;
        GameObject& area = Element("DragArea", canvasObject, {0, 0}, {0, 0});
        area.GetComponent<RectTransform>()->anchorMin = {0, 0};
        area.GetComponent<RectTransform>()->anchorMax = {1, 1};
        drag = &area.AddComponent<InputMaster>();
        drag->uiCanvas = scaler;
        windowParent = &scene.CreateObject("Windows", &canvasObject.GetTransform());
        windowParent->AddComponent<RectTransform>().anchorMax = {1, 1};
        windowParent->GetComponent<RectTransform>()->anchorMin = {0, 0};
        windowParent->GetComponent<RectTransform>()->sizeDelta = {0, 0};
        manager = &scene.CreateObject("WindowsManager").AddComponent<WindowsManager>();
        scene.EndBuild();
    }

    /// An interface element with a rectangle and an image that catches the pointer.
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 position,
                        Vector2 size) {
        GameObject& object = scene.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        object.AddComponent<Image>();
        return object;
    }

    /// A window named `name` whose template holds one button `buttonName` at `position`
    /// (canvas units from the screen's centre), 300 × 120; its click closes the window when
    /// `clickCloses`.
    WindowBase& MakeWindow(const std::string& name, const std::string& buttonName,
                           Vector2 position = {0, 0}, bool clickCloses = true) {
        GameObject& root = scene.CreateTemplate(name + "Template");
        auto& rect = root.AddComponent<RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        root.AddComponent<Image>();
        GameObject& button = Element(buttonName, root, position, {300, 120});
        button.AddComponent<Button>();
        GameObject& holder = scene.CreateObject(name);
        auto& window = holder.AddComponent<WindowBase>();
        window.name = name;
        window.windowTemplate = &root;
        window.windowParent = windowParent;
        window.openDelay = 0.25f;
        window.closeDelay = 0.25f;
        ButtonConnector connector;
        connector.buttonName = buttonName;
        window.windowBaseContext.buttonConnectors.push_back(connector);
        WindowBase* self = &window;
        window.onWindowStartOpening.AddListener([this, self, clickCloses] {
            Button* b = self->windowObject->GetComponentInChildren<Button>();
            b->onClick.AddListener([this, self, clickCloses] {
                ++clicks;
                if (clickCloses) self->CloseWindow();
            });
        });
        manager->windows.emplace_back(&window);
        return window;
    }

    /// Runs `frames` frames with `player` playing.
    void Play(AutomaticPlayer& player, int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame(scene, input);
            input.Dispatch();
            scene.RunFrame(kFrame);
        }
    }

    InterfaceInput input{scene};
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    InputMaster* drag = nullptr;
    GameObject* windowParent = nullptr;
    WindowsManager* manager = nullptr;
    int clicks = 0;
};

}  // namespace sizeway::testing
