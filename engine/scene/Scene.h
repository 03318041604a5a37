#pragma once
// The root of what the director shows. Positioned by its bottom-left corner, the design
// size by default. Main thread only.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create() { return makeAutoreleased<Scene>(); }
    Scene();
    bool init() override;
};

} // namespace engine
