#pragma once
// The sky behind the loading screen, the main screen, the gate chooser and the battle:
// the sky picture and seven clouds, either still or drifting right to left forever.
// Main thread only.
#include "engine/scene/Layer.h"

class skyLayer : public engine::Layer {
  public:
    // A sky with drifting clouds.
    static skyLayer* create();
    bool init() override;

    // Rebuilds the sky with drifting clouds.
    void runAc();
    // Rebuilds the same sky with still clouds.
    void pauseAc();

  private:
    void build(bool drifting);
    // A cloud that left on the left re-enters from the right.
    static void cloudRun(engine::Node* cloud);
};
