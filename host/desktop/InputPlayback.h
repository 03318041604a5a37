#pragma once
// Plays one event of an input script on the running game, as a device would deliver it:
// touches to the dispatcher, the back key, background and foreground, a lost GL context.
// Screenshots are the caller's (they come after the frame is drawn). Main thread only.
#include "engine/runtime/InputScript.h"

void playInputEvent(const engine::InputEvent& event);

// The events of one frame, `next` onwards, as the desktop game and the monkey's replays play
// them; returns where the frame's events begin. A payment call back they start reaches the
// queue before the frame, so a replay repeats.
size_t playFrameEvents(const engine::InputScript& script, long frame, size_t& next);

// After a frame that ended the game (the player pressed Quit): true when the script's next
// event starts it again on the same save; that event is then taken.
bool relaunchFollows(const engine::InputScript& script, size_t& next);
