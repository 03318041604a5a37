#pragma once
// The boxes the loading screen and the main screen open but that are built elsewhere:
// whoever builds one installs its maker here. A press whose maker is not installed yet
// does nothing but log. Main thread only.
#include <functional>

namespace engine {
class Node;
}

struct ScreenHooks {
    using Maker = std::function<engine::Node*()>;

    // The settings box opened by the back key, MFSetBox::create().
    static inline Maker settingsBox;
    // The star awards, MFBuyBox::create(5).
    static inline Maker starAwards;
    // The adventure sea, MFMaoxianBox::create(5).
    static inline Maker adventureSea;

    // Adds what `maker` builds to `parent` at `z` (and `tag`); false when nothing was built.
    static bool open(const Maker& maker, const char* what, engine::Node* parent, int z = 0, int tag = -1);
    // The back key on a screen: removes the settings box from `holder`, or opens one there.
    static void toggleSettingsBox(engine::Node* holder);

    static constexpr int kSettingsBoxTag = 123456;
    static constexpr int kSettingsBoxZ = 1000;
};
