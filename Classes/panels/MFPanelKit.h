#pragma once
// What only the recruit and hero panels share (their modal look comes from MFBoxKit): left
// labels, the hero's standing figure and the four lines of a hero sheet, and the guide the
// first opening of a panel shows. Main thread only.
#include "engine/base/Math.h"

#include "core/ScreenPorts.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace MFPanelKit {

// An outlined label of `size`, anchored left at `position` on `parent`, kept within `room`
// units to its right (it shrinks, then wraps within the line's height); white on the dark
// stripes, dark ink on a cream plate.
enum class Ground { Dark, Cream };
void addLeftLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                  float room, Ground ground = Ground::Dark);

// The hero's standing figure "hero/hero_ID.png" breathing around `scale`, anchored at its bottom
// centre; null (logged) when the picture is missing.
engine::Sprite* heroFigure(int heroId, float scale);
// Name with level and cap, attack, life and skill of a hero at its saved level and quality,
// anchored left at x = 310 on `container`; nothing (logged) for a hero without a record.
// With the hero's quality as stars under its figure (tag kQualityStarsTag).
void addHeroSheet(engine::Node* container, int heroId);
constexpr int kQualityStarsTag = 77;
// The four stripes behind a hero sheet's lines (anchored left at x = 274) on `frame`.
void addSheetStripes(engine::Node* frame);

// When `seen` is false and the screen ports make the guide of `kind` (the hero panel's or the
// recruit panel's tips): sets the flag through `markSeen` and shows it in the guide layer.
// Without a guide the flag stays unset, so it still shows once it can be made.
void showGuideOnce(bool seen, const std::function<void()>& markSeen, GuideKind kind);

} // namespace MFPanelKit
