#include "platform/web/WebFrontEnd.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <iostream>
#include <vector>

#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/PngWriter.h"
#include "platform/web/WebDownload.h"
#include "platform/web/WebVibration.h"

namespace sizeway {

namespace {

constexpr const char* kCanvas = "#canvas";

// The bodies below are JavaScript, kept as written.
// clang-format off

// Marks the stored folder dirty whenever a file in it is completed: a rename into it, or a file
// written in it and closed.
EM_JS(void, sizeway_watch_stored_writes, (const char* folder), {
    var path = UTF8ToString(folder);
    var rename = FS.rename;
    FS.rename = function(from, to) {
        var result = rename.apply(FS, arguments);
        if (String(to).indexOf(path + '/') === 0) Module.sizewayDirty = true;
        return result;
    };
    // A file appended to in place (a replay's race) is complete once it is closed: a race
    // that is lost writes no save, and its replay would otherwise wait for the page to hide.
    var close = FS.close;
    FS.close = function(stream) {
        var written = stream && (stream.flags & 3) !== 0 && String(stream.path).indexOf(path + '/') === 0;
        var result = close.apply(FS, arguments);
        if (written) Module.sizewayDirty = true;
        return result;
    };
});

// The page side of the data directory. Module.sizewayStorage is "reading", "ready" or
// "refused"; a completed file (a rename into the folder, or a file written in it and closed)
// marks it dirty. The game is started
// (sizeway_storage_settled) as soon as the read is over or refused, from the read's own
// callback rather than from a later animation frame.
EM_JS(void, sizeway_mount_storage, (const char* folder), {
    var path = UTF8ToString(folder);
    Module.sizewayStorage = 'reading';
    Module.sizewayDirty = false;
    Module.sizewaySyncing = false;
    var settled = false;
    var settle = function() {
        if (settled) return;
        settled = true;
        _sizeway_storage_settled();
    };
    Module.sizewayRefuse = function(why) {
        if (Module.sizewayStorage === 'refused') return;
        Module.sizewayStorage = 'refused';
        console.log('storage refused: progress is kept only while the page is open (' + why + ')');
    };
    try {
        FS.mkdir(path);
    } catch (e) {
    }
    try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        FS.mount(IDBFS, {}, path);
        FS.syncfs(true, function(err) {
            if (err) {
                Module.sizewayRefuse(err.message || String(err));
            } else if (Module.sizewayStorage === 'reading') {
                Module.sizewayStorage = 'ready';
            }
            settle();
        });
    } catch (e) {
        Module.sizewayRefuse(e.message || String(e));
        // The caller expects the start later, never inside its own call.
        setTimeout(settle, 0);
    }
});

// The screen's safe-area insets in CSS pixels (left, bottom, right, top), as the browser gives
// them to CSS: a notch or rounded corners on a phone, 0 elsewhere. Read through a hidden probe
// element, made once, whose padding is those insets.
EM_JS(void, sizeway_safe_insets, (double* out), {
    let probe = Module.sizewaySafeProbe;
    if (!probe) {
        probe = document.createElement('div');
        probe.style.cssText = 'position:fixed;top:0;left:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
            'env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
        Module.sizewaySafeProbe = probe;
    }
    const style = getComputedStyle(probe);
    const values = [style.paddingLeft, style.paddingBottom, style.paddingRight, style.paddingTop];
    for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(values[i]) || 0;
});

// Writes the folder back to IndexedDB when something changed (or always, when `force`); one
// write at a time, a change during it is written by the next.
EM_JS(void, sizeway_flush_storage, (int force), {
    if (Module.sizewayStorage !== 'ready') return;
    if (!force && !Module.sizewayDirty) return;
    if (Module.sizewaySyncing) {
        // Even a forced flush waits its turn; marking the folder dirty lets a later flush pick it
        // up after the running write ends.
        Module.sizewayDirty = true;
        return;
    }
    Module.sizewayDirty = false;
    Module.sizewaySyncing = true;
    FS.syncfs(false, function(err) {
        Module.sizewaySyncing = false;
        if (err) Module.sizewayRefuse(err.message || String(err));
    });
});

// Leaves the page's loading view with `text`, for a person who cannot play in this browser.
EM_JS(void, sizeway_page_failed, (const char* text), {
    if (typeof sizewayFailed === 'function') sizewayFailed(UTF8ToString(text));
});

// The page must not scroll, zoom, select or open a menu under a finger; the canvas fills it.
EM_JS(void, sizeway_hold_page, (), {
    var canvas = document.querySelector('#canvas');
    var refuse = function(e) { e.preventDefault(); };
    canvas.addEventListener('contextmenu', refuse);
    document.addEventListener('gesturestart', refuse);
    document.addEventListener('selectstart', refuse);
    window.addEventListener('pagehide', function() { _sizeway_flush_storage_now(); });
});

// clang-format on

std::function<void()> storageStart;

WebFrontEnd* Self(void* user) {
    return static_cast<WebFrontEnd*>(user);
}

// Up is the default kind, so a cancelled touch ends its pointer just as a lifted finger does. The
// list can also hold fingers that did not change in this event; they are skipped to avoid repeated
// events.
EM_BOOL TouchEvent(int type, const EmscriptenTouchEvent* event, void* user) {
    WebFrontEnd::Touch kind = WebFrontEnd::Touch::Up;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = WebFrontEnd::Touch::Down;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) kind = WebFrontEnd::Touch::Move;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        Self(user)->OnTouch(kind, touch.identifier, static_cast<float>(touch.targetX),
                            static_cast<float>(touch.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made from the touch
}

EM_BOOL MouseEvent(int type, const EmscriptenMouseEvent* event, void* user) {
    // Only the left button, number 0, counts for presses and releases. Moves are let through
    // whatever the field says, because a move reports no changed button; OnMouse filters them
    // instead.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    WebFrontEnd::Touch kind = WebFrontEnd::Touch::Move;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) kind = WebFrontEnd::Touch::Down;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) kind = WebFrontEnd::Touch::Up;
    Self(user)->OnMouse(kind, static_cast<float>(event->targetX),
                        static_cast<float>(event->targetY));
    return EM_TRUE;
}

EM_BOOL VisibilityEvent(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    Self(user)->OnHidden(event->hidden);
    return EM_FALSE;
}

EM_BOOL ResizeEvent(int, const EmscriptenUiEvent*, void* user) {
    Self(user)->OnResized();
    return EM_FALSE;
}

EM_BOOL ContextLost(int, const void*, void* user) {
    Self(user)->OnContextLost();
    return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL ContextRestored(int, const void*, void* user) {
    Self(user)->OnContextRestored();
    return EM_TRUE;
}

// Sends the canvas's touches and clicks, the page's visibility and size, and the context's
// loss and return to `front`.
void ListenToPage(WebFrontEnd* front) {
    emscripten_set_touchstart_callback(kCanvas, front, EM_TRUE, TouchEvent);
    emscripten_set_touchmove_callback(kCanvas, front, EM_TRUE, TouchEvent);
    emscripten_set_touchend_callback(kCanvas, front, EM_TRUE, TouchEvent);
    emscripten_set_touchcancel_callback(kCanvas, front, EM_TRUE, TouchEvent);
    emscripten_set_mousedown_callback(kCanvas, front, EM_TRUE, MouseEvent);
    emscripten_set_mousemove_callback(kCanvas, front, EM_TRUE, MouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, front, EM_TRUE, MouseEvent);
    emscripten_set_visibilitychange_callback(front, EM_TRUE, VisibilityEvent);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, front, EM_TRUE, ResizeEvent);
    emscripten_set_webglcontextlost_callback(kCanvas, front, EM_TRUE, ContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, front, EM_TRUE, ContextRestored);
}

}  // namespace

// Gives the page's pagehide handler a C function to call. The keep-alive mark stops the linker
// from dropping it, since no C++ code calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void sizeway_flush_storage_now() {
    sizeway_flush_storage(1);
}

extern "C" EMSCRIPTEN_KEEPALIVE void sizeway_storage_settled() {
    std::function<void()> start = std::move(storageStart);
    if (start) start();
}

void WebFrontEnd::PrepareStorage(std::function<void()> start) {
    storageStart = std::move(start);
    sizeway_watch_stored_writes(kDataDirectory);
    sizeway_mount_storage(kDataDirectory);
}

WebFrontEnd::WebFrontEnd() = default;

WebFrontEnd::~WebFrontEnd() {
    Close();
}

bool WebFrontEnd::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.alpha = EM_FALSE;
    // The renderer needs nothing beyond WebGL2 itself; turning on every extension the browser
    // offers (emscripten's default) cost about a quarter of making the context.
    attributes.enableExtensionsByDefault = EM_FALSE;
    // The canvas takes its size first, so that the context's drawing buffer is made once at
    // that size rather than made and then made again.
    UpdateSizes();
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        error = "this browser offers no WebGL2";
        // WebGL2 is mostly missing where the browser turned off the graphics hardware (or found
        // none it trusts), seldom because the browser is too old: both have a remedy.
        sizeway_page_failed(
            "This browser cannot draw Sizeway: its WebGL2 is turned off or missing. Turn on "
            "hardware acceleration (graphics acceleration) in the browser's settings and reload "
            "the page, or open it in another browser: a current Chrome, Edge, Firefox or Safari.");
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    if (!BuildRenderer(error)) return false;
    sizeway_hold_page();
    ListenToPage(this);
    return true;
}

void WebFrontEnd::OpenAudio() {
    audioOpened_ = true;
    // Without Web Audio the game plays silent; the warning is one line, on the error console as
    // the start's warnings are.
    if (!audio_.Open()) {
        std::cerr << "no sound: this browser offers no Web Audio; the game plays silent\n";
    }
}

void WebFrontEnd::PlayAudio(AudioMixer& mixer, float seconds) {
    audio_.Queue(mixer, seconds);
}

// Used by Open and again after a context loss, and needs the context to be current. On failure the
// renderer is left empty, which Draw and SaveScreenshot check for.
bool WebFrontEnd::BuildRenderer(std::string& error) {
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Open(kFont, error)) {
        renderer_.reset();
        return false;
    }
    warning_ = renderer_->FontProblem();
    return true;
}

bool WebFrontEnd::Run(std::function<bool()> turn) {
    turn_ = std::move(turn);
    emscripten_set_main_loop_arg([](void* user) { Self(user)->OnAnimationFrame(); }, this, 0, 0);
    // The first turn runs now rather than on the next animation frame: its picture then goes
    // to the screen with the browser's next frame, one frame sooner.
    OnAnimationFrame();
    return false;
}

void WebFrontEnd::OnAnimationFrame() {
    // A hidden page runs no turn (browsers mostly stop the frames themselves).
    if (hidden_ || !turn_) return;
    // The audio context is made on the turn after the first frame, not before it: making it
    // took longer than the frame's drawing, and until a tap nothing is heard anyway (the mixer
    // is moved on meanwhile).
    if (presented_ && !audioOpened_) OpenAudio();
    if (turn_()) return;
    emscripten_cancel_main_loop();
    // The turn may own this front end: it is let go last, and nothing is touched after it.
    std::function<bool()> ended;
    ended.swap(turn_);
}

bool WebFrontEnd::PollEvents(InterfaceInput& input) {
    // Reading the canvas's CSS size makes the browser lay the page out: only after a resize.
    if (sizesStale_) UpdateSizes();
    for (const Pending& event : pending_) {
        switch (event.kind) {
            case Touch::Down:
                input.PointerDown(event.pointerId, event.position);
                break;
            case Touch::Move:
                input.PointerMove(event.pointerId, event.position);
                break;
            case Touch::Up:
                input.PointerUp(event.pointerId, event.position);
                break;
        }
    }
    pending_.clear();
    return true;
}

// The position is mapped on arrival, with the sizes known then. A move or lift of a finger that
// has no pointer id is dropped.
void WebFrontEnd::OnTouch(Touch kind, int64_t finger, float cssX, float cssY) {
    const Vector2 at = pointers_.FromWindow(cssX, cssY);
    int id = PointerMapping::kNoPointer;
    if (kind == Touch::Down) id = pointers_.FingerDown(finger);
    if (kind == Touch::Move) id = pointers_.Finger(finger);
    if (kind == Touch::Up) id = pointers_.FingerUp(finger);
    if (id != PointerMapping::kNoPointer) pending_.push_back({kind, id, at});
}

void WebFrontEnd::OnMouse(Touch kind, float cssX, float cssY) {
    if (kind == Touch::Move && !mouseDown_) return;
    // The window-wide handler also reports releases of presses that began off the canvas; without
    // a matching press they are ignored.
    if (kind == Touch::Up && !mouseDown_) return;
    mouseDown_ = kind != Touch::Up;
    pending_.push_back({kind, PointerMapping::kMousePointer, pointers_.FromWindow(cssX, cssY)});
}

void WebFrontEnd::OnHidden(bool hidden) {
    hidden_ = hidden;
    // Forced, because a hidden page may be discarded without running another frame.
    if (hidden) sizeway_flush_storage(1);
    lastMs_ = -1;  // the time away is not played
}

void WebFrontEnd::OnContextLost() {
    contextLost_ = true;
}

void WebFrontEnd::OnContextRestored() {
    // The old GL objects died with the context; build everything again.
    emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    std::string error;
    // On failure contextLost_ stays true, so Draw keeps skipping frames.
    if (!BuildRenderer(error)) {
        emscripten_log(EM_LOG_CONSOLE, "the WebGL context came back unusable: %s", error.c_str());
        return;
    }
    contextLost_ = false;
}

// A negative lastMs_ means there is no earlier frame to measure from, at the start or after a
// visibility change, and gives 1/60 s. Otherwise milliseconds become seconds: 1000 to 1016 gives
// 0.016.
float WebFrontEnd::FrameTime() {
    const double now = emscripten_get_now();
    // A stalled browser's long frame is cut down by the engine's longest frame.
    const float delta = lastMs_ < 0 ? 1.0f / 60.0f : static_cast<float>((now - lastMs_) / 1000.0);
    lastMs_ = now;
    return delta;
}

void WebFrontEnd::UpdateSizes() {
    sizesStale_ = false;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int canvasWidth = 0, canvasHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
    if (canvasWidth != width || canvasHeight != height) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
    }
    pointers_.SetSizes({static_cast<float>(cssWidth), static_cast<float>(cssHeight)},
                       {static_cast<float>(width), static_cast<float>(height)});
    // The canvas fills the page, so the page's insets are the canvas's, in drawable pixels.
    double insets[4] = {0, 0, 0, 0};
    sizeway_safe_insets(insets);
    const auto px = [ratio](double css) { return static_cast<float>(css * ratio); };
    safeArea_ = {};
    if (insets[0] + insets[1] + insets[2] + insets[3] > 0) {
        safeArea_ = {px(insets[0]), px(insets[1]),
                     static_cast<float>(width) - px(insets[0] + insets[2]),
                     static_cast<float>(height) - px(insets[1] + insets[3])};
    }
}

void WebFrontEnd::Draw(Scene& scene) {
    if (contextLost_ || !renderer_) return;
    const Vector2 size = pointers_.DrawableSize();
    renderer_->Begin(static_cast<int>(size.x), static_cast<int>(size.y));
    renderer_->DrawScene(scene);
    renderer_->DrawInterface(scene);
    renderer_->End();
}

bool WebFrontEnd::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!renderer_ || !renderer_->ReadPixels(pixels, width, height)) {
        error = "cannot read the frame back for " + path;
        return false;
    }
    return PngWriter::Write(path, width, height, pixels, error);
}

void WebFrontEnd::Present(const Scene&) {
    if (!presented_) {
        presented_ = true;
        // When the first frame was shown, in milliseconds from the start of the page's loading.
        // The page's loading view gives way to it.
        EM_ASM({
            Module.sizewayFirstFrameMs = performance.now();
            if (window.sizewayShown) window.sizewayShown();
        });
    }
    sizeway_flush_storage(0);
}

void WebFrontEnd::Pulse(int milliseconds) {
    WebVibration::Pulse(milliseconds);
}

bool WebFrontEnd::OfferDownload(const std::string& name, std::string_view bytes) {
    WebDownload::Offer(name, bytes);
    return true;
}

// The renderer closes while its context still exists. Zeroing the handle makes the destructor's
// call harmless after an explicit one.
void WebFrontEnd::Close() {
    if (renderer_) {
        renderer_->Close();
        renderer_.reset();
    }
    if (context_) emscripten_webgl_destroy_context(context_);
    context_ = 0;
}

}  // namespace sizeway
