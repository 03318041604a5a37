#pragma once
// Plays one event of an input script on the running game, as a device would deliver it:
// touches to the dispatcher, the back key, background and foreground, a lost GL context.
// Screenshots are the caller's (they come after the frame is drawn). Main thread only.
#include "engine/runtime/InputScript.h"

void playInputEvent(const engine::InputEvent& event);
