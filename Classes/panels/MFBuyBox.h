#pragma once
// The shop box: item store, bailey store, power store, star awards or system message, chosen
// when it is created. Purchases charge and grant in one saved batch and only with enough
// money; an award is claimed once, through the reward reveal; a deleted message stays gone.
// The caller adds the box to NBSixthLayer. Main thread only.
#include "shell/BoxKind.h"

#include "engine/scene/Layer.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class MFButton;
class XYListView;

class MFBuyBox : public engine::Layer, public BoxKind {
  public:
    int boxKind() const override { return m_kind; }
    enum Kind { kItems = 2, kBailey = 3, kPower = 4, kAwards = 5, kMessages = 6 };

    static constexpr int kTouchPriority = -500;
    static constexpr int kRowPriority = -510;
    static constexpr int kListPriority = -535;
    static constexpr int kClosePriority = -538;
    static constexpr int kCloseTag = 1;
    static constexpr int kMessageId = 1;
    static constexpr float kRowHeight = 117;

    // Null for a kind outside 2 to 6 (logged).
    static MFBuyBox* create(int kind);
    using engine::Layer::init;
    bool init(int kind);

    // Rebuilds the rows of the box's kind into the list view.
    void addList();
    // Buy buttons (a row's item or pack by tag; the message row's delete button).
    void buyThing(engine::MenuItem* sender);
    // Picture buttons: an item's detail card on the item store.
    void thingIntro(engine::MenuItem* sender);
    // Claim buttons of the award list (tag = award ID).
    void lingqv(engine::MenuItem* sender);
    // The close button.
    void btnTouch(engine::MenuItem* sender);

    bool onTouchBegan(const engine::Touch&) override { return true; }

    int getKind() const { return m_kind; }
    XYListView* getList() const { return m_list; }
    engine::Sprite* getPanel() const { return m_panel; }

  private:
    // An empty row: the "onePoint" anchor holding the row picture; `bg` gets the picture.
    static engine::Node* makeRow(engine::Sprite*& bg);
    void addItemRows(std::vector<engine::Node*>& rows);
    void addPackRows(std::vector<engine::Node*>& rows, int offerId);
    void addAwardRows(std::vector<engine::Node*>& rows);
    void addMessageRow(std::vector<engine::Node*>& rows);
    void buyItem(int itemId);
    void buyPack(int pack);

    int m_kind = kItems;
    engine::Sprite* m_panel = nullptr; // a child
    XYListView* m_list = nullptr;      // on the panel
    // The picture button of each item row, whose badge shows the count held.
    std::map<int, MFButton*> m_itemPictures;
};
