#pragma once
// The game's toolbox of static functions: node factory and clock, localised text,
// saved-state accessors and the host bridge calls. Each group lives in its own source file.
#include "engine/base/Math.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
class Node;
class ActionInterval;
class Animation;
class ProgressTimer;
class LabelAtlas;
class SpriteFrame;
} // namespace engine

class MFUpConf;

class MFUtils {
  public:
    MFUtils() = delete;

    // --- node factory and clock (MFUtils.cpp) ---


    // --- localised text (MFUtilsText.cpp) ---


    // --- saved state (MFUtilsState.cpp) ---


    // --- host bridge (MFUtilsHost.cpp) ---

};
