#include "platform/headless/HeadlessFrontEnd.h"

#include "core/InterfaceInput.h"
#include "core/Scene.h"

namespace sizeway {

long HeadlessFrontEnd::Run(Scene& scene, InterfaceInput& input, const HeadlessRun& run) {
    long done = 0;
    while ((run.frames < 0 || done < run.frames) && !scene.QuitRequested()) {
        input.SetScreenSize(screenSize_);
        if (run.beforeFrame) run.beforeFrame(scene, input);
        input.Dispatch();
        scene.RunFrame(frameTime_);
        ++done;
    }
    return done;
}

}  // namespace sizeway
