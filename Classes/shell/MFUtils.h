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
    // Language kind of the run: 1 simplified Chinese, 2 traditional Chinese, 3 English.
    static int getLanType();
    // The keyed text of the run's language file, "%%" shown as "%"; empty when the key is missing.
    static std::string getStringBykey(std::string_view key);
    // A picture name with its English variant: name + "_en" in English, the name otherwise.
    static std::string fileToEn(std::string_view name);

    // --- saved state (MFUtilsState.cpp) ---


    // --- host bridge (MFUtilsHost.cpp) ---

};
