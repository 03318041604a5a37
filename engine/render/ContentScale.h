#pragma once
// How many texture pixels make one design unit. The director sets it at launch;
// textures and sprite frames read it to give their sizes in points. Main thread only.

namespace engine {

float contentScaleFactor();
// Values of zero or less are refused with a warning (sizes would divide by them).
void setContentScaleFactor(float scale);

} // namespace engine
