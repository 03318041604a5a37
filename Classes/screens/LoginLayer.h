#pragma once
// The first screen: wakes the game's services, opens the first mission, gate and
// adventure-sea gate, preloads the battle's sprite sheets one a frame behind a bar, then
// shows a start button that builds the main scene. Main thread only.
#include "engine/scene/Layer.h"

#include <array>

class MFButton;
class MFLabelTTF;
class skyLayer;
namespace engine {
class MenuItem;
class ProgressTimer;
class Scene;
class Sprite;
} // namespace engine

class LoginLayer : public engine::Layer {
  public:
    // The sheets preloaded, one a frame, in this order.
    static constexpr std::array<const char*, 11> kSheets = {
        "winAni.plist",  "iceBomb.plist",     "skill_1000.plist",       "s_chuiji.plist",
        "s_kt.plist",    "attack.plist",      "bomb_type_1.plist",      "bomb_type_2.plist",
        "explode.plist", "bomb_type_3.plist", "lanseshandianlian.plist"};
    static constexpr int kTouchPriority = -100;
    // The strips of sea are copies overlapping by this much.
    static constexpr float kSeaOverlap = 95;

    // A new scene holding one new loading screen.
    static engine::Scene* createScene();
    static LoginLayer* create();
    bool init() override;

    // The start button: replaces the running scene with the main scene, once.
    void Login(engine::MenuItem* sender);

    void update(float dt) override;
    bool onTouchBegan(const engine::Touch& touch) override;
    bool onKeyBack() override;

    bool isLoaded() const { return m_loadedCount >= static_cast<int>(kSheets.size()); }
    int getLoadedCount() const { return m_loadedCount; }
    MFButton* getStartButton() const { return m_startButton; }
    engine::ProgressTimer* getProgressBar() const { return m_progressBar; }
    engine::Sprite* getFrontSea() const { return m_frontSea; }
    engine::Sprite* getBackSea() const { return m_backSea; }

  private:
    void wakeServices();
    void buildSea();
    // Loading is over: the bar gives way to the start button and everything starts moving.
    void showReady();
    // A strip scrolled its copies' length to the left: back to the start, and again.
    static void seaRun(engine::Node* strip, float seconds);

    MFButton* m_startButton = nullptr;
    engine::ProgressTimer* m_progressBar = nullptr;
    engine::Sprite* m_barFrame = nullptr;
    MFLabelTTF* m_loadingLabel = nullptr;
    int m_loadedCount = 0;
    engine::Sprite* m_title = nullptr;
    engine::Sprite* m_sailor = nullptr;
    engine::Sprite* m_frontSea = nullptr;
    engine::Sprite* m_backSea = nullptr;
    float m_stripWidth = 0;
    skyLayer* m_sky = nullptr;
    bool m_started = false;
};
