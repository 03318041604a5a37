/*
 * Gathers the visible texts and buttons of a node tree in one walk, then compares their rectangles
 * in world space. check() builds a Walker, walk() fills its two lists and faults() reads them, so
 * the walk has to come first. Each text is held against the screen, the picture it sits on, the
 * buttons and other texts of its box, and the game's language. The lists keep plain node pointers,
 * so the tree must stay alive and unchanged until faults() returns.
 */
#include "shell/LayoutCheck.h"

#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"

#include "engine/base/LineBreak.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

namespace LayoutCheck {

namespace {

// Half a unit of rounding, and the outline's anti-aliasing, are not faults.
constexpr float kSlack = 2;

// The rectangle is measured once, in world space, so texts under different parents compare
// directly.
struct Seen {
    const engine::Node* node;
    std::string text;
    engine::Rect rect;
    const engine::Node* box; // the layer (screen or box) it belongs to
};

// Texts and buttons of different boxes do not clash: the upper box hides the lower one.
const engine::Node* boxOf(const engine::Node* node) {
    // The nearest enclosing layer wins. Nodes outside every layer get null and so count as sharing
    // one box.
    for (const engine::Node* n = node->getParent(); n; n = n->getParent())
        if (dynamic_cast<const engine::Layer*>(n)) return n;
    return nullptr;
}

engine::Rect worldRect(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The rectangle starts at the node's own (0, 0); its position, anchor and scale come in
    // through the transform.
    return node->nodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    // On a screen 640 wide a text may end at 642 and still count as inside; at 643 it does not.
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

float overlap(float a0, float a1, float b0, float b1) {
    // Negative when a gap parts the spans: 0..10 and 8..20 give 2, 0..10 and 15..20 give -5.
    return std::min(a1, b1) - std::max(a0, b0);
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    // Both axes must share more than the slack, so neighbours that merely touch along an edge do
    // not clash.
    return overlap(a.minX(), a.maxX(), b.minX(), b.maxX()) > kSlack &&
           overlap(a.minY(), a.maxY(), b.minY(), b.maxY()) > kSlack;
}

std::string describe(const engine::Rect& r) {
    char text[64];
    // snprintf stops at the buffer's end, so extreme coordinates shorten the text instead of
    // overrunning it.
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.minX(), r.minY(), r.size.width,
                  r.size.height);
    return text;
}

bool isAncestor(const engine::Node* ancestor, const engine::Node* node) {
    // Starts at the node itself, which therefore counts as its own ancestor.
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The picture a text sits on: its nearest ancestor picture of some size (a sprite with a texture
// or a nine-slice), together with a mirrored twin beside it (a panel is a left half with its mirror
// image as a child).
const engine::Node* holderOf(const engine::Node* label) {
    for (const engine::Node* n = label->getParent(); n; n = n->getParent()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
        if (!dynamic_cast<const engine::Scale9Sprite*>(n) && (!sprite || !sprite->getTexture())) continue;
        const engine::Size size = n->getContentSize();
        // A smaller picture is passed over and the climb goes on: a text on a 40 x 40 icon is
        // measured against the panel under that icon.
        if (size.width >= 60 && size.height >= 30) return n;
    }
    return nullptr;
}

engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.minX(), b.minX()), x1 = std::max(a.maxX(), b.maxX());
    const float y0 = std::min(a.minY(), b.minY()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::Rect holderRect(const engine::Node* holder) {
    engine::Rect rect = worldRect(holder);
    const auto* sprite = dynamic_cast<const engine::Sprite*>(holder);
    // A nine-slice that is no Sprite has no mirrored half to look for.
    if (!sprite) return rect;
    for (const engine::Node* child : holder->getChildren()) {
        const auto* twin = dynamic_cast<const engine::Sprite*>(child);
        // Opposite flip, same texture and same size mark the other half. A left half from x 20 to
        // 320 with its twin from 320 to 620 gives one rectangle 600 wide.
        if (twin && twin->isFlipX() != sprite->isFlipX() && twin->getTexture() == sprite->getTexture() &&
            twin->getContentSize() == sprite->getContentSize())
            rect = unite(rect, worldRect(twin));
    }
    return rect;
}

// A text scrolled partly out of its list is the list's business, not a fault.
bool scrolledAway(const engine::Node* label, const engine::Rect& rect) {
    for (const engine::Node* n = label->getParent(); n; n = n->getParent())
        if (const auto* list = dynamic_cast<const engine::ScrollView*>(n)) {
            // The window's size counts here, not that of the content scrolled behind it. The
            // nearest list decides; lists further out are not asked.
            const engine::Size view = list->getViewSize();
            const engine::Rect shown =
                list->nodeToWorldTransform().apply(engine::Rect{0, 0, view.width, view.height});
            return !inside(rect, shown);
        }
    return false;
}

// The first character of the other script, or empty: Chinese in an English game, a Latin word
// of four letters or more in a Chinese one (numbers, "Lv:" and "X5" stay).
std::string otherScript(const std::string& text, bool english) {
    if (english) {
        for (size_t at = 0; at < text.size(); ++at) {
            const auto lead = static_cast<unsigned char>(text[at]);
            // Bytes below 0xE0 cannot lead a three-byte UTF-8 character, and the second test keeps
            // both following bytes within the text.
            if (lead < 0xE0 || at + 2 >= text.size()) continue;
            // Four bits of the lead and six of each follower: E4 B8 AD becomes 0x4E2D.
            const char32_t code = (lead & 0x0F) << 12 |
                                  (static_cast<unsigned char>(text[at + 1]) & 0x3F) << 6 |
                                  (static_cast<unsigned char>(text[at + 2]) & 0x3F);
            if (engine::breaksAnywhere(code)) return text.substr(at, 3);
        }
        return {};
    }
    size_t run = 0;
    // Runs one step past the last byte, which counts as no letter, so a word at the very end is
    // measured too.
    for (size_t at = 0; at <= text.size(); ++at) {
        const bool letter = at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]));
        if (letter) {
            ++run;
            continue;
        }
        // In "Go Shop" the run of 4 ends at 7, so the four letters from 3 are returned; "Go" was
        // too short and only reset the run.
        if (run >= 4) return text.substr(at - run, run);
        run = 0;
    }
    return {};
}

// Keeps a reference to the options, which must outlive it; check() holds both within one call.
class Walker {
  public:
    explicit Walker(const Options& options) : m_options(options) {}

    void walk(const engine::Node* node) {
        // A hidden or fully transparent node takes its whole subtree out of the check.
        if (!node->isVisible() || node->getOpacity() == 0) return;
        // A label ends the descent, so nothing beneath it is recorded as a second text.
        if (const auto* label = dynamic_cast<const MFLabelTTF*>(node))
            return addLabel(node, label->getString());
        if (const auto* plain = dynamic_cast<const engine::LabelTTF*>(node))
            return addLabel(node, plain->getString());
        // No return here: the button's children are walked as well, so its caption is checked like
        // other texts.
        if (const auto* button = dynamic_cast<const MFButton*>(node)) m_buttons.push_back(button);
        for (const engine::Node* child : node->getChildren())
            walk(child);
    }

    std::vector<std::string> faults() {
        std::vector<std::string> out;
        const engine::Rect screen{0, 0, m_options.screen.width, m_options.screen.height};
        for (size_t i = 0; i < m_labels.size(); ++i) {
            const Seen& l = m_labels[i];
            auto fault = [&](const std::string& what, const engine::Rect* box) {
                out.push_back("\"" + l.text + "\" " + describe(l.rect) + " " + what +
                              (box ? " " + describe(*box) : std::string()));
            };
            if (!inside(l.rect, screen)) fault("runs past the screen", &screen);
            if (const engine::Node* holder = holderOf(l.node)) {
                const engine::Rect box = holderRect(holder);
                // For a caption only the width counts: a face 100 wide lets it be 118 wide, 16 of
                // overhang plus the slack.
                const bool caption = dynamic_cast<const MFButton*>(holder->getParent()) != nullptr;
                // A caption may hang below its round button; it must not be wider than the face allows.
                if (caption ? l.rect.size.width > box.size.width + 16 + kSlack : !inside(l.rect, box))
                    fault(caption ? "is wider than its button" : "runs past its panel", &box);
            }
            for (const MFButton* button : m_buttons) {
                // A text inside the button belongs to it and may cover it.
                if (isAncestor(button, l.node) || boxOf(button) != l.box) continue;
                const engine::Rect face = worldRect(button);
                if (overlaps(l.rect, face)) fault("runs under a button", &face);
            }
            // Starting after i names each clashing pair once, under the text that was walked
            // first.
            for (size_t j = i + 1; j < m_labels.size(); ++j)
                if (m_labels[j].box == l.box && overlaps(l.rect, m_labels[j].rect))
                    fault("overlaps \"" + m_labels[j].text + "\"", &m_labels[j].rect);
            if (const std::string other = otherScript(l.text, m_options.english); !other.empty())
                fault("shows the other language (" + other + ")", nullptr);
        }
        return out;
    }

  private:
    void addLabel(const engine::Node* node, const std::string& text) {
        if (text.empty()) return;
        const engine::Rect rect = worldRect(node);
        // A text dropped here is not tested itself and cannot clash with others either.
        if (rect.size.width < 1 || rect.size.height < 1 || scrolledAway(node, rect)) return;
        m_labels.push_back({node, text, rect, boxOf(node)});
    }

    const Options& m_options;
    std::vector<Seen> m_labels;
    std::vector<const MFButton*> m_buttons;
};

} // namespace

std::vector<std::string> check(const engine::Node* root, const Options& options) {
    // No tree gives the same empty list as a tree without faults.
    if (!root) return {};
    Walker walker(options);
    walker.walk(root);
    return walker.faults();
}

} // namespace LayoutCheck
