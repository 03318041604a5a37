#pragma once
// How the loading screen and the main screen put up the boxes the screen ports build.
// Main thread only.
namespace engine {
class Node;
}

struct ScreenHooks {
    // Adds `box` to `parent` at `z` (and `tag`); false (logged as `what`) when there is none.
    static bool open(engine::Node* box, const char* what, engine::Node* parent, int z = 0, int tag = -1);
    // The back key on a screen: removes the settings box from `holder`, or opens one there.
    static void toggleSettingsBox(engine::Node* holder);

    static constexpr int kSettingsBoxTag = 123456;
    static constexpr int kSettingsBoxZ = 1000;
};
