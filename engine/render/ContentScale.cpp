/*
 * Holds one global scale, 1 until set; the negated test refuses NaN as well as zero and negative
 * values.
 */
#include "engine/render/ContentScale.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
float g_contentScale = 1.f;
}

float contentScaleFactor() {
    return g_contentScale;
}

void setContentScaleFactor(float scale) {
    if (!(scale > 0.f)) {
        ENGINE_LOGW("content scale factor %g refused; keeping %g", scale, g_contentScale);
        return;
    }
    g_contentScale = scale;
}

} // namespace engine
