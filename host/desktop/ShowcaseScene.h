#pragma once
// A scene that puts every kind of node on screen with actions running, from the resource
// pack where it has the pictures and from pictures drawn here where it does not, so a
// screenshot shows whether the renderer works. Opened until the game's first screen exists.
namespace engine {
class Scene;
}

engine::Scene* createShowcaseScene();
