#pragma once
// The game's message box: one line of text on a small panel over everything, closed by the
// next touch that ends outside its button. Kind 1 plain, 2 with a get-diamonds button that
// opens the host's offer wall, 3 over spinning light rays; other kinds look like kind 1.
// Main thread only.
#include "shell/BoxKind.h"

#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine
class MFButton;

class MFToastBox : public engine::Layer, public BoxKind {
  public:
    int boxKind() const override { return m_kind; }
    static constexpr int kTouchPriority = -700;
    static constexpr int kButtonPriority = -701;
    static constexpr int kKindPlain = 1;
    static constexpr int kKindDiamonds = 2;
    static constexpr int kKindGoodNews = 3;

    // Null text (a missing language key) shows an empty toast. The caller adds the box.
    static MFToastBox* create(const char* text, int kind);
    using engine::Layer::init;
    bool init(const char* text, int kind);
    // A new toast in the toast layer; the handler MFUtils::showMsg is given at start-up.
    static void show(const std::string& text, int kind);

    // The get-diamonds button: new host points become diamonds, then the offer wall opens.
    void huoqv(engine::MenuItem* sender);

    bool onTouchBegan(const engine::Touch&) override { return true; }
    void onTouchEnded(const engine::Touch&) override;
    void onTouchCancelled(const engine::Touch&) override {}
    void onEnter() override;
    void onExit() override;

    int getKind() const { return m_kind; }
    engine::Sprite* getPanel() const { return m_panel; }

  private:
    void addPanel();
    void addText(const char* text);
    void addDiamondButton();
    void addLightRays();

    int m_kind = kKindPlain;
    engine::Sprite* m_panel = nullptr; // a child
    MFButton* m_button = nullptr;      // the get-diamonds button of kind 2, a grandchild
};
