#pragma once
// Looks at a drawn screen as a careful player would and names what looks broken: a text past
// the screen's edge, past its panel or row, under a button it does not belong to, over another
// text, or in the other language's script. Used by the screenshot tour. Main thread only.
#include "engine/base/Math.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace LayoutCheck {

struct Options {
    engine::Size screen; // design units
    bool english = true; // the game's language: Chinese glyphs are out in English, words in Chinese
};

// One line a fault: the label's text, what is wrong, the label's and the box's bounds.
std::vector<std::string> check(const engine::Node* root, const Options& options);

} // namespace LayoutCheck
