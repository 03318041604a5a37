#pragma once
// Fingers lifted from several buttons in one frame would open a box or screen for each: the
// first release of a frame takes the frame, the others of that frame find it taken.
// Main thread only.

// True for the first caller of the running frame, false for every later caller in it.
bool takeFrameForOpening();
