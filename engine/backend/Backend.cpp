/*
 * Picks a backend from the configured kind and writes the renderer's current picture to a PNG.
 * Refusals are logged and come back as null or false, so callers must check the result. The
 * screenshot helper works through the Renderer instance and therefore serves any backend that has
 * one installed.
 */
#include "engine/backend/Backend.h"

#include "engine/backend/BackendKinds.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/services/ImageLoader.h"

namespace engine {

std::unique_ptr<Backend> Backend::create(const BackendConfig& config) {
    // Checked before the kind, so even the null backend needs a positive window size.
    if (config.windowWidth <= 0 || config.windowHeight <= 0) {
        ENGINE_LOGE("backend refused: window of %d x %d pixels", config.windowWidth, config.windowHeight);
        return nullptr;
    }
    switch (config.kind) {
    case BackendKind::Null:
        return createNullBackend(config);
    case BackendKind::Headless:
    case BackendKind::Desktop:
#ifdef TARROWIND_DESKTOP_BACKENDS
        return config.kind == BackendKind::Headless ? createHeadlessBackend(config)
                                                    : createDesktopBackend(config);
#else
        ENGINE_LOGE("backend refused: this build has no desktop window or off-screen surface");
        return nullptr;
#endif
    case BackendKind::Android:
        ENGINE_LOGE("backend refused: the phone's surface comes from its host (AndroidBackend)");
        return nullptr;
    }
    // Reached only when the kind holds a value that matches no case.
    return nullptr;
}

bool writeRendererScreenshot(const std::string& path) {
    Image image;
    // Pixels take four bytes each with alpha last, which is why the loop below touches bytes 3, 7,
    // 11 and so on.
    image.pixels = Renderer::instance().readPixels(image.width, image.height);
    if (image.empty()) {
        ENGINE_LOGW("no frame to write to %s", path.c_str());
        return false;
    }
    // The screen has no transparency; what the alpha channel collected is meaningless there.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return writePng(path, image);
}

} // namespace engine
