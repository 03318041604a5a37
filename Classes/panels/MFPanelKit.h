#pragma once
// What the recruit and hero panels share: the modal look (dimmer, mirrored frame, captioned
// buttons, elastic entrance), the hero's standing figure and the four lines of a hero sheet,
// and the guide the first opening of a panel shows. Main thread only.
#include "engine/base/Math.h"
#include "engine/scene/MenuItem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Layer;
class Node;
class Sprite;
} // namespace engine

class MFButton;

namespace MFPanelKit {

constexpr engine::Color3B kWhite{255, 255, 255};

bool isEnglish();
// A picture of the img folder, or an empty sprite (the factory logs) so a layout still holds.
engine::Sprite* picture(std::string_view name);
// The box's own touch handler at `priority`, swallowing every touch.
void makeModal(engine::Layer* box, int priority);
// The dimmer nine-slice, 700 x 1200 centred on the screen.
void addDimmer(engine::Node* box, uint8_t opacity);
// A frame of a left-half picture (anchor (1, 0.5) at the screen's centre) and its mirror image.
engine::Sprite* addFrame(engine::Node* box, std::string_view name);
// The frame grows from 0.2 to full size with an elastic ease-out (period 0.7) over 0.6 s.
void runEntrance(engine::Node* frame);
// A button of `name` at `priority` on `parent`; `caption` (when not empty) is a white label of
// size 30 centred 5 above the face's middle.
MFButton* addButton(engine::Node* parent, std::string_view name, int tag, engine::Vec2 position, int priority,
                    std::string_view caption, engine::MenuItem::Handler handler);
// A white outlined label of `size`, anchored left at `position` on `parent`.
void addLeftLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position);

// The hero's standing figure "hero/hero_ID.png" breathing around `scale`, anchored at its bottom
// centre; null (logged) when the picture is missing.
engine::Sprite* heroFigure(int heroId, float scale);
// Name with level and cap, attack, life and skill of a hero at its saved level and quality,
// anchored left at x = 310 on `container`; nothing (logged) for a hero without a record.
void addHeroSheet(engine::Node* container, int heroId);

// The guide layer of the first opening (kind 1 hero panel, 2 recruit panel); built where the
// guide lives. Unset, the first-opening flag stays unset so the guide still shows once it exists.
using GuideMaker = std::function<engine::Node*(int kind)>;
void setGuideMaker(GuideMaker maker);
// When `seen` is false and a guide can be made: sets the flag through `markSeen` and shows
// the guide of `kind` in the guide layer.
void showGuideOnce(bool seen, const std::function<void()>& markSeen, int kind);

} // namespace MFPanelKit
