#pragma once
// The guide: a figure slides in over the dimmed screen with a speech bubble that lists a
// gate's goals (kind 0) or gives tips (kind 1 heroes, three pages; 2 recruiting; 4 after a
// lost gate). It swallows every touch; from 1.8 s on a tap turns kind 1's page or closes it.
// Closing posts "GAME_CONTINUE" then "ADD_INSERT_RUN", once. Main thread only.
#include "shell/BoxKind.h"

#include "engine/scene/Layer.h"

class MFGateConf;

namespace engine {
class Scale9Sprite;
class Sprite;
} // namespace engine

class MFGameGuideLayer : public engine::Layer, public BoxKind {
  public:
    int boxKind() const override { return m_kind; }
    static constexpr int kTouchPriority = -800;
    static constexpr float kReadyDelay = 1.8f;
    // Where the battle's goals guide sits in the battle layer.
    static constexpr int kBattleZ = 800;

    // `gate` is the battle's gate for kind 0 (null shows the two fixed goals) and null otherwise.
    static MFGameGuideLayer* create(const MFGateConf* gate, int kind);
    using engine::Layer::init;
    bool init(const MFGateConf* gate, int kind);

    // From 1.8 s on taps count.
    void canRemove(engine::Node* node);
    // Shows the figure and dims the screen behind it.
    void setNodeVisible(engine::Node* node);

    bool onTouchBegan(const engine::Touch&) override { return true; }
    void onTouchEnded(const engine::Touch&) override;

    // What a close tells a waiting battle: "GAME_CONTINUE", then "ADD_INSERT_RUN".
    static void postClosed();

    bool isReady() const { return m_ready; }
    int getTaps() const { return m_taps; }
    int getKind() const { return m_kind; }
    engine::Scale9Sprite* getBubble() const { return m_bubble; }
    // The parent of the tip lines (kinds 1, 2 and 4).
    engine::Sprite* getTextHolder() const { return m_textHolder; }

  private:
    void addGoals();
    // Shows page `page` (0-based) of the kind's tips.
    void showPage(int page);
    void close();

    int m_kind = 0;
    const MFGateConf* m_gateConf = nullptr; // not owned
    bool m_ready = false;
    bool m_closed = false; // set by the first close, so later taps do nothing
    int m_taps = 0;
    engine::Scale9Sprite* m_bubble = nullptr; // a child of the figure
    engine::Sprite* m_textHolder = nullptr;   // a child of the bubble
};
