/*
 * Runs actions on a node in a live scene and checks, frame by frame, where the node stands, when
 * callbacks fire and how many actions are still running. Time moves only when a test steps the
 * director, through frames() or director.step(), so each expected frame number follows from
 * duration divided by step. The easing curves are also called directly as plain functions, without
 * a node. The fixture's scene and node are shared by the helpers of one test and built anew for
 * the next.
 */
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Easing.h"
#include "engine/scene/Scene.h"
#include "engine/support/EngineTest.h"

#include <cmath>
#include <vector>

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrame;

namespace {

// Puts one node on a running scene before each test. Both pointers are plain: the director keeps
// the scene and the scene keeps the node, so they hold only while that chain does.
class ActionTest : public EngineTest {
  protected:
    Scene* scene = nullptr;
    Node* node = nullptr;

    // The order matters. The base class sets up the director first, and the frame after
    // runWithScene lets the scene take the stage before the node joins it, since actions on a node
    // off the stage do not advance. The node is added before another frame can drain the pool that
    // would free it.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director.runWithScene(scene);
        frames(1);
        node = Node::create();
        scene->addChild(node);
    }
};

} // namespace

TEST_F(ActionTest, MoveEndsOnTheFrameItsTimeIsReachedExactlyOnTheEndValue) {
    struct Case {
        float duration, dt;
        int lastFrame;
    };
    const Case cases[] = {{0.5f, kFrame, 30}, {2.f, kFrame, 120}, {0.3f, 0.1f, 3}, {0.35f, 0.1f, 4}};
    // 0.35 s at 0.1 s a frame stands at 0.3 after three frames and passes the end in the fourth,
    // so the last frame is 4. The other durations are whole numbers of frames, where rounding in
    // the summed steps could finish a frame early or late.
    for (const Case& c : cases) {
        node->setPosition(0.1f, 0.7f);
        node->runAction(MoveTo::create(c.duration, {0.3f, -12.345f}));
        frames(c.lastFrame - 1, c.dt);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << c.duration << " not done a frame early";
        EXPECT_NE(node->getPosition(), (Vec2{0.3f, -12.345f}));
        frames(1, c.dt);
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << c.duration;
        // Compared exactly, not nearly: start plus scaled distance can round to a neighbour of 0.3
        // or -12.345, and that would fail here.
        EXPECT_EQ(node->getPosition(), (Vec2{0.3f, -12.345f})) << c.duration;
    }
}

TEST_F(ActionTest, SequenceCarriesLeftOverTimeAndRunsCallbacksOnTheFrameTheyAreReached) {
    std::vector<std::pair<int, float>> calls; // frame, x at the call
    // Declared outside the loop and captured by reference, so a callback records the number of the
    // frame it runs in.
    int frame = 0;
    node->setPosition(0, 0);
    node->runAction(Sequence::create({
        MoveBy::create(0.25f, {100, 0}),
        CallFunc::create([&] {
            calls.push_back({frame, node->getPositionX()});
        }),
        MoveBy::create(0.25f, {100, 0}),
        CallFunc::create([&] {
            calls.push_back({frame, node->getPositionX()});
        }),
    }));
    // 0.1 s frames: the first move ends 0.05 s into frame 3, which the second move gets.
    const float expectedX[] = {40, 80, 120, 160, 200};
    for (frame = 1; frame <= 5; ++frame) {
        director.step(0.1f);
        // The speed is 400 a second, 40 a frame. Frame 3 ends the first move at 100 after 0.05 s
        // and gives the other 0.05 s to the second, so x is 120; dropping the rest would leave
        // 100.
        EXPECT_NEAR(node->getPositionX(), expectedX[frame - 1], 1e-3f) << "frame " << frame;
    }
    ASSERT_EQ(calls.size(), 2u);
    // The callback sees 100 although the frame ends at 120: it runs after the first move has
    // landed and before the second one uses the left-over time.
    EXPECT_EQ(calls[0], (std::pair<int, float>{3, 100.f}));
    EXPECT_EQ(calls[1], (std::pair<int, float>{5, 200.f}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ZeroDurationActionsCompleteInTheFrameTheyStart) {
    int calls = 0;
    node->runAction(CallFunc::create([&] { ++calls; }));
    node->runAction(Sequence::create({CallFunc::create([&] { ++calls; }), Place::create({7, 8})}));
    // With no duration there is no fraction of time to divide out; the move has to go straight to
    // its end. It shares its target with Place, so the position check holds whichever of them runs
    // last.
    node->runAction(MoveTo::create(0, {7, 8}));
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getPosition(), (Vec2{7, 8}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsItsCountAndRestartsRelativeActions) {
    struct Case {
        unsigned times;
        int framesToRun, calls;
        float x;
    };
    // Each round is a 0.1 s move by 10 and a call-back.
    const Case cases[] = {{0, 1, 0, 0}, {1, 1, 1, 10}, {3, 3, 3, 30}, {3, 10, 3, 30}};
    for (const Case& c : cases) {
        // Clears what an earlier case may have left, so rounds do not add up and no action keeps a
        // reference to that case's own counter.
        node->stopAllActions();
        node->setPosition(0, 0);
        int calls = 0;
        node->runAction(Repeat::create(
            Sequence::create({MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; })}), c.times));
        // Three rounds given ten frames must still stop at 3 calls and x 30, and a count of 0 must
        // neither move the node nor call. Each MoveBy starts from where the last round ended,
        // hence 10, 20, 30.
        frames(c.framesToRun, 0.1f);
        EXPECT_EQ(calls, c.calls) << c.times;
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x) << c.times;
    }
}

TEST_F(ActionTest, RepeatForeverKeepsRoundsOnTheirFrames) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })})));
    std::vector<int> callFrames;
    for (int f = 1; f <= 120; ++f) {
        int before = calls;
        director.step(kFrame);
        if (calls != before) callFrames.push_back(f);
    }
    // Half a second is 30 frames. If a round dropped or gained a little time at its end, the later
    // numbers would drift away from multiples of 30.
    EXPECT_EQ(callFrames, (std::vector<int>{30, 60, 90, 120}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    node->runAction(Spawn::create({MoveTo::create(0.2f, {50, 0}), FadeTo::create(0.4f, 0)}));
    frames(2, 0.1f);
    EXPECT_EQ(node->getPosition(), (Vec2{50, 0}));
    // Half of the 0.4 s fade is over, and half way from 255 to 0 is 127.5, which must round to
    // 128. The move, done after 0.2 s, must not end the spawn.
    EXPECT_EQ(node->getOpacity(), 128);
    frames(2, 0.1f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EveryEaseStartsAtZeroEndsExactlyAtOneAndMirrorsItsPartner) {
    using Curve = float (*)(float, float);
    struct Case {
        const char* name;
        Curve in, out; // out(t) == 1 - in(1 - t)
        // The exponent for in and out, the period for the elastic pair; the rest are given 0.
        float parameter;
    };
    const Case cases[] = {
        {"rate", easing::in, easing::out, 1}, // a rate of 1 is linear both ways
        {"sine", easing::sineIn, easing::sineOut, 0},
        {"exponential", easing::exponentialIn, easing::exponentialOut, 0},
        {"back", easing::backIn, easing::backOut, 0},
        {"bounce", easing::bounceIn, easing::bounceOut, 0},
        {"elastic", easing::elasticIn, easing::elasticOut, 0.3f},
        {"elastic wide", easing::elasticIn, easing::elasticOut, 0.7f},
    };
    for (const Case& c : cases) {
        for (Curve curve : {c.in, c.out}) {
            // The ends are compared exactly, because an eased action can land on its end value
            // only if the curve gives exactly 1 there.
            EXPECT_EQ(curve(0, c.parameter), 0.f) << c.name;
            EXPECT_EQ(curve(1, c.parameter), 1.f) << c.name;
        }
        for (float t : {0.1f, 0.25f, 0.5f, 0.9f})
            EXPECT_NEAR(c.out(t, c.parameter), 1 - c.in(1 - t, c.parameter), 1e-5f) << c.name << " t " << t;
    }
    const std::pair<const char*, Curve> symmetric[] = {
        {"inOut", easing::inOut},
        {"sineInOut", easing::sineInOut},
        {"exponentialInOut", easing::exponentialInOut},
        {"backInOut", easing::backInOut},
        {"bounceInOut", easing::bounceInOut},
        {"elasticInOut", easing::elasticInOut},
    };
    for (auto [name, curve] : symmetric) {
        // inOut reads the number as its rate; for the elastic curve 0.45 is a period.
        const float p = curve == easing::inOut ? 2.f : 0.45f;
        EXPECT_NEAR(curve(0, p), 0.f, 1e-6f) << name;
        EXPECT_NEAR(curve(1, p), 1.f, 1e-6f) << name;
        EXPECT_NEAR(curve(0.5f, p), 0.5f, 1e-5f) << name << " passes the middle";
    }
    // in raises t to the rate, 0.5^2 = 0.25, and out to its inverse, 0.25^(1/2) = 0.5. With rate 2
    // these two are not mirror images (1 - 0.75^2 is 0.4375), which is why the table above uses
    // rate 1.
    EXPECT_FLOAT_EQ(easing::in(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(easing::out(0.25f, 2), 0.5f);
}

TEST_F(ActionTest, ElasticOutSwingsWithItsPeriod) {
    // Crossings of the end value sit a quarter period in and then every half period.
    for (float period : {0.3f, 0.7f}) {
        for (int k = 0; k < 2; ++k) {
            // Period 0.3 gives crossings at 0.075 and 0.225, period 0.7 at 0.175 and 0.525.
            float crossing = period / 4 + k * period / 2;
            EXPECT_NEAR(easing::elasticOut(crossing, period), 1.f, 1e-5f) << period;
        }
        float peak = period / 2; // first overshoot, the largest
        EXPECT_GT(easing::elasticOut(peak, period), 1.f) << period;
        // At the peak the swing is at full height, so only the decay is left: for period 0.3 the
        // peak is at 0.15 and reaches 1 + 2^-1.5, about 1.354.
        EXPECT_NEAR(easing::elasticOut(peak, period), 1 + std::pow(2.f, -10 * peak), 1e-5f) << period;
    }
}

TEST_F(ActionTest, EasedScaleOvershootsThenLandsExactly) {
    node->setScale(0.2f);
    node->runAction(EaseElasticOut::create(ScaleTo::create(0.6f, 1.f), 0.7f));
    float highest = 0;
    // 36 frames are exactly the 0.6 s of the action, so the checks after the loop look at the
    // frame it ends on.
    for (int f = 0; f < 36; ++f) {
        director.step(kFrame);
        highest = std::max(highest, node->getScale());
    }
    EXPECT_GT(highest, 1.f);
    EXPECT_EQ(node->getScale(), 1.f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ReversesUndoAndClonesStartAfresh) {
    node->setPosition(10, 10);
    auto* there = Sequence::create(
        {MoveBy::create(0.1f, {5, 0}), RotateBy::create(0.1f, 30), ScaleBy::create(0.1f, 2)});
    RefPtr<Action> back(there->reverse()); // the frame drains the pool
    ASSERT_NE(back.get(), nullptr);
    node->runAction(there);
    // Three steps of 0.1 s, one for each part of the sequence.
    frames(3, 0.1f);
    EXPECT_EQ(node->getPosition(), (Vec2{15, 10}));
    node->runAction(back.get());
    frames(3, 0.1f);
    EXPECT_EQ(node->getPosition(), (Vec2{10, 10}));
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    EXPECT_FLOAT_EQ(node->getScale(), 1);

    // An absolute move does not know where it will start, so it has no reverse, and one such
    // member leaves the whole sequence without one.
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {}), MoveTo::create(1, {})})->reverse(), nullptr);
    auto* running = MoveBy::create(1, {1, 0});
    node->runAction(running);
    EXPECT_EQ(node->runAction(running), nullptr) << "an action runs on one node at a time";
    EXPECT_NE(node->runAction(running->clone()), nullptr);
}

TEST_F(ActionTest, BezierFollowsTheCurveToItsEnd) {
    node->setPosition(100, 100);
    node->runAction(BezierBy::create(0.2f, {{50, 100}, {100, 100}, {150, 0}}));
    frames(6);
    // Half way: (start + 3 c1 + 3 c2 + end) / 8 relative to the start.
    EXPECT_NEAR(node->getPositionX(), 100 + (150 + 300 + 150) / 8.f, 1e-3f);
    // The end point's y is 0, so only the two control points count: 100 + 600 / 8 = 175.
    EXPECT_NEAR(node->getPositionY(), 100 + (300 + 300) / 8.f, 1e-3f);
    frames(6);
    EXPECT_EQ(node->getPosition(), (Vec2{250, 100}));
}

TEST_F(ActionTest, TagsFindAndStopSingleActions) {
    auto* a = MoveBy::create(1, {1, 0});
    a->setTag(101);
    auto* b = FadeOut::create(1);
    b->setTag(102);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(node->getActionByTag(101), a);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    // No frame runs in this test, so both ways of stopping must take effect at once.
    node->stopActionByTag(101);
    EXPECT_EQ(node->getActionByTag(101), nullptr);
    EXPECT_EQ(node->getActionByTag(102), b);
    node->stopAction(b);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOnANodeOffTheStageWaitUntilItEnters) {
    // Held here because the node has no parent yet and the frames below drain the pool.
    RefPtr<Node> offStage(Node::create());
    offStage->runAction(MoveTo::create(0.1f, {9, 9}));
    // Ten frames are longer than the 0.1 s move, so an action that ran off stage would be seen.
    frames(10);
    EXPECT_EQ(offStage->getPosition(), (Vec2{0, 0}));
    scene->addChild(offStage.get());
    frames(6);
    EXPECT_EQ(offStage->getPosition(), (Vec2{9, 9}));
}

TEST_F(ActionTest, CallbacksMayRemoveTheirNodeOrStopItsActions) {
    struct Case {
        const char* what;
        bool removeSelf;
    };
    for (const Case& c : {Case{"remove self", true}, Case{"stop all", false}}) {
        Node* n = Node::create();
        scene->addChild(n);
        int after = 0;
        // Both kinds cut the sequence from inside one of its own steps, while a second, endless
        // action runs on the same node. What follows the cut must not run.
        FiniteTimeAction* cut = c.removeSelf
                                    ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                    : CallFuncN::create([](Node* target) { target->stopAllActions(); });
        n->runAction(Sequence::create({DelayTime::create(0.05f), cut, CallFunc::create([&] { ++after; })}));
        n->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
        frames(10);
        EXPECT_EQ(after, 0) << c.what;
        // After RemoveSelf the node may be gone, so n is touched only in the other case.
        if (!c.removeSelf) {
            EXPECT_EQ(n->numberOfRunningActions(), 0u);
            n->removeFromParent();
        }
        EXPECT_EQ(scene->getChildrenCount(), 1u) << c.what; // only the fixture's node
    }
}

TEST_F(ActionTest, CallFuncNDHandsOverTheNodeAndTheData) {
    int data = 5;
    Node* seen = nullptr;
    void* seenData = nullptr;
    node->runAction(CallFuncND::create(
        [&](Node* n, void* d) {
            seen = n;
            seenData = d;
        },
        &data));
    // The action holds a plain pointer to a local, so the call has to happen before this test
    // returns.
    frames(1);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(seenData, &data);
}
