#pragma once
// The adventure sea: the 140 adventure gates, ten to a page in a scrolling list with page
// buttons under it. Gates open one after another as they are won; an open gate's play
// button starts its battle at once, without power. Rebuilt on every
// "GATE_GATE_MAOXIAN_DATA_NEW". Main thread only.
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

#include <vector>

class XYListView;

class MFMaoxianBox : public engine::Layer {
  public:
    static constexpr int kFirstGate = 40001;
    static constexpr int kGateCount = 140;
    static constexpr int kGatesPerPage = 10;
    static constexpr int kLastPage = kGateCount / kGatesPerPage - 1;
    static constexpr int kTouchPriority = -360;
    static constexpr int kListPriority = -388;
    static constexpr int kClosePriority = -389;
    static constexpr int kRowPriority = -380;
    static constexpr int kLockedPriority = -410;
    enum Tag : int { kTagClose = 1, kTagPrevious = 1, kTagNext = 2 };

    // `kind` is kept but changes nothing (the map passes 5).
    static MFMaoxianBox* create(int kind);
    using engine::Layer::init;
    bool init(int kind);
    ~MFMaoxianBox() override;

    // The page of the first gate still locked (the last page when every gate is open).
    static int currentPage();

    // Builds the rows of the current page and the page controls into the list.
    void addList(engine::Ref* sender);
    // Previous (tag 1) or next page; past either end a toast says so.
    void refalshPage(engine::MenuItem* sender);
    // A newly opened gate: back to the page of the first locked gate.
    void reflashaddList(engine::Ref* sender);
    // A row's goals button (tag: the gate ID) opens the gate's goals box.
    void thingIntro(engine::MenuItem* sender);
    // A row's play button (tag: the gate ID) starts the battle and closes the sea.
    void buyThing(engine::MenuItem* sender);
    void btnTouch(engine::MenuItem* sender);
    bool onTouchBegan(const engine::Touch&) override { return true; }

    int getPage() const { return m_page; }
    int getKind() const { return m_kind; }
    XYListView* getList() const { return m_list; }

  private:
    engine::Node* makeRow(int gateId);
    engine::Node* makePageControls();

    XYListView* m_list = nullptr; // a child of the panel
    int m_kind = 0;
    int m_page = 0;
    int m_lastPage = 0;
    float m_rowHeight = 0; // the row picture's height
};
