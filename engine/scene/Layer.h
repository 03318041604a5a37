#pragma once
// Layers: full-screen containers that can take touches and the back key while on the
// stage. LayerColor fills its rectangle with one colour. Main thread only.
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// Positioned by its bottom-left corner, the design size by default.
class Layer : public Node {
  public:
    static Layer* create() { return makeAutoreleased<Layer>(); }
    Layer();
    bool init() override;

    // While enabled and on the stage the layer is one targeted touch handler calling the
    // onTouch... methods (priority 0 and swallowing unless set otherwise).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // While enabled and on the stage the layer hears the back key through onKeyBack.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    // Return true to claim the touch; only a claimed touch brings moves and its end.
    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onTouchCancelled(const Touch&) {}
    // Return true when the key was dealt with, so older handlers do not see it. By default the
    // layer asks the handler given to setBackHandler, if any.
    virtual bool onKeyBack() { return m_backHandler ? m_backHandler() : false; }
    // What the back key does to this layer (while keypad-enabled) when onKeyBack is not overridden.
    void setBackHandler(std::function<bool()> handler) { m_backHandler = std::move(handler); }

    void onEnter() override;
    void onExit() override;

  private:
    std::function<bool()> m_backHandler;
    void registerTouch();
    void unregisterTouch();
    void registerKeypad();
    void unregisterKeypad();

    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
    TouchHandlerId m_touchHandler = 0;
    uint64_t m_keypadHandler = 0;
};

// An untextured rectangle of the layer's colour and opacity (the displayed values).
class LayerColor : public Layer {
  public:
    // The design size, or the given size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override { return init({0, 0, 0, 0}); }
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
};

} // namespace engine
