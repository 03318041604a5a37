#include "shell/MFShark.h"

#include "ShellFixture.h"

#include "engine/scene/Node.h"

namespace {

class Shudder : public ShellFixture {
  protected:
    engine::Node* node() {
        if (!m_node) {
            m_node = engine::Node::create();
            m_node->setPosition(200, 300);
            scene->addChild(m_node);
        }
        return m_node;
    }
    engine::Node* m_node = nullptr;
};

TEST_F(Shudder, StartsAndEndsExactlyAtTheStartWhateverTheFlags) {
    for (bool elastic : {true, false})
        for (bool leftward : {true, false}) {
            node()->setPosition(200, 300);
            node()->runAction(MFShark::create(0.2f, {}, 18, 30, elastic, leftward));
            step();
            EXPECT_NE(node()->getPosition(), engine::Vec2(200, 300)) << elastic << leftward;
            step(12);
            EXPECT_EQ(node()->numberOfRunningActions(), 0u);
            EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300)) << elastic << leftward;
        }
}

TEST_F(Shudder, ElasticSwingIsZeroAtTheStartAndHorizontalOnly) {
    MFShark* shake = MFShark::create(1, {}, 18, 30, true, true);
    shake->retain();
    shake->startWithTarget(node());
    shake->update(0);
    EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300));
    shake->update(0.3f);
    EXPECT_FLOAT_EQ(node()->getPositionY(), 300);
    EXPECT_LE(std::abs(node()->getPositionX() - 200), 30.f * 1.0001f);
    shake->stop();
    shake->release();
}

TEST_F(Shudder, StoppedEarlyOrWithNoDurationTheNodeIsBackAtItsStart) {
    engine::Action* shake = node()->runAction(MFShark::create(0.5f, {}, 18, 30, true, true));
    step(3);
    ASSERT_NE(node()->getPosition(), engine::Vec2(200, 300));
    node()->stopAction(shake);
    EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300));

    node()->runAction(MFShark::create(0, {}, 18, 30, false, false));
    step();
    EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300));
    EXPECT_EQ(node()->numberOfRunningActions(), 0u);
}

TEST_F(Shudder, ACopyShakesTheSameWay) {
    MFShark* original = MFShark::create(0.2f, {5, 5}, 18, 30, true, false);
    engine::Node* other = engine::Node::create();
    other->setPosition(200, 300);
    scene->addChild(other);
    node()->runAction(original->clone());
    other->runAction(original->clone());
    step(4);
    EXPECT_EQ(node()->getPosition(), other->getPosition());
}

} // namespace
