/*
 * Checks that a menu item calls its handler while enabled and outlives a handler that removes it.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/SceneTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

struct Owner {
    std::vector<MenuItem*> taps;
    void onTap(MenuItem* item) { taps.push_back(item); }
};

TEST_F(SceneTest, MenuItemActivatesItsHandlerOnlyWhenEnabled) {
    Owner owner;
    MenuItem* item = MenuItem::create();
    item->setTarget(&owner, &Owner::onTap);
    item->activate();
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(owner.taps, std::vector<MenuItem*>{item});
    item->selected();
    EXPECT_TRUE(item->isSelected());
    item->unselected();
    EXPECT_FALSE(item->isSelected());
}

TEST_F(SceneTest, MenuItemSurvivesAHandlerThatRemovesIt) {
    RefPtr<Node> parent = Node::create();
    int calls = 0;
    // The count comes last, so the handler's captures are used after item and handler were let go.
    MenuItem* item = MenuItem::create([&](MenuItem* self) {
        self->removeFromParent(); // drops the last owner's reference
        self->setHandler({});     // and the handler running right now
        ++calls;
    });
    parent->addChild(item);
    // Draining drops the pool's reference and leaves the parent as the item's owner; the RefPtr
    // keeps the parent alive.
    AutoreleasePool::current().drain();
    item->activate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

} // namespace
