/*
 * Sends made-up touches through a TouchDispatcher and checks which handlers hear them, mainly by
 * comparing a log string the handlers append to. A Began is offered from the lowest priority up; a
 * handler that returns true claims that finger and hears its later events, and if it also
 * swallows, the handlers after it are not offered the touch. Tests with layers use the director's
 * dispatcher, where a layer's handler comes and goes with its place on the stage; the others use
 * the fixture's own.
 */
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

struct Owner : Ref {};

// A box that takes itself away when tapped.
struct Counted : Layer {
    // Live instances, which tells a destroyed box from one that only left the scene.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool onTouchBegan(const Touch&) override { return true; }
    void onTouchEnded(const Touch&) override { removeFromParent(); }
};

class TouchTest : public EngineTest {
  protected:
    TouchDispatcher touches;
    RefPtr<Owner> owner{new Owner};
    std::string log; // handler name + event letter: b(egan) m(oved) e(nded) c(ancelled)

    void SetUp() override {
        EngineTest::SetUp();
        owner->release();
    }
    // A handler that logs everything and claims when told to.
    TouchHandlerId add(const std::string& name, int priority, bool swallows, bool claims = true,
                       Ref* who = nullptr) {
        // The handlers outlive this call, so they copy name and claims; a reference to either
        // parameter would dangle.
        return touches.addTargetedHandler(who ? who : owner.get(), priority, swallows,
                                          {[=, this](const Touch& t) {
                                               // Only the Began entry carries the finger's id:
                                               // handler 1 claiming finger 0 writes 1b0, then 1m
                                               // and 1e.
                                               log += name + "b" + std::to_string(t.getId()) + " ";
                                               return claims;
                                           },
                                           [=, this](const Touch&) { log += name + "m "; },
                                           [=, this](const Touch&) { log += name + "e "; },
                                           [=, this](const Touch&) { log += name + "c "; }});
    }
    void tap(int id = 0) {
        touches.dispatch(id, TouchPhase::Began, {1, 1});
        touches.dispatch(id, TouchPhase::Moved, {2, 2});
        touches.dispatch(id, TouchPhase::Ended, {3, 3});
    }
};

} // namespace

TEST_F(TouchTest, LowerPrioritiesAreServedFirstAndEqualOnesInOrderOfRegistration) {
    add("c", 10, false, false);
    add("a", -128, false, false);
    add("b", 10, false, false);
    add("z", -400, false, false);
    touches.dispatch(0, TouchPhase::Began, {});
    EXPECT_EQ(log, "zb0 ab0 cb0 bb0 ");
}

TEST_F(TouchTest, OnlyClaimersHearTheRestAndASwallowerHidesTheTouchFromLaterHandlers) {
    struct Case {
        const char* what;
        bool firstClaims, firstSwallows;
        const char* expected;
    };
    // Swallowing counts only together with a claim: in the last case handler 1 is set to swallow
    // but refuses, so the touch goes on to handler 2, and handler 1 hears no move or end.
    const Case cases[] = {
        {"claim and swallow", true, true, "1b0 1m 1e "},
        {"claim, share", true, false, "1b0 2b0 1m 2m 1e 2e "},
        {"refuse", false, true, "1b0 2b0 2m 2e "},
    };
    for (const Case& c : cases) {
        touches.removeAllHandlers();
        log.clear();
        add("1", -10, c.firstSwallows, c.firstClaims);
        add("2", 0, true, true);
        tap();
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(TouchTest, SeveralFingersAreClaimedEachOnItsOwn) {
    // "a" claims only finger 1; "b" takes whatever reaches it.
    touches.addTargetedHandler(owner.get(), 0, true,
                               {[this](const Touch& t) {
                                    log += "ab" + std::to_string(t.getId()) + " ";
                                    return t.getId() == 1;
                                },
                                [this](const Touch& t) { log += "am" + std::to_string(t.getId()) + " "; },
                                [this](const Touch& t) { log += "ae" + std::to_string(t.getId()) + " "; },
                                {}});
    touches.addTargetedHandler(owner.get(), 1, true,
                               {[this](const Touch& t) {
                                    log += "bb" + std::to_string(t.getId()) + " ";
                                    return true;
                                },
                                [this](const Touch& t) {
                                    log += "bm" + std::to_string(t.getId()) + " ";
                                    // This is the finger's first move, so the previous location
                                    // still equals the start.
                                    EXPECT_EQ(t.getStartLocation(), (Vec2{20, 0}));
                                    EXPECT_EQ(t.getPreviousLocation(), (Vec2{20, 0}));
                                    EXPECT_EQ(t.getLocation(), (Vec2{25, 5}));
                                },
                                [this](const Touch& t) { log += "be" + std::to_string(t.getId()) + " "; },
                                {}});
    touches.dispatch(1, TouchPhase::Began, {10, 0});
    touches.dispatch(2, TouchPhase::Began, {20, 0});
    EXPECT_EQ(touches.activeTouchCount(), 2u);
    touches.dispatch(2, TouchPhase::Moved, {25, 5});
    touches.dispatch(1, TouchPhase::Moved, {11, 0});
    touches.dispatch(1, TouchPhase::Ended, {11, 0});
    touches.dispatch(2, TouchPhase::Ended, {25, 5});
    touches.dispatch(3, TouchPhase::Moved, {0, 0}); // never began: ignored
    // Finger 1 is swallowed by a, so b never sees it. Finger 2 is refused by a and claimed by b.
    // Later events go straight to each finger's claimer, whichever order the fingers move in.
    EXPECT_EQ(log, "ab1 ab2 bb2 bm2 am1 ae1 be2 ");
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST_F(TouchTest, HandlersAddedOrRemovedDuringADispatchTakeEffectSafely) {
    // Filled in after the first handler is registered; the lambda captures it by reference and so
    // sees the real id by the time a touch arrives.
    TouchHandlerId second = 0;
    touches.addTargetedHandler(owner.get(), 0, false,
                               {[&](const Touch&) {
                                    log += "1b ";
                                    touches.removeHandler(second); // removed: hears nothing more
                                    add("3", -100, false);         // added: starts with the next touch
                                    return true;
                                },
                                {},
                                {},
                                {}});
    second = add("2", 1, false);
    touches.dispatch(0, TouchPhase::Began, {});
    // Handler 2 comes later in priority, so it is removed before its turn. Handler 3 would go
    // first at -100 but sits out the touch that added it.
    EXPECT_EQ(log, "1b ");
    log.clear();
    touches.dispatch(1, TouchPhase::Began, {});
    EXPECT_EQ(log, "3b1 1b ");
}

TEST_F(TouchTest, AHandlerMayRemoveItsOwnNodeFromInsideItsCallback) {
    TouchDispatcher& dispatcher = director.touchDispatcher();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    auto* box = makeAutoreleased<Counted>();
    box->setTouchEnabled(true);
    scene->addChild(box);
    bool belowHeard = false;
    // The assignment yields true, so this handler also claims. At priority 1 it comes after the
    // box and hears a touch only when the box lets it by.
    dispatcher.addTargetedHandler(scene, 1, false,
                                  {[&](const Touch&) { return belowHeard = true; }, {}, {}, {}});
    frames(1); // the pool lets go: the scene holds the box alone
    EXPECT_EQ(dispatcher.handlerCount(), 2u);
    dispatcher.dispatch(0, TouchPhase::Began, {});
    EXPECT_FALSE(belowHeard) << "the layer swallows by default";
    dispatcher.dispatch(0, TouchPhase::Ended, {});
    // The scene held the last reference, so the removal inside onTouchEnded destroys the box, at
    // the latest by the time dispatch returns.
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(dispatcher.handlerCount(), 1u) << "the removed node's handler went with it";
    dispatcher.dispatch(1, TouchPhase::Began, {});
    EXPECT_TRUE(belowHeard);
}

TEST_F(TouchTest, LayerHandlersFollowTheStageAndTheirPriority) {
    struct Probe : Layer {
        std::string* log;
        char name;
        bool onTouchBegan(const Touch&) override {
            *log += name;
            return false;
        }
    };
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    auto* x = makeAutoreleased<Probe>();
    auto* y = makeAutoreleased<Probe>();
    x->log = y->log = &log;
    x->name = 'x';
    y->name = 'y';
    x->setTouchEnabled(true);
    y->setTouchEnabled(true);
    EXPECT_FALSE(director.touchDispatcher().hasHandler(x)) << "off the stage nothing is registered";
    scene->addChild(x);
    scene->addChild(y);
    director.touchDispatcher().dispatch(0, TouchPhase::Began, {});
    y->setTouchPriority(-1);
    director.touchDispatcher().dispatch(1, TouchPhase::Began, {});
    // Keeps x alive after it leaves the scene, so its silence in the last touch comes from being
    // off the stage, not from destruction.
    RefPtr<Layer> keep(x);
    x->removeFromParentAndCleanup(false);
    director.touchDispatcher().dispatch(2, TouchPhase::Began, {});
    // Touch 0 gives xy in order of adding, touch 1 gives yx once y has priority -1, and touch 2
    // gives y alone.
    EXPECT_EQ(log, "xyyxy");
}

TEST_F(TouchTest, ABeganForAFingerStillDownCancelsTheOldTouch) {
    add("1", 0, true);
    touches.dispatch(0, TouchPhase::Began, {});
    touches.dispatch(0, TouchPhase::Began, {});
    touches.cancelAll();
    // The second Began ends the first touch with 1c before its own 1b0; cancelAll then cancels the
    // one touch left.
    EXPECT_EQ(log, "1b0 1c 1b0 1c ");
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}
