#pragma once
// The game's outlined text as one picture: the text's coverage stamped round a circle of
// `radius` pixels every 5 degrees (the top twice), the stamps' squared coverage added up to full
// in `edge`, then the text in `ink` over it, `pad` pixels in from every side. Premultiplied RGBA.
#include "engine/base/Math.h"
#include "engine/services/ImageLoader.h"

engine::Image composeOutlined(const engine::Image& text, float radius, int pad, engine::Color3B ink,
                              engine::Color3B edge);
