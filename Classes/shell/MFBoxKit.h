#pragma once
// What the modal boxes share: the look (dimmer, mirrored panel, captioned buttons, elastic
// entrance) and the way back from a battle to the main screen.
// Main thread only.
#include "engine/base/Math.h"
#include "engine/scene/MenuItem.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class Layer;
class Node;
class Sprite;
} // namespace engine

class MFButton;

namespace MFBoxKit {

// The box's own touch handler at `priority`, swallowing; a box that claims every touch in
// onTouchBegan blocks everything under it. The back key, which the layer stack hands to the
// topmost box, removes it as a close button would; a box that must do more on back gives its
// own handler after this.
void makeModal(engine::Layer* box, int priority);
// A box that lets the back key pass it by (a toast).
void ignoreBackKey(engine::Layer* box);
// The dimmer nine-slice, 700 x 1200 at `opacity`, centred on the screen, in a backdrop that
// shows the still screen beneath and the dim as one picture; logged when missing.
void addDimmer(engine::Node* box, uint8_t opacity = 90);
// A picture of the img folder, or an empty sprite (the factory logs) so a layout still holds.
engine::Sprite* picture(std::string_view name);
// A panel of a left-half picture (anchor (1, 0.5) at the screen's centre) and its mirror
// image (anchor (0, 0.5) at (w, h/2)); null (logged) when the picture is missing.
engine::Sprite* addPanel(engine::Node* box, std::string_view picture);
// The same panel, but empty sprites stand in for a missing picture, so it is never null.
engine::Sprite* addPanelOrBlank(engine::Node* box, std::string_view picture);
// The panel grows from 0.2 to full size with an elastic ease-out (period 0.7) over 0.6 s.
void runEntrance(engine::Node* panel);
// A button of `picture` at `priority` on the panel at z 2, with `caption` (when not empty) in a
// white label at the face's centre raised by `raise`, at `captionZ` on the button.
MFButton* addButton(engine::Node* panel, std::string_view picture, int tag, engine::Vec2 position,
                    int priority, std::string_view caption, float captionSize, float raise,
                    engine::MenuItem::Handler handler, int captionZ = 40);

// Drops the fighters' skill sheets from the sprite-frame cache.
void unloadSkillSheets();

// Menu music, a fresh main screen (the screen ports' one), the map layers shown and the battle and box layers
// cleared.
void leaveBattle(bool turnToNewest);

} // namespace MFBoxKit
