#pragma once
// Backend-internal: SDL surfaces into engine pictures.
#include "engine/services/ImageLoader.h"

struct SDL_Surface;

namespace engine {

// Any surface as premultiplied RGBA8, top row first; nullopt when SDL cannot convert it.
// `premultiplied`: the surface's colour is multiplied by alpha already.
std::optional<Image> imageFromSurface(SDL_Surface* surface, bool premultiplied = false);

} // namespace engine
