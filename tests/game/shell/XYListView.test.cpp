/*
 * Fills scrolling lists with plain 500 by 117 nodes and checks their layout, fly-in, rebuilds and
 * touch handling. Entries reach a list through createWith or a later resetarr, and the tests then
 * read the nodes' own positions, the recorded sound calls and the state of the scheduled
 * visibility pass. Most lists are put in the scene, where steps move their entries along and taps
 * reach them.
 */
#include "shell/XYListView.h"
#include "shell/XYCLayer.h"
#include "shell/XYScrollView.h"

#include "ShellFixture.h"

#include "engine/scene/Layer.h"

namespace {

class Lists : public ShellFixture {
  protected:
    std::vector<engine::Node*> entries(int count) {
        std::vector<engine::Node*> out;
        for (int i = 0; i < count; ++i) {
            engine::Node* entry = engine::Node::create();
            entry->setContentSize({500, 117});
            out.push_back(entry);
        }
        return out;
    }
};

TEST_F(Lists, EntriesStackDownFromTheTopOfAShortList) {
    auto three = entries(3);
    XYListView* list = XYListView::createWith(117, -535, {500, 600}, nullptr);
    list->setAcType(XYListView::kPlace);
    list->resetarr(&three);
    scene->addChild(list);
    // The first entry sits one entry height below the top of the 600-unit window, 600 - 117 = 483,
    // and each later one 117 lower: 366, then 249.
    EXPECT_EQ(three[0]->getPosition(), engine::Vec2(0, 483));
    EXPECT_EQ(three[1]->getPosition(), engine::Vec2(0, 366));
    EXPECT_EQ(three[2]->getPosition(), engine::Vec2(0, 249));
    EXPECT_EQ(audio->count("playEffect music/music_list.mp3"), 0u);
}

TEST_F(Lists, FlyInTakesLongerForLaterEntriesUpToAQuarterAndMore) {
    // The time grows by 0.1 per entry and stops growing at 0.4, so index 3 and index 5 take
    // equally long.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.4f, 0.4f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(XYListView::flyInDuration(i), expected[i]) << i;
    auto six = entries(6);
    XYListView* list = XYListView::createWith(117, -535, {500, 600}, &six);
    scene->addChild(list);
    EXPECT_EQ(audio->count("playEffect music/music_list.mp3"), 2u);
    EXPECT_FLOAT_EQ(six[5]->getPositionX(), 400); // starts 100 units left of the right edge
    step(30);
    EXPECT_FLOAT_EQ(six[5]->getPositionX(), 0);
}

TEST_F(Lists, NullLeavesTheListAndEmptyIsSilent) {
    auto two = entries(2);
    XYListView* list = XYListView::createWith(117, -535, {500, 600}, &two);
    scene->addChild(list);
    // Drop what building the list recorded, so that the last check sees just the two resetarr
    // calls.
    audio->calls.clear();
    // Null means no change, while an empty vector is a real request that clears the container.
    list->resetarr(nullptr);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 2u);
    const std::vector<engine::Node*> none;
    list->resetarr(&none);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(audio->calls.empty());
}

TEST_F(Lists, RebuildsKeepOneVisibilityPassThatEndsOffStage) {
    auto three = entries(3);
    XYListView* list = XYListView::createWith(117, -535, {500, 600}, &three);
    scene->addChild(list);
    for (int i = 0; i < 100; ++i)
        list->resetarr(&three);
    EXPECT_TRUE(list->isScheduled("XYListView.visibility"));
    // This reference keeps the list alive after it leaves the scene, so it can still be asked
    // about its schedule. A count of 1 at the end is this reference alone, which release then
    // gives back.
    list->retain();
    list->removeFromParent();
    step(); // the pool lets go of the new list
    EXPECT_FALSE(list->isScheduled("XYListView.visibility"));
    EXPECT_EQ(list->referenceCount(), 1u);
    list->release();
}

TEST_F(Lists, ATapOnContentScrolledOutOfTheWindowIsEaten) {
    // Ten entries are 1170 units high, 570 more than the window. With the top edge at y 700 the
    // content reaches down to y -470, so the tap at y 50 does land on content, though below the
    // window's lower edge at 100.
    auto many = entries(10);
    XYListView* list = XYListView::createWith(117, -535, {500, 600}, &many);
    list->setPosition(0, 100);
    scene->addChild(list);
    // An entry's button, served after the list's container.
    int entryTaps = 0;
    listen(-504, entryTaps);
    step();
    // The window shows y 100..700 on screen; scrolled to the top, the content runs on below it.
    tap({250, 400});
    EXPECT_EQ(entryTaps, 1);
    tap({250, 50});
    EXPECT_EQ(entryTaps, 1);
}

} // namespace
