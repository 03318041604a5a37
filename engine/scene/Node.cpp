/*
 * Keeps a tree of nodes: it places them, draws them in z order and passes colour, opacity and
 * stage changes down to the children. Placement setters only mark a node's cached world transform
 * as out of date; a later visit or conversion rebuilds it, and stamps from one global counter show
 * a child that its parent's was rebuilt. That check looks one level up, so a parent must be
 * current before its children. Timers and actions live in the Director's scheduler and action
 * manager, which the node pauses, resumes and clears as it enters, leaves or dies.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// Shared by all parents and only ever counted up, so two children of equal z always have different
// arrival numbers and sort without ties.
uint64_t g_nextArrival = 1;
uint64_t g_worldStamp = 0; // the last stamp handed to a world transform

// Treats 255 as one: 200 scaled by 255 stays 200, and by 128 gives 25600 / 255 = 100, rounded
// down. The product is computed as an int, so it cannot overflow a byte.
uint8_t scaleByte(uint8_t value, uint8_t by) {
    return static_cast<uint8_t>(value * by / 255);
}
Color3B scaleColor(const Color3B& c, const Color3B& by) {
    return {scaleByte(c.r, by.r), scaleByte(c.g, by.g), scaleByte(c.b, by.b)};
}
} // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

// Both pointers are borrowed and used again in the destructor, so the scheduler and the action
// manager must outlive the node.
Node::Node()
    : m_scheduler(&Director::instance().scheduler()), m_actionManager(&Director::instance().actionManager()) {
}

// A child can outlive this node when someone else retains it, so its parent pointer is cleared
// before the reference taken in addChild is given back.
Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    // Timers and actions refer to this node by a plain pointer, so they must be gone before its
    // memory is.
    m_actionManager->removeAllActionsFromTarget(this);
    if (m_usedScheduler) m_scheduler->unscheduleAllForTarget(this);
    dropHandlers();
}

// ---- placement

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

// The anchor is stored as a fraction of the size, so a new size shifts the anchor in points and
// with it the transform.
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

namespace {
// parent <- translate(position) * rotate(clockwise) * scale * translate(-anchor)
inline AffineTransform placement(Vec2 position, Vec2 anchor, bool anchorAtCorner, float scaleX, float scaleY,
                                 float cosR, float sinR) {
    // With position (100, 50), an anchor offset of (20, 10), scale 2 and no rotation, the
    // content's origin lands at (60, 30). With anchorAtCorner the pivot first moves to (120, 60),
    // so the origin lands at (80, 40); at scale 1 it would be exactly the position.
    const float ox = anchorAtCorner ? position.x + anchor.x : position.x;
    const float oy = anchorAtCorner ? position.y + anchor.y : position.y;
    // The minus sign makes positive angles clockwise with y up: at 90 degrees the x axis (1, 0)
    // turns to (0, -1).
    const float a = cosR * scaleX, b = -sinR * scaleX, c = sinR * scaleY, d = cosR * scaleY;
    return {a, b, c, d, ox - (a * anchor.x + c * anchor.y), oy - (b * anchor.x + d * anchor.y)};
}
} // namespace

// The exact comparison is enough because m_trigRotation is a copy of the angle last used. It
// starts at 0 with cosine 1 and sine 0, so a node that is never turned never computes either.
inline void Node::updateTrig() const {
    if (m_rotation == m_trigRotation) return;
    const float radians = degreesToRadians(m_rotation);
    m_cos = std::cos(radians);
    m_sin = std::sin(radians);
    m_trigRotation = m_rotation;
}

inline AffineTransform Node::placementWithTrig() const {
    return placement(m_position, getAnchorPointInPoints(), m_ignoreAnchorPointForPosition, m_scaleX, m_scaleY,
                     m_cos, m_sin);
}

// Not kept: from the cached trigonometry it costs a few products, and a frame of moving nodes
// would otherwise write it for each of them.
AffineTransform Node::nodeToParentTransform() const {
    updateTrig();
    return placementWithTrig();
}

// The parent's world transform must already be current, as it is read without a check.
void Node::recomputeWorld() const {
    updateTrig();
    worldFromTrig();
}

// No call in it, so a visit drawing many nodes in a row keeps its own values in registers.
[[gnu::always_inline]] inline void Node::worldFromTrig() const {
    // Needs m_cos and m_sin to match m_rotation; callers run updateTrig or compare the two angles
    // first.
    const AffineTransform local = placementWithTrig();
    if (!m_parent) {
        m_world = local;
        // Stamp 0 stands for having no parent. Stamps handed out start at 1, so a node that gains
        // or loses a computed parent is seen as stale without being marked.
        m_parentWorldStamp = 0;
    } else if (const AffineTransform& p = m_parent->m_world; m_parent->m_worldMovesOnly) {
        // Most parents only move their children: the same sums as the full product, fewer of them.
        m_world = {local.a, local.b, local.c, local.d, local.tx + p.tx, local.ty + p.ty};
        m_parentWorldStamp = m_parent->m_worldStamp;
    } else {
        m_world = p * local;
        m_parentWorldStamp = m_parent->m_worldStamp;
    }
    // Compared exactly: a nearly straight matrix must take the full product, or its small turn or
    // scale would be lost for the children.
    m_worldMovesOnly = m_world.a == 1 && m_world.b == 0 && m_world.c == 0 && m_world.d == 1;
    // A fresh stamp is what tells the children to rebuild. Being unique across all nodes, it
    // cannot match by chance when a child moves to another parent.
    m_worldStamp = ++g_worldStamp;
    m_worldDirty = false;
}

// Climbs to the root first and rebuilds on the way back. If only a grandparent moved, the parent
// is rebuilt and takes a new stamp, and that makes this node stale in turn; checking this node
// first would miss the change.
const AffineTransform& Node::worldTransform() const {
    if (m_parent) m_parent->worldTransform();
    if (worldStale()) recomputeWorld();
    return m_world;
}

AffineTransform Node::worldToNodeTransform() const {
    const AffineTransform& world = worldTransform();
    // The world stamp is at least 1 by now and the inverse's starts at 0, so the first call always
    // inverts. Later calls reuse the result until the world transform is rebuilt.
    if (m_worldInverseStamp != m_worldStamp) {
        m_worldInverse = world.inverted();
        m_worldInverseStamp = m_worldStamp;
    }
    return m_worldInverse;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// For content of 100 by 40 with the anchor at (0.5, 0.5), the node point (50, 20) comes back as
// (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

// The rectangle starts at (0, 0) whatever the anchor, because the transform already subtracts the
// anchor offset.
Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, m_contentSize.width, m_contentSize.height});
}

// ---- tree

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        ENGINE_LOGW("addChild: null child ignored");
        return;
    }
    // A node sits in one child list at a time; to move it, remove it from its old parent first.
    if (child->m_parent) {
        ENGINE_LOGW("addChild: node (tag %d) already has a parent; ignored", child->m_tag);
        return;
    }
    if (child == this) {
        ENGINE_LOGW("addChild: a node cannot be its own child");
        return;
    }
    child->retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    // The newest arrival number puts the child after its siblings of equal z.
    child->m_orderOfArrival = g_nextArrival++;
    // In a sorted list only the last child matters: after z 0, 2 a new 2 keeps the order, while a
    // 1 marks it unsorted. A list already marked stays marked.
    if (!m_children.empty() && !m_childrenUnsorted) {
        const Node* last = m_children.back();
        m_childrenUnsorted = last->m_zOrder > zOrder;
    }
    m_children.push_back(child);
    // The colours are settled before the child enters, so its onEnter sees the displayed values it
    // will be drawn with.
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::white());
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    // Under a parent off the stage the child waits, and the parent's own onEnter brings it in
    // later.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Runs on demand, so many z changes in a row cost one sort. It is const because only the cached
// order changes, not the set of children.
void Node::sortChildren() const {
    if (!m_childrenUnsorted) return;
    // Insertion sort: stable, in place, and quick on the nearly sorted lists z changes leave.
    auto before = [](const Node* a, const Node* b) {
        return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder
                                          : a->m_orderOfArrival < b->m_orderOfArrival;
    };
    for (std::size_t i = 1; i < m_children.size(); ++i) {
        Node* n = m_children[i];
        std::size_t j = i;
        for (; j > 0 && before(n, m_children[j - 1]); --j)
            m_children[j] = m_children[j - 1];
        m_children[j] = n;
    }
    m_childrenUnsorted = false;
}

// This is the live list, not a copy: adding, removing or reordering children while looping over it
// disturbs the loop.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return m_children;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : getChildren())
        if (child->m_name == name) return child;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// Exit and clean-up run while the child is still listed and still knows its parent. The index is a
// hint from the caller, checked again afterwards because that code may change the list.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Kept alive until it is fully out, whatever its exit code does.
    RefPtr<Node> keep(child);
    if (m_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may already have moved it; look it up again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        // Exit code has already removed the child, and that inner call gave back the list's
        // reference; releasing again here would be one too many.
        if (it == m_children.end()) return;
        index = static_cast<std::size_t>(it - m_children.begin());
    }
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
    // A detached child shows its own colour and opacity, without the old parent's share.
    child->updateDisplayedColor(Color3B::white());
    child->updateDisplayedOpacity(255);
    // Balances the retain in addChild.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        detachChild(child, static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
    else
        ENGINE_LOGD("removeChildByTag: no child with tag %d", tag);
}

// Taking the last child shifts no others. The size is read anew each round, so children that exit
// code adds are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) {
        std::size_t last = m_children.size() - 1;
        detachChild(m_children[last], last, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    // A new number is taken even when z stays the same: with A and B both at 0, reordering A to 0
    // draws it after B.
    child->m_orderOfArrival = g_nextArrival++;
    m_childrenUnsorted = true;
}

// Without a parent the value is just kept, and the addChild that takes no z uses it later.
void Node::setZOrder(int zOrder) {
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

// ---- colour

void Node::setColor(const Color3B& color) {
    m_color = color;
    const bool parentCascades = m_parent && m_parent->m_cascadeColor;
    updateDisplayedColor(parentCascades ? m_parent->m_displayedColor : Color3B::white());
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    const bool parentCascades = m_parent && m_parent->m_cascadeOpacity;
    updateDisplayedOpacity(parentCascades ? m_parent->m_displayedOpacity : 255);
}

// The recursion stops at a node that does not cascade, as its children were computed against white
// and do not depend on it.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor = scaleColor(m_color, parentColor);
    if (!m_cascadeColor) return;
    for (Node* child : m_children)
        child->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = scaleByte(m_opacity, parentOpacity);
    if (!m_cascadeOpacity) return;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled) return;
    m_cascadeColor = enabled;
    // Switching off sends white once, which removes this node's share from the children; its own
    // displayed colour does not change.
    const Color3B passed = enabled ? m_displayedColor : Color3B::white();
    for (Node* child : m_children)
        child->updateDisplayedColor(passed);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled) return;
    m_cascadeOpacity = enabled;
    const uint8_t passed = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(passed);
}

// ---- stage

namespace {
// The children as they are now, held, so enter/exit code may add or remove siblings.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}
} // namespace

void Node::onEnter() {
    // Set before the children are entered, so a child added by their code is entered by addChild
    // itself. The isRunning check below then keeps it from entering twice.
    m_running = true;
    for (auto& child : snapshot(getChildren()))
        if (child->getParent() == this && !child->isRunning()) child->onEnter();
    if (m_usedScheduler) m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(getChildren()))
        if (child->getParent() == this) child->onEnterTransitionDidFinish();
}

// Timers and actions are only paused, so onEnter can resume them. The running flag is cleared
// before the children exit, so a child added meanwhile is not entered on a parent that is leaving.
void Node::onExit() {
    if (m_usedScheduler) m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
    m_running = false;
    dropHandlers();
    for (auto& child : snapshot(getChildren()))
        if (child->getParent() == this && child->isRunning()) child->onExit();
}

// Unlike onExit, this removes timers and actions for good; a node put back on the stage must start
// them again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    dropHandlers();
    for (auto& child : snapshot(m_children))
        if (child->getParent() == this) child->cleanup();
}

// Reached from onExit, cleanup and the destructor, so it can run several times for one node.
void Node::dropHandlers() {
    Director& director = Director::instance();
    director.touchDispatcher().removeHandler(static_cast<const Ref*>(this));
    director.keypadDispatcher().removeHandler(static_cast<const Ref*>(this));
}

// ---- drawing

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    // Through the scene each parent hands down its own cached world transform, so still nodes
    // keep theirs; any other transform (a capture into a texture) is applied afresh.
    if (m_parent ? &parentToWorld == &m_parent->m_world : parentToWorld == AffineTransform::identity()) {
        if (worldStale()) recomputeWorld();
        visitWith(list, m_world);
    } else {
        // The product is a temporary, so the children do not see their parent's cached transform
        // either, and the whole subtree is computed afresh without touching the caches.
        visitWith(list, parentToWorld * nodeToParentTransform());
    }
}

void Node::visitWith(DrawList& list, const AffineTransform& world) {
    if (m_children.empty()) {
        draw(list, world);
        return;
    }
    // The split below needs ascending z. For z values -2, -1, 0, 3 it finds i = 2: two children
    // are drawn, then the node, then the other two. Both ranges are fixed here, so draw code must
    // not add or remove children.
    if (m_childrenUnsorted) sortChildren();
    std::size_t i = 0;
    const std::size_t n = m_children.size();
    while (i < n && m_children[i]->m_zOrder < 0)
        ++i;
    visitChildren(list, world, 0, i);
    draw(list, world);
    visitChildren(list, world, i, n);
}

void Node::visitChildren(DrawList& list, const AffineTransform& world, std::size_t from, std::size_t to) {
    // Through the scene (`world` is this node's own) a childless sprite needs no visit.
    const bool ownWorld = &world == &m_world;
    // In runs: the shown children's trigonometry first, in a row, so its calls break no run of
    // drawing, while the run's nodes stay in the cache for the drawing that follows.
    constexpr std::size_t kRun = 32;
    // 70 children make runs of 32, 32 and 6. The inner drawing loop moves `from` on, so the next
    // run starts where it stopped.
    for (std::size_t end = std::min(to, from + kRun); from < to; end = std::min(to, from + kRun)) {
        for (std::size_t i = from; i < end; ++i) {
            Node* child = m_children[i];
            if (!child->m_visible) continue;
            child->updateTrig();
            // The prefetches are hints for speed and do not change the result.
            __builtin_prefetch(&child->m_parent);
            __builtin_prefetch(&child->m_world);
            if (child->m_drawsSpriteQuad) __builtin_prefetch(&static_cast<Sprite*>(child)->m_program);
        }
        for (; from < end; ++from) {
            Node* child = m_children[from];
            // The shortcut reads the child's cached transform, which is built from this node's
            // cached one, so it holds only when that is the transform being drawn with. The flag
            // also makes the cast to Sprite valid.
            if (ownWorld && child->m_drawsSpriteQuad && child->m_children.empty()) {
                if (!child->m_visible) continue;
                if (child->worldStale()) {
                    // Its trigonometry is done unless something drawn before it turned it.
                    if (child->m_rotation == child->m_trigRotation)
                        child->worldFromTrig();
                    else
                        child->recomputeWorld();
                }
                static_cast<Sprite*>(child)->quadTo(list, child->m_world);
            } else {
                child->visit(list, world);
            }
        }
    }
}

// A plain node shows nothing itself and serves to group its children.
void Node::draw(DrawList&, const AffineTransform&) {}

// ---- timers

void Node::scheduleUpdateWithPriority(int priority) {
    // Never cleared again, so from now on each stage change and the destructor go to the
    // scheduler; nodes that never had a timer skip those calls.
    m_usedScheduler = true;
    // The callback holds a bare pointer to the node, which works because the destructor
    // unschedules it. Off the stage it starts paused until onEnter resumes it.
    m_scheduler->scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !m_running);
}

void Node::unscheduleUpdate() {
    if (m_usedScheduler) m_scheduler->unscheduleUpdate(this);
}

void Node::schedule(std::string key, TimerCallback callback, float interval, unsigned repeat, float delay) {
    m_usedScheduler = true;
    m_scheduler->schedule(this, std::move(key), std::move(callback), interval, repeat, delay, !m_running);
}

void Node::unschedule(std::string_view key) {
    if (m_usedScheduler) m_scheduler->unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    return m_usedScheduler && m_scheduler->isScheduled(this, key);
}

void Node::unscheduleAllSelectors() {
    if (m_usedScheduler) m_scheduler->unscheduleAllForTarget(this);
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_LOGW("runAction: null action ignored");
        return nullptr;
    }
    // An action serves one target at a time, so a refused one keeps running where it is and the
    // caller gets null.
    if (action->getTarget()) {
        ENGINE_LOGW("runAction: the action is already running; run a clone instead");
        return nullptr;
    }
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    m_actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (action && action->getTarget() == this) m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    m_actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return m_actionManager->getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return m_actionManager->numberOfRunningActionsInTarget(this);
}

// Covers this node alone, not its children, and does not outlast a trip off the stage, since
// onEnter resumes both.
void Node::pauseSchedulerAndActions() {
    if (m_usedScheduler) m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    if (m_usedScheduler) m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

} // namespace engine
