#include "app/WindowModule.h"

// A browser page has no desktop window to load; its front end is linked in (WebFrontEnd).
#if !defined(__EMSCRIPTEN__)

#include <dlfcn.h>

#include <system_error>

#include "platform/sdl/WindowEntry.h"

// Present when the desktop front end is linked into this program; the program itself leaves it
// out and loads it from the module.
#pragma weak SizewayMakeWindowFrontEnd

namespace sizeway {

std::filesystem::path WindowModule::Path() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program = std::filesystem::current_path(error) / "sizeway";
    return program.parent_path() / "sizeway-window.so";
}

std::unique_ptr<FrontEnd> WindowModule::MakeFrontEnd(int width, int height, std::string& error) {
    using Entry = FrontEnd* (*)(int, int);
    Entry entry = &SizewayMakeWindowFrontEnd;
    if (!entry) {
        // Never closed: the front end's code lives in it until the process ends.
        static void* module = nullptr;
        if (!module) module = ::dlopen(Path().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            error = "cannot load the window module: " + std::string(why ? why : Path().string());
            return nullptr;
        }
        entry = reinterpret_cast<Entry>(::dlsym(module, kSizewayWindowEntry));
        if (!entry) {
            error = "the window module " + Path().string() + " has no " + kSizewayWindowEntry;
            return nullptr;
        }
    }
    return std::unique_ptr<FrontEnd>(entry(width, height));
}

}  // namespace sizeway

#endif
