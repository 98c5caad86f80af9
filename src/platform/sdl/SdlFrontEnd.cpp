#include "platform/sdl/SdlFrontEnd.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <utility>
#include <vector>

#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/PngWriter.h"

namespace sizeway {

SdlFrontEnd::SdlFrontEnd(int width, int height) : width_(width), height_(height) {
    // The game reads no typed text, so the input method SDL opens needs no compose table: an
    // empty one spares parsing the locale's (thousands of lines, a tenth of a window's start
    // on X11). A table the person names is kept. Set here, before the game starts threads
    // that read the environment.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
}

SdlFrontEnd::~SdlFrontEnd() {
    Close();
}

namespace {

// Carries the atlas and its problem text back from the baking thread together, so the two threads
// share no variable while the font loads.
struct BakedFont {
    FontAtlas atlas;
    std::string problem;
};

// The font bakes on a second thread while the display and the GL context open, which take far
// longer; the renderer takes it once the context is there.
std::future<BakedFont> BakeFont() {
    const char* fontPath = SDL_getenv("SIZEWAY_FONT");
    return std::async(
        std::launch::async,
        [path = std::string(fontPath && *fontPath ? fontPath : FontAtlas::kDefaultFont)] {
            BakedFont font;
            font.atlas.Load(path, font.problem);
            return font;
        });
}

// SDL's video, on a display that shows something. Without a display SDL falls back to drivers
// that draw nowhere; say so instead of running an invisible game (unless such a driver was
// asked for on purpose).
bool StartVideo(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name.empty()) &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display is available";
        SDL_Quit();
        return false;
    }
    return true;
}

// A resizable window of `width` × `height` with an OpenGL ES 3.0 context current in it, or
// false with `error` set and SDL shut down.
bool OpenGlWindow(int width, int height, SDL_Window*& window, SDL_GLContext& context,
                  std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window =
        SDL_CreateWindow("Sizeway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return false;
    }
    return true;
}

}  // namespace

// A phone's shape, 720 × 1280, shrunk to fit a smaller display with a margin (a laptop's
// 1366 × 768 gives about 385 × 684), so every part of the game is on the screen from the start.
void SdlFrontEnd::FitDefaultSize() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    if (width_ <= usable.w && height_ <= usable.h) return;
    const double fit = 0.95 * std::min(double(usable.w) / width_, double(usable.h) / height_);
    width_ = static_cast<int>(width_ * fit);
    height_ = static_cast<int>(height_ * fit);
}

bool SdlFrontEnd::Open(std::string& error) {
    std::future<BakedFont> baking = BakeFont();
    if (!StartVideo(error)) return false;
    if (width_ <= 0 || height_ <= 0) FitDefaultSize();
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    if (!OpenGlWindow(width_, height_, window, context, error)) return false;
    SDL_GL_SetSwapInterval(1);
    window_ = window;
    context_ = context;
    renderer_ = std::make_unique<GlRenderer>();
    BakedFont font = baking.get();
    if (!renderer_->Open(std::move(font.atlas), font.problem, error)) {
        Close();
        return false;
    }
    warning_ = renderer_->FontProblem();
    return true;
}

bool SdlFrontEnd::Run(std::function<bool()> turn) {
    // Starts the clock here so the first FrameTime covers only the time since Run began, not the
    // time spent in Open.
    lastTick_ = SDL_GetPerformanceCounter();
    while (turn()) {
    }
    return true;
}

bool SdlFrontEnd::PollEvents(InterfaceInput& input) {
    // HandleEvent stands before the && in the loop, so events queued behind a quit are still
    // handled, and one false result keeps the answer false.
    bool running = true;
    UpdateSizes(input);
    SDL_Event event;
    while (SDL_PollEvent(&event)) running = HandleEvent(&event, input) && running;
    UpdateSizes(input);
    return running;
}

// Divides the ticks since the last call by the counter's frequency: 160,000 ticks at 10,000,000
// per second give 0.016 s. Each call restarts the measurement, so a second call in one frame would
// shorten the next delta.
float SdlFrontEnd::FrameTime() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const float delta = static_cast<float>(static_cast<double>(now - lastTick_) / frequency);
    lastTick_ = now;
    frameTick_ = now;
    return delta;
}

int SdlFrontEnd::DrawCalls() const {
    return renderer_ ? renderer_->DrawCalls() : 0;
}

int SdlFrontEnd::UniformCalls() const {
    return renderer_ ? renderer_->UniformCalls() : 0;
}

std::filesystem::path SdlFrontEnd::DataDirectory() const {
    return DefaultDataDirectory();
}

void SdlFrontEnd::Present(const Scene& scene) {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    presented_ = true;
    // Vsync paces the loop; without it, hold to the scene's target frame rate.
    const int target = scene.GetTime().TargetFrameRate();
    if (SDL_GL_GetSwapInterval() == 0 && target > 0) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frameTick_) / frequency;
        const double wait = 1.0 / target - spent;
        if (wait > 0) SDL_Delay(static_cast<uint32_t>(wait * 1000));
    }
}

std::string SdlFrontEnd::TakeKeys() {
    std::string keys;
    keys.swap(keys_);
    return keys;
}

bool SdlFrontEnd::HandleEvent(const void* raw, InterfaceInput& input) {
    const auto& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_SPACE) keys_ += ' ';
            if (event.key.keysym.sym == SDLK_PERIOD) keys_ += '.';
            return event.key.keysym.sym != SDLK_ESCAPE;
        case SDL_WINDOWEVENT:
            // Later events of this turn are placed on the new size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes(input);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(raw, input);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(raw, input);
            return true;
        default:
            return true;
    }
}

void SdlFrontEnd::HandleMouse(const void* raw, InterfaceInput& input) {
    const auto& event = *static_cast<const SDL_Event*>(raw);
    // Touches also arrive as mouse events; they are taken from the finger events.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        input.PointerMove(PointerMapping::kMousePointer,
                          pointers_.FromWindow(static_cast<float>(event.motion.x),
                                               static_cast<float>(event.motion.y)));
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    Vector2 at = pointers_.FromWindow(static_cast<float>(event.button.x),
                                      static_cast<float>(event.button.y));
    mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
    if (mouseDown_) {
        input.PointerDown(PointerMapping::kMousePointer, at);
    } else {
        input.PointerUp(PointerMapping::kMousePointer, at);
    }
}

void SdlFrontEnd::HandleFinger(const void* raw, InterfaceInput& input) {
    const auto& event = *static_cast<const SDL_Event*>(raw);
    const Vector2 at = pointers_.FromNormalised(event.tfinger.x, event.tfinger.y);
    if (event.type == SDL_FINGERDOWN) {
        input.PointerDown(pointers_.FingerDown(event.tfinger.fingerId), at);
        return;
    }
    const int id = event.type == SDL_FINGERUP ? pointers_.FingerUp(event.tfinger.fingerId)
                                              : pointers_.Finger(event.tfinger.fingerId);
    if (id == PointerMapping::kNoPointer) return;
    if (event.type == SDL_FINGERUP) {
        input.PointerUp(id, at);
    } else {
        input.PointerMove(id, at);
    }
}

// Window units and drawable pixels differ on high-density displays: a 720 × 1280 window may have
// 1440 × 2560 pixels. Mouse events come in window units, while drawing and the interface use the
// drawable size, so the mapping needs both.
void SdlFrontEnd::UpdateSizes(InterfaceInput& input) {
    auto* window = static_cast<SDL_Window*>(window_);
    int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &width, &height);
    pointers_.SetSizes({static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                       {static_cast<float>(width), static_cast<float>(height)});
    input.SetScreenSize(pointers_.DrawableSize());
}

void SdlFrontEnd::Draw(Scene& scene) {
    Vector2 size = pointers_.DrawableSize();
    renderer_->Begin(static_cast<int>(size.x), static_cast<int>(size.y));
    renderer_->DrawScene(scene);
    renderer_->DrawInterface(scene);
    renderer_->End();
}

// Reads back through the renderer, so it needs a successful Open; a failed read writes no file.
bool SdlFrontEnd::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!renderer_->ReadPixels(pixels, width, height)) {
        error = "cannot read the frame back for " + path;
        return false;
    }
    return PngWriter::Write(path, width, height, pixels, error);
}

void SdlFrontEnd::PlayAudio(AudioMixer& mixer, float seconds) {
    if (presented_ && !audioTried_) {
        audioTried_ = true;
        // A missing or busy sound device is one line; the game goes on silent.
        if (std::string problem; !audio_.Open(problem))
            std::fprintf(stderr, "%s\n", problem.c_str());
    }
    audio_.Queue(mixer, seconds);
}

void SdlFrontEnd::Close() {
    audio_.Close();
    if (renderer_) {
        renderer_->Close();
        renderer_.reset();
    }
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (context_ || window_) SDL_Quit();
    context_ = nullptr;
    presented_ = false;
    audioTried_ = false;
    window_ = nullptr;
}

}  // namespace sizeway
