#include "platform/sdl/SdlFrontEnd.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "core/Scene.h"

namespace sizeway {

SdlFrontEnd::~SdlFrontEnd() {
    Close();
}

bool SdlFrontEnd::Open(int width, int height, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that draw nowhere; say so instead of running
    // an invisible game (unless such a driver was asked for on purpose).
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name.empty()) &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display is available";
        SDL_Quit();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("Sizeway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    window_ = window;
    context_ = context;
    return true;
}

void SdlFrontEnd::Run(Scene& scene) {
    auto* window = static_cast<SDL_Window*>(window_);
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running && !scene.QuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
        }
        uint64_t now = SDL_GetPerformanceCounter();
        float delta = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;

        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.55f, 0.78f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.RunFrame(delta);
        SDL_GL_SwapWindow(window);

        // Vsync paces the loop; without it, hold to the scene's target frame rate.
        int target = scene.GetTime().TargetFrameRate();
        if (SDL_GL_GetSwapInterval() == 0 && target > 0) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            double wait = 1.0 / target - spent;
            if (wait > 0) SDL_Delay(static_cast<uint32_t>(wait * 1000));
        }
    }
}

void SdlFrontEnd::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (context_ || window_) SDL_Quit();
    context_ = nullptr;
    window_ = nullptr;
}

}  // namespace sizeway
