#include "platform/headless/HeadlessFrontEnd.h"

#include "core/Scene.h"

namespace sizeway {

long HeadlessFrontEnd::Run(Scene& scene, long frames) {
    long run = 0;
    while ((frames < 0 || run < frames) && !scene.QuitRequested()) {
        scene.RunFrame(frameTime_);
        ++run;
    }
    return run;
}

}  // namespace sizeway
