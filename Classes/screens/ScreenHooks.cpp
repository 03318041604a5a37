#include "screens/ScreenHooks.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

bool ScreenHooks::open(const Maker& maker, const char* what, engine::Node* parent, int z, int tag) {
    if (!parent) return false;
    engine::Node* node = maker ? maker() : nullptr;
    if (!node) {
        ENGINE_LOGW("%s: nothing to open yet", what);
        return false;
    }
    parent->addChild(node, z, tag);
    return true;
}

void ScreenHooks::toggleSettingsBox(engine::Node* holder) {
    if (!holder) return;
    if (engine::Node* box = holder->getChildByTag(kSettingsBoxTag)) {
        box->removeFromParentAndCleanup(true);
        return;
    }
    open(settingsBox, "settings box", holder, kSettingsBoxZ, kSettingsBoxTag);
}
