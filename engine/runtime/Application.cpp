/*
 * Registers this object as the director's delegate before launching, so launch code can already
 * reach it, and clears the pointer on both return paths.
 */
#include "engine/runtime/Application.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

namespace engine {

int Application::run() {
    Director& director = Director::instance();
    director.setApplication(this);
    if (!applicationDidFinishLaunching()) {
        ENGINE_LOGE("the application did not finish launching");
        director.setApplication(nullptr);
        return 1;
    }
    director.mainLoop();
    director.setApplication(nullptr);
    return 0;
}

} // namespace engine
