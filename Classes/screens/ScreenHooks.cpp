/*
 * Puts ready-made boxes into the scene and toggles the settings box, using its tag in the holder
 * as the only record of whether it is open.
 */
#include "screens/ScreenHooks.h"

#include "core/ScreenPorts.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

bool ScreenHooks::open(engine::Node* box, const char* what, engine::Node* parent, int z, int tag) {
    if (!parent) return false;
    if (!box) {
        ENGINE_LOGW("%s cannot be opened", what);
        return false;
    }
    parent->addChild(box, z, tag);
    return true;
}

void ScreenHooks::toggleSettingsBox(engine::Node* holder) {
    if (!holder) return;
    if (engine::Node* box = holder->getChildByTag(kSettingsBoxTag)) {
        box->removeFromParentAndCleanup(true);
        return;
    }
    // The tag must match the lookup above, or the next call would add a second box.
    open(screenPorts().settingsBox(), "settings box", holder, kSettingsBoxZ, kSettingsBoxTag);
}
