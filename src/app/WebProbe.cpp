/*
 * Builds a JSON snapshot of the running game when the page asks for one; outside Emscripten only
 * an empty install function remains. InstallWebProbe puts the scene and front end into one
 * function-local static, and sizeway_probe reads them there, answering "null" until that has
 * happened. Each call runs the perfect player's frame hook first, because the drag, race and scale
 * values at the end come from what the player then sees.
 */
#include "app/WebProbe.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/players/PerfectPlayer.h"
#include "core/base/Json.h"
#include "core/object/Scene.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "core/ui/Text.h"
#include "platform/FrontEnd.h"

namespace sizeway {

namespace {

struct Probe {
    Scene* scene = nullptr;
    FrontEnd* frontEnd = nullptr;
    PerfectPlayer perfect;
    // Owns the text of the last answer, so the pointer handed to the page outlives the call; the
    // next call overwrites it.
    std::string answer;
};

Probe& TheProbe() {
    static Probe probe;
    return probe;
}

// Screen pixels (bottom-left origin) to CSS pixels from the page's top-left.
Vector2 ToPage(Vector2 pixels) {
    const double ratio = emscripten_get_device_pixel_ratio();
    const Vector2 size = TheProbe().frontEnd->DrawableSize();
    // With a ratio of 2 and a drawable 1600 pixels high, (300, 400) becomes (150, 600).
    return {static_cast<float>(pixels.x / ratio), static_cast<float>((size.y - pixels.y) / ratio)};
}

// The size of a button's rectangle in CSS pixels.
Vector2 PageSize(const Button& button) {
    const auto* rect = button.GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return {};
    // Canvas units times the scale factor are screen pixels: at factor 3 and ratio 2, a width of
    // 100 units gives 150 CSS pixels.
    const float scale =
        canvas->ScaleFactor() / static_cast<float>(emscripten_get_device_pixel_ratio());
    const Rect r = rect->CanvasRect();
    return {r.width * scale, r.height * scale};
}

}  // namespace

void InstallWebProbe(Scene& scene, FrontEnd& frontEnd) {
    TheProbe().scene = &scene;
    TheProbe().frontEnd = &frontEnd;
}

}  // namespace sizeway

// C linkage keeps the name unmangled for the page, and EMSCRIPTEN_KEEPALIVE stops the linker from
// dropping a function that C++ code need not call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sizeway_probe() {
    using namespace sizeway;
    Probe& probe = TheProbe();
    if (!probe.scene) return "null";
    Scene& scene = *probe.scene;
    // The player looks at the game through its frame hook; what it queues goes to an input
    // that is never dispatched.
    InterfaceInput unused(scene);
    // A hit test hands its input's screen size to the scene's canvases, so this input must carry
    // the real one.
    unused.SetScreenSize(probe.frontEnd->DrawableSize());
    // With pressing off, an open window only makes the player release its drag.
    probe.perfect.pressButtons = false;
    probe.perfect.BeforeFrame(scene, unused);
    const GameView& game = probe.perfect.View();

    JsonWriter json;
    json.BeginObject();
    json.Key("texts");
    json.BeginArray();
    for (Transform* root : scene.Roots()) {
        for (Text* text : root->GetGameObject().GetComponentsInChildren<Text>()) {
            if (text->IsActiveAndEnabled() && !text->text.empty()) json.String(text->text);
        }
    }
    json.EndArray();
    json.Key("buttons");
    json.BeginArray();
    for (Transform* root : scene.Roots()) {
        for (Button* button : root->GetGameObject().GetComponentsInChildren<Button>()) {
            Vector2 centre;
            if (!button->IsActiveAndEnabled()) continue;
            // A button without a RectTransform or canvas has no place on the page and is left out.
            if (!AutomaticPlayer::ButtonCentre(*button, centre)) continue;
            const Vector2 page = ToPage(centre);
            const Vector2 size = PageSize(*button);
            json.BeginObject();
            json.Key("name");
            json.String(button->GetGameObject().Name());
            json.Key("x");
            json.Float(page.x);
            json.Key("y");
            json.Float(page.y);
            json.Key("w");
            json.Float(size.x);
            json.Key("h");
            json.Float(size.y);
            json.EndObject();
        }
    }
    json.EndArray();
    json.Key("maxY");
    // A held drag keeps the range it was pressed with; the next press takes the screen's.
    const float maxY = !game.input                 ? 0.0f
                       : game.input->DragPointer() ? game.input->maxY
                                                   : game.input->PhysicalMaxY();
    json.Float(static_cast<float>(maxY / emscripten_get_device_pixel_ratio()));
    json.Key("value");
    json.Float(game.input ? game.input->_currentValue : 0.0f);
    json.Key("time");
    json.Double(scene.GetTime().RealtimeSinceStartup());
    json.Key("racing");
    // False while a window is open, even if the race still runs behind it.
    json.Bool(probe.perfect.RaceRunning() && game.CurrentWindow() == nullptr);
    json.Key("scale");
    json.Float(probe.perfect.PlanScale());
    json.EndObject();
    probe.answer = json.Text();
    return probe.answer.c_str();
}

#else

namespace sizeway {

void InstallWebProbe(Scene&, FrontEnd&) {}

}  // namespace sizeway

#endif
