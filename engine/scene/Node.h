#pragma once
// The scene-graph node: placement (position, anchor point, size, scale, rotation),
// children in z-order, colour and opacity that cascade to children, stage enter/exit,
// timers and actions. Everything else on screen derives from it. Main thread only.
//
// Ownership: create() hands out an autoreleased node; addChild retains the child; removal
// with clean-up stops the child's actions and timers and releases it.
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Scheduler.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class DrawList;
class Touch;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- placement (parent space; rotation in degrees, clockwise, y up). No kind places itself
    // differently, so the setters are plain stores the caller's loop can keep inline.
    const Vec2& getPosition() const { return m_position; }
    void setPosition(const Vec2& position) {
        m_position = position;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    // Normalised: (0, 0) bottom left, (1, 1) top right of the content.
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const {
        return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    }
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);
    // When set, the position places the bottom-left corner; scale and rotation still pivot on the anchor.
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    void ignoreAnchorPointForPosition(bool ignore);
    // getScale() is the x scale; set both to give a node a uniform scale.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) {
        m_scaleX = scaleX;
        m_scaleY = scaleY;
        markTransformDirty();
    }
    void setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }
    void setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }
    float getRotation() const { return m_rotation; }
    void setRotation(float degrees) {
        m_rotation = degrees;
        markTransformDirty();
    }

    // ---- tree
    void addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0); }
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getParent() const { return m_parent; }
    // Children in drawing order: by z, equal z in order of arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    // The first child with the tag in drawing order, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Gives the child a new z; it then comes after the children already at that z.
    void reorderChild(Node* child, int zOrder);
    int getZOrder() const { return m_zOrder; }
    void setZOrder(int zOrder);
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }

    // ---- colour and opacity. The displayed values include the parent's when the parent cascades.
    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color);
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity);
    const Color3B& displayedColor() const { return m_displayedColor; }
    uint8_t displayedOpacity() const { return m_displayedOpacity; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    // Recompute the displayed value from the parent's contribution; kinds override to refresh vertices.
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // ---- spaces. "World" is the running scene's space (design units). The world transform
    // and its inverse are cached and recomputed only after this node or an ancestor changed.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const { return worldTransform(); }
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The AR variants measure node points from the anchor point instead of the bottom left.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // ---- stage. onEnter/onExit recurse into the children; overrides must call the base.
    // onExit also drops the touch and back-key handlers the node owns: re-register on entering.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and timers and drops touch and key handlers, recursively.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // ---- drawing. visit draws negative-z children, then the node, then the rest.
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
    virtual void draw(DrawList& list, const AffineTransform& nodeToWorld);

    // ---- timers. Timers of a node off the stage wait until it enters.
    // update(dt) every frame; lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float) {}
    // See Scheduler::schedule for interval, repeat and delay.
    void schedule(std::string key, TimerCallback callback, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::string key, TimerCallback callback, float delay) {
        schedule(std::move(key), std::move(callback), 0, 0, delay);
    }
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    // Member-function timers, keyed by the function: schedule(&Box::tick, 2.f).
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule(
            selectorKey(selector), [self, selector](float dt) { (self->*selector)(dt); }, interval, repeat,
            delay);
    }
    template <class T> void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0, 0, delay);
    }
    template <class T> void unschedule(void (T::*selector)(float)) { unschedule(selectorKey(selector)); }
    template <class T> bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }
    void unscheduleAllSelectors();

    // ---- actions
    // Starts the action on this node and returns it; an action already running elsewhere is refused.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- free slots for the owner
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    Ref* getUserObject() const { return m_userObject.get(); }
    void setUserObject(Ref* object) { m_userObject = object; }

  protected:
    void markTransformDirty() { m_worldDirty = true; }

  private:
    friend class Sprite;
    template <class T> static std::string selectorKey(void (T::*selector)(float)) {
        std::string key(1 + sizeof(selector), '\0');
        key[0] = '\x01'; // never the first byte of a readable key
        std::memcpy(key.data() + 1, &selector, sizeof(selector));
        return key;
    }
    // m_cos and m_sin brought up to date with m_rotation.
    void updateTrig() const;
    // The placement from m_cos and m_sin as they are.
    AffineTransform placementWithTrig() const;
    // Whether the cached world transform missed a change here or in the parent's (current) one.
    bool worldStale() const {
        return m_worldDirty || m_parentWorldStamp != (m_parent ? m_parent->m_worldStamp : 0);
    }
    void recomputeWorld() const;
    // recomputeWorld once m_cos and m_sin are current.
    void worldFromTrig() const;
    const AffineTransform& worldTransform() const;
    // Draws the node and its children with the node's world transform.
    void visitWith(DrawList& list, const AffineTransform& world);
    void visitChildren(DrawList& list, const AffineTransform& world, std::size_t from, std::size_t to);
    void sortChildren() const;
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void dropHandlers();

    // Laid out by use: the rest first, then what every visit and every moving node reads, last,
    // so that a kind's own drawing fields follow on and a frame touches few cache lines per node.
    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    uint64_t m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    bool m_running = false;
    bool m_usedScheduler = false;
    bool m_cascadeColor = false, m_cascadeOpacity = false;
    std::string m_name;
    mutable AffineTransform m_worldInverse;
    mutable uint64_t m_worldInverseStamp = 0; // the world stamp m_worldInverse was made from
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;
    Color3B m_color;
    uint8_t m_opacity = 255;

    bool m_visible = true;
    mutable bool m_worldDirty = true;
    mutable bool m_childrenUnsorted = false;
    mutable bool m_worldMovesOnly = true; // the world transform is a translation
    // Set by Sprite, whose draw nothing overrides: without children of its own it is drawn
    // straight from its parent's visit.
    bool m_drawsSpriteQuad = false;
    bool m_ignoreAnchorPointForPosition = false;
    uint8_t m_displayedOpacity = 255;
    // What a moving node's setters write, beside the flags they set.
    float m_rotation = 0;
    Vec2 m_position;
    float m_scaleX = 1, m_scaleY = 1;
    int m_zOrder = 0;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    // cos and sin of m_trigRotation: a node that moves without turning costs no trigonometry.
    mutable float m_trigRotation = 0, m_cos = 1, m_sin = 0;
    Color3B m_displayedColor;
    // The world transform is valid while m_worldDirty is clear and the parent's world stamp is
    // still the one it was computed from; every recomputation takes a new, unique stamp.
    mutable uint64_t m_worldStamp = 0, m_parentWorldStamp = 0;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children; // retained
    mutable AffineTransform m_world;
};

} // namespace engine
