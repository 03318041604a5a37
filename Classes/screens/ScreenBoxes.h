#pragma once
// Puts the settings box and the adventure sea behind the screens' hooks, so the back key and
// the map's adventure button open them. Call once at start-up. Main thread only.
void installScreenBoxes();
