#include "engine/runtime/ActionManager.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "engine/support/EngineTest.h"

#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

class ActionManagerTest : public EngineTest {
  protected:
    Scene* scene = nullptr;
    std::vector<int> log; // tags of the nodes whose logging action stepped, this frame

    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director.runWithScene(scene);
        frames(1);
    }

    // Logs its node's tag every frame until stopped.
    Action* logging() {
        return RepeatForever::create(Sequence::create(
            {DelayTime::create(0), CallFuncN::create([this](Node* t) { log.push_back(t->getTag()); })}));
    }

    Node* loggingNode(int tag) {
        Node* n = Node::create();
        n->setTag(tag);
        scene->addChild(n);
        n->runAction(logging());
        return n;
    }

    std::vector<int> oneFrame() {
        log.clear();
        frames(1);
        return log;
    }
};

} // namespace

TEST_F(ActionManagerTest, TargetsKeepTheirOrderAndActionsWhileOthersComeAndGo) {
    constexpr int kNodes = 200;
    std::vector<Node*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        Node* n = loggingNode(i);
        auto* tagged = MoveBy::create(100, {1, 0});
        tagged->setTag(1000 + i);
        n->runAction(tagged);
        nodes.push_back(n);
    }
    std::vector<int> all(kNodes);
    for (int i = 0; i < kNodes; ++i)
        all[size_t(i)] = i;
    EXPECT_EQ(oneFrame(), all);

    // Three in four targets lose every action: some from outside, some from their own step.
    std::vector<int> kept;
    for (int i = 0; i < kNodes; ++i) {
        if (i % 4 == 0)
            kept.push_back(i);
        else if (i % 2 == 0)
            nodes[size_t(i)]->stopAllActions();
        else
            nodes[size_t(i)]->runAction(CallFuncN::create([](Node* t) { t->stopAllActions(); }));
    }
    oneFrame();
    EXPECT_EQ(oneFrame(), kept);
    for (int i = 0; i < kNodes; ++i) {
        const bool keeps = i % 4 == 0;
        EXPECT_EQ(nodes[size_t(i)]->numberOfRunningActions(), keeps ? 2u : 0u) << i;
        EXPECT_EQ(nodes[size_t(i)]->getActionByTag(1000 + i) != nullptr, keeps) << i;
    }

    // A target that comes back and a new one go after the others; targets that get their first
    // action from inside a step start on the next frame.
    loggingNode(kNodes);
    nodes[1]->runAction(logging());
    nodes[0]->runAction(CallFunc::create([this] {
        for (int i = 0; i < 100; ++i)
            loggingNode(kNodes + 1 + i);
    }));
    std::vector<int> expected = kept;
    expected.push_back(kNodes);
    expected.push_back(1);
    EXPECT_EQ(oneFrame(), expected);
    for (int i = 0; i < 100; ++i)
        expected.push_back(kNodes + 1 + i);
    EXPECT_EQ(oneFrame(), expected);
    for (int i : kept)
        EXPECT_EQ(nodes[size_t(i)]->getActionByTag(1000 + i)->getTarget(), nodes[size_t(i)]) << i;
}
