/*
 * Takes the director's design size at init, pivoting about its centre though placed by its corner.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"

namespace engine {

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

bool Scene::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

} // namespace engine
