#include "engine/scene/Sprite.h"

#include "engine/actions/Animate.h"
#include "engine/render/ProgramCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/services/Animation.h"

#include <functional>

using namespace engine;
using namespace engine::test;

namespace {

class SpriteTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        director.setContentScaleFactor(2);
        writeSolid("img/box.png", 40, 20);
    }
    const Quad& onlyQuad(const DrawList& list) {
        EXPECT_EQ(list.quadCount(), 1u);
        return *reinterpret_cast<const Quad*>(list.vertices().data());
    }
};

TEST_F(SpriteTest, PictureSizeIsPixelsOverContentScaleAndMissingPicturesWarnOnce) {
    Sprite* sprite = Sprite::create("img/box.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    LogCapture log;
    EXPECT_EQ(Sprite::create("img/none.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countContaining("img/none.png"), 1u);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("none.png"), nullptr);
    EXPECT_EQ(log.countContaining("none.png"), 2u);
}

TEST_F(SpriteTest, QuadFollowsPlacementAndCarriesPremultipliedColour) {
    Sprite* sprite = Sprite::create("img/box.png");
    sprite->setPosition(100, 50);
    sprite->setScale(2);
    sprite->setColor({255, 0, 100});
    sprite->setOpacity(128);
    DrawList list;
    sprite->visit(list, AffineTransform::identity());
    const Quad& q = onlyQuad(list);
    expectCorners(q, {80, 40, 40, 20}, "scaled about the centre");
    EXPECT_EQ(q.bl.color, (Color4B{128, 0, 50, 128}));
    EXPECT_EQ(q.tr.u, 1.f);
    EXPECT_EQ(q.tr.v, 0.f); // the picture's top row is v = 0

    sprite->setRotation(90); // clockwise: the bottom-left corner swings to the top left
    list.clear();
    sprite->visit(list, AffineTransform::identity());
    EXPECT_NEAR(onlyQuad(list).bl.x, 90, 1e-3);
    EXPECT_NEAR(onlyQuad(list).bl.y, 70, 1e-3);
}

TEST_F(SpriteTest, FlipsSwapTextureCoordinatesNotPositions) {
    Sprite* sprite = Sprite::create("img/box.png");
    sprite->setAnchorPoint({0, 0});
    struct Case {
        bool flipX, flipY;
        float blU, blV;
    } cases[] = {{false, false, 0, 1}, {true, false, 1, 1}, {false, true, 0, 0}, {true, true, 1, 0}};
    for (const Case& c : cases) {
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        const Quad& q = sprite->localQuad();
        EXPECT_EQ(q.bl.u, c.blU) << c.flipX << c.flipY;
        EXPECT_EQ(q.bl.v, c.blV) << c.flipX << c.flipY;
        expectCorners(q, {0, 0, 20, 10}, "positions stay");
    }
}

TEST_F(SpriteTest, TextureRectAndRotatedTrimmedFrames) {
    Texture2D* texture = TextureCache::instance().addImage("img/box.png");
    Sprite* part = Sprite::createWithTexture(texture, {5, 0, 10, 5}); // design units: pixels 10..30, 0..10
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getContentSize(), Size(10, 5));
    EXPECT_FLOAT_EQ(part->localQuad().bl.u, 0.25f);
    EXPECT_FLOAT_EQ(part->localQuad().tr.u, 0.75f);
    EXPECT_FLOAT_EQ(part->localQuad().bl.v, 0.5f);

    // A 10 × 4 picture stored turned clockwise at (0, 0) of the sheet, trimmed from 14 × 8 and
    // moved 2 pixels right of the original's centre.
    SpriteFrame* frame = SpriteFrame::create(texture, {0, 0, 10, 4}, true, {2, 0}, {14, 8});
    SpriteFrameCache::instance().addSpriteFrame(frame, "turned.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->getContentSize(), Size(7, 4));
    const Quad& q = turned->localQuad();
    expectCorners(q, {2, 1, 5, 2}, "trimmed part inside the original, moved by the offset");
    // The upright top-left corner is stored at the sheet's top right of the turned block.
    EXPECT_FLOAT_EQ(q.tl.u, 4.f / 40);
    EXPECT_FLOAT_EQ(q.tl.v, 0);
    EXPECT_FLOAT_EQ(q.br.u, 0);
    EXPECT_FLOAT_EQ(q.br.v, 10.f / 20);
}

TEST_F(SpriteTest, UntexturedSpriteDrawsOnlyItsChildren) {
    Sprite* holder = Sprite::create();
    ASSERT_TRUE(holder);
    holder->setPosition(10, 10);
    holder->addChild(Sprite::create("img/box.png"));
    DrawList list;
    holder->visit(list, AffineTransform::identity());
    EXPECT_EQ(list.quadCount(), 1u);
    expectCorners(onlyQuad(list), {0, 5, 20, 10}, "the child around the holder's origin");
}

TEST_F(SpriteTest, BlendAndProgramDefaultsAndOverrides) {
    Sprite* a = Sprite::create("img/box.png");
    Sprite* b = Sprite::create("img/box.png");
    EXPECT_EQ(a->getBlendFunc(), BlendFunc::premultiplied());
    EXPECT_EQ(a->getProgram(), ProgramCache::instance().programForKey(ProgramCache::kPositionTextureColor));
    DrawList list;
    a->visit(list, {});
    b->visit(list, {});
    EXPECT_EQ(list.batches().size(), 1u) << "two sprites of one picture share a batch";

    b->setBlendFunc(BlendFunc::additive());
    GLProgram* grey = GLProgram::createWithSources("void main(){}", "void main(){}");
    a->setProgram(grey);
    list.clear();
    a->visit(list, {});
    b->visit(list, {});
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].program, grey);
    EXPECT_EQ(list.batches()[1].blend, BlendFunc::additive());
    a->setProgram(ProgramCache::instance().defaultTextured());
    EXPECT_EQ(a->drawProgram(), nullptr);
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsDelayAndRestoresTheFirst) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("img/box.png");
    SpriteFrame* original = sprite->getSpriteFrame();
    scene->addChild(sprite);
    director.runWithScene(scene);
    frames(1); // the scene runs; what follows is made after the pool drained
    Texture2D* texture = TextureCache::instance().addImage("img/box.png");
    std::vector<SpriteFrame*> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(SpriteFrame::create(texture, {float(i * 10), 0, 10, 20}, false, {}, {10, 20}));
    RefPtr<Animation> animation = Animation::create(pieces, 0.1f);
    animation->setRestoreOriginalFrame(true);

    sprite->runAction(Animate::create(animation.get()));
    std::vector<SpriteFrame*> seen;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (seen.empty() || seen.back() != sprite->getSpriteFrame()) seen.push_back(sprite->getSpriteFrame());
    }
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(seen[i], pieces[i]) << i;
    EXPECT_EQ(seen[4], original);

    animation->setRestoreOriginalFrame(false);
    sprite->runAction(Animate::create(animation.get())->reverse());
    frames(30);
    EXPECT_EQ(sprite->getSpriteFrame(), pieces[0]) << "reversed, ending on the first frame";
}

} // namespace

// A picture without a see-through pixel, shown at full opacity, hides what lies under it, and
// a big one draws without blending; faded, drawn with another blend, or turned, it hides nothing.
TEST_F(SpriteTest, OpaquePicturesHideWhatIsUnderThemAndBigOnesDrawUnblended) {
    writeSolid("img/glass.png", 8, 8, {0, 0, 0, 254});
    auto big = [](Sprite& s) { s.setScale(20); }; // 400 × 200 design units
    const struct Case {
        const char* what;
        std::function<void(Sprite&)> change;
        BlendFunc blend;
        bool hides;
    } cases[] = {
        {"big", big, BlendFunc::disabled(), true},
        {"small: batched with its sheet", [](Sprite&) {}, BlendFunc::premultiplied(), true},
        {"faded", [&](Sprite& s) { big(s), s.setOpacity(200); }, BlendFunc::premultiplied(), false},
        {"added", [&](Sprite& s) { big(s), s.setBlendFunc(BlendFunc::additive()); }, BlendFunc::additive(),
         false},
        {"turned", [&](Sprite& s) { big(s), s.setRotation(30); }, BlendFunc::disabled(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* under = Sprite::create("img/glass.png");
        Sprite* over = Sprite::create("img/box.png");
        ASSERT_TRUE(under && over);
        under->setPosition(10, 5);
        over->setPosition(10, 5);
        c.change(*over);
        DrawList list;
        under->visit(list, AffineTransform::identity());
        over->visit(list, AffineTransform::identity());
        ASSERT_EQ(list.batches().size(), 2u);
        EXPECT_EQ(list.batches()[0].blend, BlendFunc::premultiplied()) << "a see-through picture blends";
        EXPECT_EQ(list.batches()[1].blend, c.blend);
        list.hideCovered({0, 0, 640, 960});
        EXPECT_EQ(list.batches()[0].indexCount, c.hides ? 0u : 6u);
    }
}

// An opaque frame of a see-through sheet hides what lies under it but keeps the sheet's blend,
// so the sheet's pictures still go out in one batch.
TEST_F(SpriteTest, AnOpaqueFrameOfASheetHidesButKeepsTheSheetsBlend) {
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    pixels[3] = 0; // one see-through texel in a corner, far from the frame
    RefPtr<Texture2D> sheet(Texture2D::create(64, 64, pixels));
    Sprite* under =
        Sprite::createWithSpriteFrame(SpriteFrame::create(sheet.get(), {0, 0, 2, 2}, false, {}, {2, 2}));
    Sprite* over =
        Sprite::createWithSpriteFrame(SpriteFrame::create(sheet.get(), {8, 8, 40, 40}, false, {}, {40, 40}));
    ASSERT_TRUE(under && over);
    over->setScale(20); // big enough to go out unblended on a texture of its own
    under->setPosition(10, 10);
    over->setPosition(10, 10);
    DrawList list;
    under->visit(list, AffineTransform::identity());
    over->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.batches().size(), 1u);
    list.hideCovered({0, 0, 640, 960});
    EXPECT_EQ(list.batches()[0].firstIndex, 6u) << "the piece under the opaque frame is dropped";
}

// A clear picture (an invisible holder) adds no quad, so it splits no batch; under a blend that
// would wipe what is below it, or with a program of its own, it still draws.
TEST_F(SpriteTest, AClearPictureDrawsNothingUnlessItsBlendWipes) {
    writeSolid("img/clear.png", 4, 4, {0, 0, 0, 0});
    const struct Case {
        const char* what;
        BlendFunc blend;
        bool draws;
    } cases[] = {
        {"usual blend", BlendFunc::premultiplied(), false},
        {"added", BlendFunc::additive(), false},
        {"straight alpha", BlendFunc::straightAlpha(), false},
        {"no blending: it wipes", BlendFunc::disabled(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* holder = Sprite::create("img/clear.png");
        ASSERT_TRUE(holder);
        holder->setBlendFunc(c.blend);
        Sprite* child = Sprite::create("img/box.png");
        holder->addChild(child);
        DrawList list;
        holder->visit(list, AffineTransform::identity());
        EXPECT_EQ(list.quadCount(), c.draws ? 2u : 1u) << "its children still draw";
    }
}

// Turns `target` a little further each time it is drawn, as an animation drawn before it might.
struct Turner : Node {
    Node* target = nullptr;
    void draw(DrawList&, const AffineTransform&) override { target->setRotation(target->getRotation() + 30); }
};

// A node placed like `n`, with nothing of it cached.
AffineTransform freshPlacement(const Node& n) {
    RefPtr<Node> copy(Node::create());
    copy->setContentSize(n.getContentSize());
    copy->setAnchorPoint(n.getAnchorPoint());
    copy->ignoreAnchorPointForPosition(n.isIgnoreAnchorPointForPosition());
    copy->setScale(n.getScaleX(), n.getScaleY());
    copy->setRotation(n.getRotation());
    copy->setPosition(n.getPosition());
    return copy->nodeToParentTransform();
}

// A parent draws its childless sprites without visiting them: what it hands them must follow
// every change above them, and a parent that only moves must stop being taken as one once it
// turns or scales.
TEST_F(SpriteTest, ChildlessSpritesFollowEveryChangeAboveThem) {
    using Frame = std::function<void()>;
    struct Case {
        const char* what;
        void (*change)(Node* root, Node* holder, Sprite* sprite, const Frame& frame);
        AffineTransform drawnInto = AffineTransform::identity();
        std::size_t quads = 1;
    };
    const Case cases[] = {
        {"the holder moves", [](Node*, Node* h, Sprite*, const Frame&) { h->setPosition(-30, 45); }},
        {"the holder turns", [](Node*, Node* h, Sprite*, const Frame&) { h->setRotation(90); }},
        {"the holder turns and back",
         [](Node*, Node* h, Sprite*, const Frame& frame) {
             h->setRotation(90);
             frame();
             h->setRotation(0);
             h->setPosition(7, 8);
         }},
        {"the holder scales", [](Node*, Node* h, Sprite*, const Frame&) { h->setScale(0.5f, 3); }},
        {"the root turns", [](Node* r, Node*, Sprite*, const Frame&) { r->setRotation(30); }},
        {"the sprite moves and turns",
         [](Node*, Node*, Sprite* s, const Frame&) {
             s->setPosition(-7, 2);
             s->setRotation(45);
         }},
        {"the sprite is turned by what is drawn before it",
         [](Node*, Node* h, Sprite* s, const Frame&) {
             Turner* turner = makeAutoreleased<Turner>();
             turner->target = s;
             s->setZOrder(1);
             h->addChild(turner);
         }},
        {"the sprite hides", [](Node*, Node*, Sprite* s, const Frame&) { s->setVisible(false); }, {}, 0},
        {"the sprite takes a child",
         [](Node*, Node*, Sprite* s, const Frame&) { s->addChild(Sprite::create("img/box.png")); },
         {},
         2},
        {"all drawn into a capture", [](Node*, Node*, Sprite*, const Frame&) {}, {0.5f, 0, 0, 0.5f, 5, 6}},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        Node* holder = Node::create();
        holder->setPosition(100, 50);
        Sprite* sprite = Sprite::create("img/box.png");
        ASSERT_TRUE(sprite);
        sprite->setPosition(3, 4);
        root->addChild(holder);
        holder->addChild(sprite);
        DrawList list;
        auto frame = [&] {
            list.clear();
            root->visit(list, AffineTransform::identity());
        };
        frame();
        c.change(root, holder, sprite, frame);
        list.clear();
        root->visit(list, c.drawnInto);
        ASSERT_EQ(list.quadCount(), c.quads) << c.what;
        if (c.quads == 0) continue;
        // Where the corners belong, from each placement in turn with nothing cached.
        AffineTransform expected = freshPlacement(*sprite);
        for (const Node* n = sprite->getParent(); n; n = n->getParent())
            expected = freshPlacement(*n) * expected;
        expected = c.drawnInto * expected;
        const Quad& local = sprite->localQuad();
        const Vertex* drawn = list.vertices().data();
        int corner = 0;
        for (const Vertex* v : {&local.bl, &local.br, &local.tl, &local.tr}) {
            const Vec2 at = expected.apply({v->x, v->y});
            EXPECT_NEAR(drawn[corner].x, at.x, 1e-3) << c.what << ", corner " << corner;
            EXPECT_NEAR(drawn[corner].y, at.y, 1e-3) << c.what << ", corner " << corner;
            ++corner;
        }
    }
}

// Sprites made together keep their quads side by side in the engine's store; a sprite that goes
// hands its place to the next one made, which draws its own picture there.
TEST_F(SpriteTest, SpritesMadeTogetherKeepTheirQuadsSideBySide) {
    SpriteQuads& store = SpriteQuads::instance();
    const std::size_t before = store.slotsInUse();
    {
        std::vector<RefPtr<Sprite>> sprites;
        for (int i = 0; i < 5; ++i) {
            sprites.emplace_back(Sprite::create("img/box.png"));
            sprites.back()->setPosition(float(100 * i), 0);
        }
        EXPECT_EQ(store.slotsInUse(), before + 5);
        for (std::size_t i = 1; i < sprites.size(); ++i)
            EXPECT_EQ(&sprites[i]->localQuad(), &sprites[0]->localQuad() + i) << "sprite " << i;

        const Quad* freed = &sprites[2]->localQuad();
        sprites[2] = nullptr;
        AutoreleasePool::current().drain();
        EXPECT_EQ(store.slotsInUse(), before + 4);
        Sprite* next = Sprite::create();
        next->setTexture(Texture2D::create(8, 4, std::vector<uint8_t>(8 * 4 * 4, 255)));
        EXPECT_EQ(&next->localQuad(), freed);
        DrawList list;
        next->visit(list, AffineTransform::identity());
        expectCorners(onlyQuad(list), {-2, -1, 4, 2}, "the new sprite's own picture, about its centre");
    }
    AutoreleasePool::current().drain();
    EXPECT_EQ(store.slotsInUse(), before);
}

// A sprite keeps what its frame's pixels say (clear, opaque) between frames: each answer must
// follow the pixels and the frame it is drawn with, and a picture that let its pixels go must
// still be read back when it is drawn.
TEST_F(SpriteTest, WhatASpriteKnowsOfItsPixelsFollowsEveryChangeToThem) {
    const std::vector<uint8_t> clear(16 * 16 * 4, 0), solid(16 * 16 * 4, 255);
    auto halfClear = [&] {
        std::vector<uint8_t> pixels = solid;
        std::fill(pixels.begin(), pixels.begin() + 16 * 8 * 4, 0); // the top eight rows
        return pixels;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> before;
        void (*change)(Sprite& sprite, Texture2D& texture);
        std::size_t quads;
        BlendFunc blend;
    };
    const Case cases[] = {
        {"clear, then painted", clear,
         [](Sprite&, Texture2D& t) { t.updatePixels(std::vector<uint8_t>(16 * 16 * 4, 255)); }, 1,
         BlendFunc::disabled()},
        {"opaque, then see-through", solid,
         [](Sprite&, Texture2D& t) { t.updatePixels(std::vector<uint8_t>(16 * 16 * 4, 128)); }, 1,
         BlendFunc::premultiplied()},
        {"opaque, then a clear block",
         solid,
         [](Sprite&, Texture2D& t) {
             const std::vector<uint8_t> block(16 * 16 * 4, 0);
             t.updateRegion(0, 0, 16, 16, block.data());
         },
         0,
         {}},
        {"another frame of the same sheet",
         halfClear(),
         [](Sprite& s, Texture2D& t) {
             s.setSpriteFrame(SpriteFrame::create(&t, {0, 0, 16, 6}, false, {}, {16, 6}));
         },
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Texture2D> texture(Texture2D::create(16, 16, c.before));
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        ASSERT_TRUE(sprite);
        sprite->setScale(40); // big enough to go out unblended when opaque
        DrawList list;
        sprite->visit(list, AffineTransform::identity());
        c.change(*sprite, *texture);
        list.clear();
        sprite->visit(list, AffineTransform::identity());
        ASSERT_EQ(list.quadCount(), c.quads);
        if (c.quads == 0) continue;
        EXPECT_EQ(list.batches()[0].blend, c.blend);
    }

    // Let go, the pixels come back at the next draw, which still knows the picture for opaque.
    Sprite* box = Sprite::create("img/box.png");
    ASSERT_TRUE(box);
    box->setScale(40);
    Node* holder = Node::create();
    holder->addChild(box);
    DrawList list;
    holder->visit(list, AffineTransform::identity());
    ASSERT_TRUE(box->getTexture()->releasePixels());
    list.clear();
    holder->visit(list, AffineTransform::identity());
    EXPECT_TRUE(box->getTexture()->holdsPixels()) << "the draw read the picture back";
    ASSERT_EQ(list.quadCount(), 1u);
    EXPECT_EQ(list.batches()[0].blend, BlendFunc::disabled());
}
