/*
 * Installs small functions that build each box when called, so no box exists until one is asked
 * for.
 */
#include "screens/ScreenBoxes.h"

#include "panels/MFBuyBox.h"
#include "panels/MFgetBox.h"
#include "platform/MFSetBox.h"
#include "screens/MFMaoxianBox.h"
#include "screens/ScreenHooks.h"

void installScreenBoxes() {
    ScreenHooks::settingsBox = []() -> engine::Node* { return MFSetBox::create(); };
    ScreenHooks::adventureSea = []() -> engine::Node* { return MFMaoxianBox::create(5); };
    ScreenHooks::starAwards = []() -> engine::Node* { return MFBuyBox::create(MFBuyBox::kAwards); };
    // A claimed star award is granted and shown by the reward reveal.
    MFBuyBox::rewardReveal = [](int code, int count, int awardId) -> engine::Node* {
        // The reveal receives the claimed award's code, count and ID unchanged.
        return MFgetBox::create(code, count, awardId);
    };
}
