#pragma once
// The mission map: a wheel of sea whose rim carries the buttons of the current mission and
// its two neighbours. A sideways drag turns it; on release it snaps one mission to the top.
// A press on an open mission opens its gate chooser. Main thread only.
#include "core/GameSession.h"

#include "engine/scene/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class MainMessionLayer : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -200;
    static constexpr int kTitleTag = 199;
    static constexpr int kStarAwardTag = 10001;
    static constexpr int kAdventureTag = 10002;
    // A wheel needs at least one mission and one degree per mission.
    static constexpr int kMaxMissions = 360;

    static MainMessionLayer* create(bool turnToNewest);
    using engine::Layer::init;
    bool init(bool turnToNewest);

    // Target of the map's buttons: star awards, adventure sea, or a mission's gate chooser.
    void begin(engine::MenuItem* sender);
    // Hint arrows: 1 the left one moves, 2 the right one, 3 both, any other neither.
    void tishi(int kind);
    // Snaps the wheel so the nearest mission stands at the top.
    void adjust();
    void adjustEnd(engine::Node* node);
    // Keeps buttons only for the current mission and its neighbours; `initial` also turns
    // to the newest open mission when asked and sets the arrows.
    void addAndRemovemission(bool initial);
    void reflashNewGate(engine::Node* sender);
    void reflashMission(engine::Node* sender);
    void setTitleVisible(bool visible);

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    // The 0-based index of the mission at the top; it outlives the screen.
    static int getCurrentMissionIndex() { return GameSession::current().currentMissionIndex; }
    static void setCurrentMissionIndex(int index) { GameSession::current().currentMissionIndex = index; }

    engine::Node* getWheel() const { return m_wheel; }
    int getMissionCount() const { return m_missionCount; }
    int getHintKind() const { return m_hintKind; }
    bool isSnapping() const { return m_snapping; }
    engine::Sprite* getLeftArrow() const { return m_leftArrow; }
    engine::Sprite* getRightArrow() const { return m_rightArrow; }

  private:
    // Whether the mission count makes a wheel that can turn.
    bool hasWheel() const { return m_missionCount > 0 && m_missionCount <= kMaxMissions; }
    // The rotation that brings the last mission to the top.
    int lastRotation() const { return (360 / m_missionCount) * (1 - m_missionCount); }
    int newestOpenIndex() const;
    void addMissionButton(int index, float radius);

    engine::Node* m_wheel = nullptr;
    bool m_snapping = false;
    int m_missionCount = 0;
    float m_dragDistance = 0;
    engine::Vec2 m_touchStart;
    engine::Sprite* m_leftArrow = nullptr;
    engine::Sprite* m_rightArrow = nullptr;
    int m_hintKind = 0;
    bool m_turnToNewest = false;
};
