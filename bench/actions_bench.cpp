// Frame costs of the core: running actions and timers, touch dispatch, and the scene visit.
// Targets: 1000 actions + 200 timers <= 50 us a frame; a touch through 100 handlers <= 2 us.
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Times three parts of the engine's frame in isolation by calling them directly inside each timed
// loop, with no backend created. Every case builds its nodes on the scene from runningScene, runs
// its loop and then purges the director, because the director is one shared instance and leftovers
// would weigh on the next case. Setup stays outside the loops, so only the repeated work is
// measured.
constexpr float kFrame = 1.f / 60;

// A running scene with `count` nodes added; the director holds it.
Scene* runningScene() {
    // Purging first gives an empty start whatever ran before, and the step after runWithScene
    // keeps the scene's first frame out of the timings.
    Director& director = Director::instance();
    director.purge();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.step(kFrame);
    return scene;
}

ActionInterval* typicalAction(int i) {
    switch (i % 4) {
    case 0:
        return Sequence::create(
            {ScaleTo::create(0.6f, 1.015f, 0.985f), ScaleTo::create(0.6f, 0.985f, 1.015f)});
    case 1:
        return Sequence::create({MoveBy::create(0.9f, {0, 15}), MoveBy::create(0.9f, {0, -15})});
    case 2:
        return Sequence::create({FadeTo::create(0.5f, 120), FadeTo::create(0.5f, 255)});
    default:
        return Sequence::create({EaseElasticOut::create(RotateBy::create(0.3f, 45), 0.3f),
                                 DelayTime::create(0.2f), CallFunc::create([] {})});
    }
}

void BM_ActionsAndTimersFrame(benchmark::State& state) {
    Scene* scene = runningScene();
    Director& director = Director::instance();
    // The timers capture this local by reference, so it must outlive them; the purge at the end
    // comes before it leaves scope.
    int fired = 0;
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(RepeatForever::create(typicalAction(i)));
        if (i < 200)
            n->schedule(
                "tick", [&fired](float) { ++fired; }, i % 2 ? 0 : 0.5f);
    }
    director.step(kFrame);
    for (auto _ : state) {
        // Ticking the two parts directly, instead of stepping the director, leaves the visit and
        // drawing out of the figure.
        director.scheduler().tick(kFrame);
        director.actionManager().update(kFrame);
    }
    benchmark::DoNotOptimize(fired);
    director.purge();
}
BENCHMARK(BM_ActionsAndTimersFrame)->Unit(benchmark::kMicrosecond);

// 99 handlers that refuse, then one that claims and swallows; with `hitTest` each handler
// converts the touch into its node's space as a button does.
void touchThroughHundredHandlers(benchmark::State& state, bool hitTest) {
    Scene* scene = runningScene();
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    for (int i = 0; i < 100; ++i) {
        Node* n = Node::create();
        n->setContentSize({40, 40});
        n->setPosition(static_cast<float>(i * 6), 100);
        scene->addChild(n);
        const bool last = i == 99;
        touches.addTargetedHandler(
            n, i, true,
            {[n, last, hitTest](const Touch& t) {
                 // The last handler claims without a hit test, so the hit-test variant converts 99
                 // times per Began.
                 if (last || !hitTest) return last;
                 return Rect{0, 0, 40, 40}.containsPoint(n->convertTouchToNodeSpace(t));
             },
             {},
             {},
             {}});
    }
    int id = 0;
    for (auto _ : state) {
        // One iteration is a Began and its Ended under a fresh id, so the reported time covers
        // both dispatches.
        touches.dispatch(id, TouchPhase::Began, {320, 480});
        touches.dispatch(id, TouchPhase::Ended, {320, 480});
        ++id;
    }
    Director::instance().purge();
}

void BM_TouchThroughHundredHandlers(benchmark::State& state) {
    touchThroughHundredHandlers(state, false);
}
BENCHMARK(BM_TouchThroughHundredHandlers);

void BM_TouchThroughHundredHitTests(benchmark::State& state) {
    touchThroughHundredHandlers(state, true);
}
BENCHMARK(BM_TouchThroughHundredHitTests);

void BM_VisitTenThousandNodes(benchmark::State& state) {
    Scene* scene = runningScene();
    for (int i = 0; i < 100; ++i) {
        Node* row = Node::create();
        row->setPosition(0, static_cast<float>(i * 10));
        scene->addChild(row, i % 3);
        // With 100 children in each of 100 rows, a visit walks 10,100 nodes below the scene. The z
        // orders cycle, so siblings are not added in drawing order.
        for (int j = 0; j < 100; ++j) {
            Node* n = Node::create();
            n->setContentSize({10, 10});
            n->setAnchorPoint({0.5f, 0.5f});
            n->setPosition(static_cast<float>(j * 6), 0);
            row->addChild(n, j % 5);
        }
    }
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        // A tenth of the nodes move each frame, as a busy board would.
        for (std::size_t i = 0; i < scene->getChildren().size(); i += 10)
            scene->getChildren()[i]->setRotation(static_cast<float>(frame % 360));
        ++frame;
        // The list is reused across frames and must be emptied, or each visit would append to the
        // last one's output.
        list.clear();
        scene->visit(list, AffineTransform::identity());
    }
    Director::instance().purge();
}
BENCHMARK(BM_VisitTenThousandNodes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
