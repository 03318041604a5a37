#pragma once
// Backend-internal: the three kinds behind Backend::create.
#include "engine/backend/Backend.h"

namespace engine {

std::unique_ptr<Backend> createNullBackend(const BackendConfig& config);
std::unique_ptr<Backend> createHeadlessBackend(const BackendConfig& config);
std::unique_ptr<Backend> createDesktopBackend(const BackendConfig& config);

// Writes what the renderer last drew (opaque, as the screen shows it) to a PNG.
bool writeRendererScreenshot(const std::string& path);

} // namespace engine
