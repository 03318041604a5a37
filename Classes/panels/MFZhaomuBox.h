#pragma once
// The recruit panel: the heroes still for hire with their prices, and a lottery draw for 100
// diamonds that wins a hero or an item. Every win is paid out by the reward reveal.
// Main thread only.
#include "engine/scene/Layer.h"

#include <array>
#include <vector>

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class MFChoujianConf;
class XYListView;

class MFZhaomuBox : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -500;
    static constexpr int kButtonPriority = -528;
    static constexpr int kListPriority = -505;
    static constexpr int kRowButtonPriority = -504;
    static constexpr int kCloseTag = 1;
    static constexpr int kDrawPrice = 100;
    // Out of 100 rolls, those above this go to the item pool.
    static constexpr int kHeroChance = 34;
    static constexpr std::array<int, 13> kCandidates = {1018, 1001, 1002, 1003, 1004, 1007, 1008,
                                                        1012, 1013, 1014, 1015, 1016, 1017};

    // `kind` is how the panel was opened (the top bar passes 1).
    static MFZhaomuBox* create(int kind);
    using engine::Layer::init;
    bool init(int kind);

    // Rebuilds the rows of the candidates not yet owned.
    void addList();
    // Recruits the hero named by the button's tag.
    void zhaomu(engine::MenuItem* sender);
    // The lottery draw for 100 diamonds.
    void suijizhaomu(engine::MenuItem* sender);
    // Draws from the item pool and reveals the prize; false when nothing could be drawn.
    bool chouDaoju();
    void btnTouch(engine::MenuItem* sender);

    bool onTouchBegan(const engine::Touch&) override { return true; }

    // The prize of `pool` for the draw `r` (a non-negative lrand48 value): d = r mod the
    // weight sum picks the prize whose running range holds d. Weights of 0 or less count 0;
    // null when the pool's weights sum to 0.
    static const MFChoujianConf* chooseByWeight(const std::vector<const MFChoujianConf*>& pool, long r);
    // The lottery prizes of one pool, in file order; the hero pool leaves out owned heroes.
    static std::vector<const MFChoujianConf*> pool(int awardType);

    int getKind() const { return m_kind; }
    XYListView* getList() const { return m_list; }
    engine::Sprite* getFrame() const { return m_frame; }

  private:
    // Pays the prize through a reveal in `layer`, charging the draw in the same batch;
    // false (nothing charged) when no reveal could be made.
    static bool payPrize(const MFChoujianConf* prize, engine::Node* layer);
    engine::Node* makeRow(int heroId);
    void addLotteryBanner();

    int m_kind = 0;
    engine::Sprite* m_frame = nullptr; // a child
    XYListView* m_list = nullptr;      // on the frame
};
