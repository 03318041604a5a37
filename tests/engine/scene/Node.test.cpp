/*
 * Checks the scene tree without a GL context: placement, drawing order, cascading colour, life on
 * stage, timers and ownership. Tests build small trees and either query nodes directly or visit
 * them into a DrawList, with node types that record their tag or transform when drawn. Cached
 * transforms are compared with ones multiplied out afresh. Tests about running nodes hand a scene
 * to the director and step frames, since a scene enters with the next frame and not with the call.
 */
#include "engine/actions/ActionInterval.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/support/EngineTest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

// The slack takes up float error from sines, cosines and chained products.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Records the order in which nodes draw.
struct Recorder : Node {
    // Not owned: the vector must outlive every visit of the recorder. make() sets it before
    // handing the node out, as draw() follows the pointer unchecked.
    std::vector<int>* log = nullptr;
    bool init() override { return true; }
    void draw(DrawList&, const AffineTransform&) override { log->push_back(getTag()); }
    static Recorder* make(std::vector<int>& log) {
        auto* r = makeAutoreleased<Recorder>();
        r->log = &log;
        return r;
    }
};

struct Counted : Node {
    // Counts the instances alive in the whole program, so tests that compare it with a number rely
    // on none being left over from before.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

using NodeTest = EngineTest;

} // namespace

TEST_F(NodeTest, TransformsPlaceContentByAnchorScaleAndRotation) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Vec2 local, parent;
    };
    // Offsets are taken from the anchor, then scaled and turned. In "scale about anchor", (100,
    // 50) lies (50, 25) from the anchor, and scaling by 2 and 3 gives (100, 75). In "ignore anchor
    // scaled" the position places the unscaled corner, so the anchor stays at (50, 25) and the
    // corner moves to 50 - 2 * 50 = -50 and 25 - 2 * 25 = -25.
    const Case cases[] = {
        {"no anchor", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {0, 0}, {10, 20}},
        {"centre anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {50, 25}, {10, 20}},
        {"centre anchor corner", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {-40, -5}},
        {"scale about anchor", {0, 0}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {100, 50}, {100, 75}},
        {"90 clockwise", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, false, {10, 0}, {0, -10}},
        {"90 clockwise up", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, false, {0, 10}, {10, 0}},
        {"rotate about anchor", {5, 5}, {0.5f, 0.5f}, {20, 20}, 1, 1, 180, false, {20, 20}, {-5, -5}},
        {"ignore anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {0, 0}, {10, 20}},
        {"ignore anchor scaled", {0, 0}, {0.5f, 0.5f}, {100, 50}, 2, 2, 0, true, {0, 0}, {-50, -25}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        // Every case is run both ways, so the inverse is checked against the same table.
        expectNear(n->nodeToParentTransform().apply(c.local), c.parent, c.what);
        expectNear(n->parentToNodeTransform().apply(c.parent), c.local, c.what);
    }
}

TEST_F(NodeTest, SpaceConversionsGoThroughEveryAncestor) {
    Node* root = Node::create();
    root->setPosition(100, 100);
    root->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);
    root->addChild(child);

    // Child point (20, 10) is its anchor: at (10, 0) in root, (120, 100) in the world.
    expectNear(child->convertToWorldSpace({20, 10}), {120, 100}, "anchor to world");
    expectNear(child->convertToWorldSpaceAR({0, 0}), {120, 100}, "AR origin is the anchor");
    expectNear(child->convertToNodeSpace({120, 100}), {20, 10}, "world to node");
    expectNear(child->convertToNodeSpaceAR({120, 100}), {0, 0}, "world to node AR");
    // One unit right of the anchor in child space turns clockwise to one unit down, doubled by the root.
    expectNear(child->convertToWorldSpaceAR({1, 0}), {120, 98}, "rotation and scale");
    // The points include one outside the child's 40 × 20 box, as conversion does not depend on the
    // content size.
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, -7}, Vec2{40, 20}})
        expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p, "round trip");
}

namespace {

// The world transform without any cache: the placements of the node and its ancestors.
AffineTransform uncachedWorld(const Node* n) {
    // Each ancestor is multiplied on the left, so a point goes through the node's own placement
    // first and the topmost one last.
    AffineTransform t = n->nodeToParentTransform();
    for (const Node* p = n->getParent(); p; p = p->getParent())
        t = p->nodeToParentTransform() * t;
    return t;
}

// Records the transform it is drawn with.
struct DrawnAt : Node {
    AffineTransform drawnWith;
    int draws = 0;
    void draw(DrawList&, const AffineTransform& t) override {
        drawnWith = t;
        ++draws;
    }
};

void expectSameTransform(const AffineTransform& actual, const AffineTransform& expected,
                         const std::string& what) {
    // The images of the origin and the two unit points fix an affine transform completely; the
    // fourth point is an extra check. Comparing points avoids relying on how the matrix is stored.
    for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{7, -3}})
        expectNear(actual.apply(p), expected.apply(p), what);
}

} // namespace

// For each change a fresh tree is built, its caches are filled, and the change is made at one
// level. The child's cached world transform, its inverse and the next visit must then all agree
// with the uncached product. A change that fails to reach the caches below it shows up as the old
// placement.
TEST_F(NodeTest, CachedWorldTransformsFollowEveryChangeAboveThem) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the nodes they
        // act on come in as arguments. The last one is the new parent for the case that moves the
        // child.
        void (*change)(Node* grandparent, Node* parent, DrawnAt* child, Node* elsewhere);
    };
    const Case cases[] = {
        {"grandparent moves", [](Node* g, Node*, DrawnAt*, Node*) { g->setPosition(-30, 45); }},
        {"grandparent turns", [](Node* g, Node*, DrawnAt*, Node*) { g->setRotation(-60); }},
        {"grandparent scales", [](Node* g, Node*, DrawnAt*, Node*) { g->setScale(0.25f, 3); }},
        {"parent anchor",
         [](Node*, Node* p, DrawnAt*, Node*) {
             p->setAnchorPoint({1, 0.25f});
         }},
        {"parent size moves its anchor",
         [](Node*, Node* p, DrawnAt*, Node*) {
             p->setContentSize({8, 90});
         }},
        {"parent ignores its anchor",
         [](Node*, Node* p, DrawnAt*, Node*) { p->ignoreAnchorPointForPosition(true); }},
        {"child turns again", [](Node*, Node*, DrawnAt* c, Node*) { c->setRotation(200); }},
        {"child turns back to zero", [](Node*, Node*, DrawnAt* c, Node*) { c->setRotation(0); }},
        {"child scales", [](Node*, Node*, DrawnAt* c, Node*) { c->setScaleX(-2); }},
        {"child moves to another parent",
         [](Node*, Node*, DrawnAt* c, Node* e) {
             // Between the two calls no parent owns the child, so this reference holds it.
             RefPtr<Node> keep(c);
             c->removeFromParentAndCleanup(false);
             e->addChild(c);
         }},
        {"parent leaves the grandparent",
         [](Node*, Node* p, DrawnAt*, Node*) { p->removeFromParentAndCleanup(false); }},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        Node* grandparent = Node::create();
        grandparent->setPosition(100, 50);
        grandparent->setRotation(30);
        Node* parent = Node::create();
        parent->setContentSize({40, 20});
        parent->setAnchorPoint({0.5f, 0.5f});
        parent->setPosition(10, -5);
        parent->setScale(2);
        auto* child = makeAutoreleased<DrawnAt>();
        child->setContentSize({10, 10});
        child->setAnchorPoint({0.5f, 0.5f});
        child->setPosition(3, 4);
        child->setRotation(45);
        Node* elsewhere = Node::create();
        elsewhere->setPosition(-200, 7);
        elsewhere->setRotation(90);
        root->addChild(grandparent);
        root->addChild(elsewhere);
        grandparent->addChild(parent);
        parent->addChild(child);

        // Fill every cache: a visit, the world transform and its inverse.
        DrawList list;
        // Without this first visit and the two queries there would be no stale values for the
        // change to expose. The visit is also the first of the two draws counted at the end.
        root->visit(list, AffineTransform::identity());
        child->convertToWorldSpace({0, 0});
        child->convertToNodeSpace({0, 0});

        c.change(grandparent, parent, child, elsewhere);
        // Worked out after the change, following the parents the child has now.
        const AffineTransform expected = uncachedWorld(child);
        expectSameTransform(child->nodeToWorldTransform(), expected, c.what);
        expectSameTransform(child->worldToNodeTransform(), expected.inverted(), c.what);
        const Vec2 world = expected.apply({2, 9});
        expectNear(child->convertToWorldSpace({2, 9}), world, c.what);
        expectNear(child->convertToNodeSpace(world), {2, 9}, c.what);

        // A visit draws with the same transform, from the top of whatever tree the child is in now.
        Node* top = child;
        // After "parent leaves the grandparent" the top is the parent itself, while in the other
        // cases it is still the root. Starting at the real top gives the visit the same chain of
        // placements as uncachedWorld().
        while (top->getParent())
            top = top->getParent();
        list.clear();
        top->visit(list, AffineTransform::identity());
        EXPECT_EQ(child->draws, 2) << c.what;
        expectSameTransform(child->drawnWith, expected, c.what);
    }
}

TEST_F(NodeTest, TurnsAreWorkedOutAfreshWhetherQueriedOrVisited) {
    // The cosine and sine of a turn are kept between frames; each new angle must replace them.
    auto* n = makeAutoreleased<DrawnAt>();
    Node* root = Node::create();
    root->addChild(n);
    DrawList list;
    // The list repeats an angle, returns to zero, and has a negative angle and one beyond two full
    // turns, 750 degrees, which equals 30.
    for (float degrees : {90.f, 90.f, 180.f, -45.f, 0.f, 720.f + 30.f}) {
        n->setRotation(degrees);
        const float r = degreesToRadians(degrees);
        // One unit right turns clockwise: (cos, -sin).
        const Vec2 expected{std::cos(r), -std::sin(r)};
        root->visit(list, AffineTransform::identity());
        expectNear(n->drawnWith.apply({1, 0}), expected, "visited at " + std::to_string(degrees));
        // Turning away and back marks the placement as changed, so the query below has to work it
        // out itself instead of returning what the visit left.
        n->setRotation(degrees + 10);
        n->setRotation(degrees);
        expectNear(n->nodeToParentTransform().apply({1, 0}), expected,
                   "queried at " + std::to_string(degrees));
    }
}

TEST_F(NodeTest, VisitsUnderAnotherTransformLeaveTheWorldCacheAlone) {
    // A capture draws a node under a transform of its own choosing (a render texture's identity).
    Node* root = Node::create();
    root->setPosition(50, 60);
    auto* child = makeAutoreleased<DrawnAt>();
    child->setPosition(5, 6);
    auto* grandchild = makeAutoreleased<DrawnAt>();
    grandchild->setPosition(1, 1);
    root->addChild(child);
    child->addChild(grandchild);
    DrawList list;
    root->visit(list, AffineTransform::identity());
    expectNear(grandchild->drawnWith.apply({0, 0}), {56, 67}, "in the scene");

    // The passed transform stands in for everything above the child, so the root's (50, 60) drops
    // out: 1000 + 5 = 1005 across and 6 up.
    child->visit(list, AffineTransform::translation(1000, 0));
    expectNear(child->drawnWith.apply({0, 0}), {1005, 6}, "captured");
    expectNear(grandchild->drawnWith.apply({0, 0}), {1006, 7}, "captured below");
    // The world position still counts the root: 50 + 5 + 1 = 56 and 60 + 6 + 1 = 67. Had the
    // capture been stored as the world transform, this would give (1006, 7).
    expectNear(grandchild->convertToWorldSpace({0, 0}), {56, 67}, "world after the capture");

    // Moving the root forces the next scene visit to replace the cached placements, leaving just 5
    // + 1 and 6 + 1.
    root->setPosition(0, 0);
    root->visit(list, AffineTransform::identity());
    expectNear(grandchild->drawnWith.apply({0, 0}), {6, 7}, "scene after the capture");
}

TEST_F(NodeTest, BoundingBoxCoversRotatedAndScaledContent) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    n->setRotation(90);
    n->setScale(0.5f);
    // Half scale makes the content 50 × 25 and the quarter turn swaps that to 25 × 50. Centred on
    // (200, 300), the box starts at 200 - 12.5 and 300 - 25.
    Rect box = n->boundingBox();
    EXPECT_NEAR(box.origin.x, 187.5f, 1e-3f);
    EXPECT_NEAR(box.origin.y, 275.f, 1e-3f);
    EXPECT_NEAR(box.size.width, 25.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 50.f, 1e-3f);
}

TEST_F(NodeTest, ChildrenDrawByZWithEqualZInOrderOfArrival) {
    std::vector<int> log;
    Recorder* root = Recorder::make(log);
    root->setTag(0);
    const std::pair<int, int> tagAndZ[] = {{1, 2}, {2, -1}, {3, 0}, {4, 2}, {5, -1}, {6, 0}};
    for (auto [tag, z] : tagAndZ)
        root->addChild(Recorder::make(log), z, tag);
    DrawList list;
    root->visit(list, AffineTransform::identity());
    // The root, tag 0, draws after its children of negative z and before those at zero and above.
    // Within one z the order of adding holds, so 2 comes before 5 and 1 before 4.
    EXPECT_EQ(log, (std::vector<int>{2, 5, 0, 3, 6, 1, 4}));

    // A reordered child goes after those already at its new z.
    root->reorderChild(root->getChildByTag(3), 2);
    log.clear();
    root->visit(list, AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<int>{2, 5, 0, 6, 1, 4, 3}));
    // The child list itself follows the drawing order, not just the visit.
    EXPECT_EQ(root->getChildren().back()->getTag(), 3);
}

TEST_F(NodeTest, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    std::vector<int> log;
    Recorder* root = Recorder::make(log);
    Recorder* hidden = Recorder::make(log);
    root->addChild(hidden, 0, 1);
    hidden->addChild(Recorder::make(log), 0, 2);
    root->addChild(Recorder::make(log), 0, 3);
    hidden->setVisible(false);
    DrawList list;
    root->visit(list, AffineTransform::identity());
    // The root was given no tag, so it logs kInvalidTag. Tag 2 is missing although that node is
    // itself visible, because its parent is hidden.
    EXPECT_EQ(log, (std::vector<int>{Node::kInvalidTag, 3}));
}

TEST_F(NodeTest, ChildByTagFindsTheFirstInDrawingOrder) {
    Node* root = Node::create();
    Node* late = Node::create();
    Node* early = Node::create();
    root->addChild(late, 5, 7);
    root->addChild(early, 1, 7);
    // The child added second is found first because its z is lower. No visit happens in between,
    // so the lookup cannot count on drawing to have sorted the children.
    EXPECT_EQ(root->getChildByTag(7), early);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // Just the first match goes, which leaves the other child with the same tag to be found.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), late);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromCascadingParents) {
    struct Case {
        const char* what;
        bool cascade;
        uint8_t parentOpacity, childOpacity, expected;
    };
    // Opacities multiply as fractions of 255: 127 * 127 / 255 = 63.2, kept as 63. Without
    // cascading the child shows its own 200 even under a parent at 0.
    const Case cases[] = {
        {"cascading halves", true, 127, 255, 127},
        {"multiplies", true, 127, 127, 63},
        {"not cascading", false, 0, 200, 200},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(c.cascade);
        Node* child = Node::create();
        child->setOpacity(c.childOpacity);
        parent->addChild(child);
        // Set after the child was added, so the change has to reach an existing child. The child's
        // own opacity must stay as it was set; just the displayed one takes in the parent's.
        parent->setOpacity(c.parentOpacity);
        EXPECT_EQ(child->displayedOpacity(), c.expected) << c.what;
        EXPECT_EQ(child->getOpacity(), c.childOpacity) << c.what;
    }

    // Three levels; a child added later picks up the fade, and leaves it behind when removed.
    Node* top = Node::create();
    Node* middle = Node::create();
    top->setCascadeOpacityEnabled(true);
    middle->setCascadeOpacityEnabled(true);
    top->addChild(middle);
    top->setOpacity(51);
    Node* leaf = Node::create();
    middle->addChild(leaf);
    EXPECT_EQ(leaf->displayedOpacity(), 51);
    // Switching the cascade off in the middle cuts the leaf off from the fade at the top, and
    // switching it on again must bring the fade back before the leaf is removed.
    middle->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->displayedOpacity(), 255);
    middle->setCascadeOpacityEnabled(true);
    leaf->removeFromParentAndCleanup(false);
    EXPECT_EQ(leaf->displayedOpacity(), 255);

    Node* tinted = Node::create();
    tinted->setCascadeColorEnabled(true);
    tinted->setColor({255, 0, 128});
    Node* face = Node::create();
    face->setColor({128, 255, 255});
    tinted->addChild(face);
    // Each channel multiplies on its own: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255 /
    // 255 = 128.
    EXPECT_EQ(face->displayedColor(), (Color3B{128, 0, 128}));
}

TEST_F(NodeTest, EnterAndExitReachEveryDescendant) {
    Scene* scene = Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    scene->addChild(a);
    director.runWithScene(scene);
    // The director takes the scene on with the next frame, so nothing runs yet.
    EXPECT_FALSE(b->isRunning());
    frames(1);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(b->isRunning());
    Node* late = Node::create();
    b->addChild(late);
    // A node added below a running one enters at once, without waiting for a frame.
    EXPECT_TRUE(late->isRunning());
    // Holds the branch once the scene lets go of it, so the nodes can still be asked whether they
    // run.
    RefPtr<Node> keep(a);
    a->removeFromParentAndCleanup(false);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersWithoutCleanupPausesThem) {
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    for (bool cleanup : {true, false}) {
        // The reference keeps the node alive while it is off the scene, so the same node can be
        // put back.
        RefPtr<Node> n(Node::create());
        scene->addChild(n.get());
        int ticks = 0;
        n->schedule("tick", [&](float) { ++ticks; });
        n->runAction(MoveBy::create(1, {60, 0}));
        frames(2);
        EXPECT_EQ(ticks, 2);
        n->removeFromParentAndCleanup(cleanup);
        frames(3);
        EXPECT_EQ(ticks, 2) << "a node off the stage does not tick";
        EXPECT_EQ(n->numberOfRunningActions(), cleanup ? 0u : 1u);
        EXPECT_EQ(n->isScheduled("tick"), !cleanup);
        // Back on stage, a node removed without cleanup goes on from where it paused, and one
        // frame brings its ticks from 2 to 3. After cleanup the timer is gone and the count stays
        // at 2.
        scene->addChild(n.get());
        frames(1);
        EXPECT_EQ(ticks, cleanup ? 2 : 3) << "cleanup " << cleanup;
        // The timer writes to ticks, a local of this pass, so the node must leave the scene before
        // the pass ends.
        n->removeFromParent();
    }
}

TEST_F(NodeTest, RemoveAllChildrenReleasesThem) {
    Node* parent = Node::create();
    for (int i = 0; i < 3; ++i)
        parent->addChild(makeAutoreleased<Counted>());
    // The pool held the parent's last reference, so the parent goes here and takes its three
    // children along.
    AutoreleasePool::current().drain();
    RefPtr<Node> keep;
    EXPECT_EQ(Counted::alive, 0) << "the parent itself was autoreleased";

    // This time a RefPtr holds the parent through the drain. The children lose the pool's
    // references and live by the parent's alone, so removing them destroys them at once.
    keep = Node::create();
    for (int i = 0; i < 3; ++i)
        keep->addChild(makeAutoreleased<Counted>());
    AutoreleasePool::current().drain();
    EXPECT_EQ(Counted::alive, 3);
    keep->removeAllChildren();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(keep->getChildrenCount(), 0u);
}

TEST_F(NodeTest, LayerColourDrawsAPremultipliedUntexturedQuad) {
    LayerColor* layer = LayerColor::create({200, 100, 50, 128}, 30, 40);
    layer->setPosition(5, 6);
    DrawList list;
    layer->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.quadCount(), 1u);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, nullptr);
    // Vertex 3 is the top right corner, at 5 + 30 = 35 and 6 + 40 = 46.
    const Vertex& tr = list.vertices()[3];
    EXPECT_FLOAT_EQ(tr.x, 35);
    EXPECT_FLOAT_EQ(tr.y, 46);
    // The colour is multiplied by 128 / 255 and rounded: 200 gives 100, 100 gives 50 and 50 gives
    // 25. Alpha stays as it was.
    EXPECT_EQ(tr.color, (Color4B{100, 50, 25, 128}));

    Layer* plain = Layer::create();
    EXPECT_EQ(plain->getContentSize(), director.winSize());
    EXPECT_TRUE(plain->isIgnoreAnchorPointForPosition());
}

// A colour layer at full opacity hides what lies under it; a big one draws unblended.
TEST_F(NodeTest, OpaqueColourLayersHideWhatIsUnderThem) {
    // One step below full opacity is enough to need blending, so 254 tests the edge of the rule.
    for (const uint8_t alpha : {uint8_t(255), uint8_t(254)}) {
        SCOPED_TRACE(int(alpha));
        DrawList list;
        LayerColor::create({10, 20, 30, 128}, 30, 40)->visit(list, AffineTransform::identity());
        LayerColor::create({10, 20, 30, alpha}, 640, 960)->visit(list, AffineTransform::identity());
        EXPECT_EQ(list.batches().back().blend,
                  alpha == 255 ? BlendFunc::disabled() : BlendFunc::premultiplied());
        const Rect view{0, 0, 640, 960};
        // Under the opaque layer the small quad is dropped and 640 * 960 = 614400 is left. At 254
        // both stay and their areas add up, overlap included, to 615600.
        list.hideCovered(view);
        EXPECT_FLOAT_EQ(list.coveredArea(view), 640 * 960 + (alpha == 255 ? 0 : 30 * 40));
    }
}

TEST_F(NodeTest, MemberFunctionTimersAreKeyedByTheFunction) {
    struct Box : Node {
        int a = 0, b = 0;
        void tickA(float) { ++a; }
        void tickB(float) { ++b; }
    };
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    auto* box = makeAutoreleased<Box>();
    scene->addChild(box);
    // Both timers belong to one node and have the same signature, so just the function tells them
    // apart. Scheduled before the scene runs, they wait until the node enters.
    box->schedule(&Box::tickA);
    box->schedule(&Box::tickB);
    frames(2);
    box->unschedule(&Box::tickA);
    EXPECT_FALSE(box->isScheduled(&Box::tickA));
    EXPECT_TRUE(box->isScheduled(&Box::tickB));
    frames(1);
    // Of the first two frames one ticks, giving 1 each. The third comes after tickA was
    // unscheduled, so b alone reaches 2.
    EXPECT_EQ(box->a, 1) << "the first frame only enters the scene";
    EXPECT_EQ(box->b, 2);
}
