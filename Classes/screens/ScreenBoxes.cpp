#include "screens/ScreenBoxes.h"

#include "platform/MFSetBox.h"
#include "screens/MFMaoxianBox.h"
#include "screens/ScreenHooks.h"

void installScreenBoxes() {
    ScreenHooks::settingsBox = []() -> engine::Node* { return MFSetBox::create(); };
    ScreenHooks::adventureSea = []() -> engine::Node* { return MFMaoxianBox::create(5); };
}
