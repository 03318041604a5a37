/*
 * Runs the shake action on nodes and checks that it moves them, returns them to where they began
 * and can be copied. Some tests let the scene's frames drive the action, while the elastic one
 * calls startWithTarget and update by hand to sample exact points in time. The start position is
 * the common reference: finishing, stopping early and having no duration must all lead back to it.
 */
#include "shell/MFShark.h"

#include "ShellFixture.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace {

class Shudder : public ShellFixture {
  protected:
    // Created on first use, because the scene exists only once SetUp has run; later calls return
    // the same node.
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
            // 0.2 s is 12 frames at 60 a second, so with the step above this runs one frame past
            // the end.
            step(12);
            EXPECT_EQ(node()->numberOfRunningActions(), 0u);
            EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300)) << elastic << leftward;
        }
}

// The elastic swing starts at rest, stays on its line, swings the full amplitude and mirrors
// with its direction.
TEST_F(Shudder, ElasticSwingStartsAtRestStaysLevelAndMirrorsWithItsDirection) {
    engine::Node* right = engine::Node::create();
    right->setPosition(200, 300);
    scene->addChild(right);
    // These two actions are never handed to runAction, so the RefPtrs are what keeps them alive
    // while the test drives them.
    engine::RefPtr<MFShark> left(MFShark::create(1, {}, 18, 30, true, true));
    engine::RefPtr<MFShark> rightward(MFShark::create(1, {}, 18, 30, true, false));
    left->startWithTarget(node());
    rightward->startWithTarget(right);
    left->update(0);
    EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300));
    float widest = 0;
    // Samples 0.05 to 0.95 and leaves out both ends, where the node is at its start.
    for (int k = 1; k < 20; ++k) {
        const float t = k / 20.f;
        left->update(t);
        rightward->update(t);
        EXPECT_FLOAT_EQ(node()->getPositionY(), 300) << t;
        EXPECT_FLOAT_EQ(right->getPositionY(), 300) << t;
        // The offsets from x = 200 must be equal and opposite: if one node is at 212, the other is
        // at 188.
        EXPECT_NEAR(node()->getPositionX() - 200, -(right->getPositionX() - 200), 1e-3f) << t;
        widest = std::max(widest, std::abs(node()->getPositionX() - 200));
    }
    // Nineteen samples may miss the exact peak, so reaching more than 27 of 30 is enough, while
    // the upper limit leaves room only for float error.
    EXPECT_GT(widest, 30 * 0.9f);
    EXPECT_LE(widest, 30 * 1.0001f);
    left->stop();
    rightward->stop();
}

TEST_F(Shudder, StoppedEarlyOrWithNoDurationTheNodeIsBackAtItsStart) {
    engine::Action* shake = node()->runAction(MFShark::create(0.5f, {}, 18, 30, true, true));
    // Three frames are 0.05 s of the 0.5 s, so the action is stopped well before it would restore
    // the position by itself.
    step(3);
    ASSERT_NE(node()->getPosition(), engine::Vec2(200, 300));
    node()->stopAction(shake);
    EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300));

    node()->runAction(MFShark::create(0, {}, 18, 30, false, false));
    step();
    EXPECT_EQ(node()->getPosition(), engine::Vec2(200, 300));
    EXPECT_EQ(node()->numberOfRunningActions(), 0u);
}

// A copy keeps every setting: frame by frame it moves the way the original does, for each
// kind of shake.
TEST_F(Shudder, ACopyShakesLikeTheOriginal) {
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    for (bool elastic : {true, false})
        for (bool leftward : {true, false}) {
            SCOPED_TRACE(testing::Message() << "elastic " << elastic << ", leftward " << leftward);
            node()->setPosition(200, 300);
            other->setPosition(200, 300);
            // The settings differ from those in the other tests, so a copy that fell back on one
            // of those would drift from the original.
            MFShark* original = MFShark::create(0.3f, {5, 5}, 7, 23, elastic, leftward);
            // The copy is taken before the original starts, and both then begin in the same frame.
            other->runAction(original->clone());
            node()->runAction(original);
            bool moved = false;
            // 0.3 s is 18 frames, so 20 also cover the end and the return to the start.
            for (int frame = 0; frame < 20; ++frame) {
                step();
                EXPECT_EQ(other->getPosition(), node()->getPosition()) << "frame " << frame;
                EXPECT_EQ(other->getRotation(), node()->getRotation()) << "frame " << frame;
                // Without this, two actions that did nothing would agree in every frame and pass.
                moved |= node()->getPosition() != engine::Vec2(200, 300);
            }
            EXPECT_TRUE(moved);
        }
}

} // namespace
