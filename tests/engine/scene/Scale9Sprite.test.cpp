/*
 * Checks how a picture cut into nine parts is laid out at different sizes. The tests set cap
 * insets and a size, read the nine quads and compare their edges and texture coordinates. Quads
 * are numbered row by row from the bottom left, whereas insets and v count from the picture's top,
 * so bottom and top change places between the two.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/scene/SceneTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

class Scale9Test : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        writeSolid("img/cp9_bg.png", 30, 30);
    }
    // Distinct x (or y) edges of the nine quads, bottom-left first.
    static std::vector<float> edges(const std::array<Quad, 9>& quads, bool x) {
        std::vector<float> out;
        for (int i = 0; i < 3; ++i) {
            const Quad& q = quads[size_t(x ? i : i * 3)];
            if (i == 0) out.push_back(x ? q.bl.x : q.bl.y);
            out.push_back(x ? q.tr.x : q.tr.y);
        }
        return out;
    }
};

TEST_F(Scale9Test, CornersKeepTheirSizeWhileTheCentreStretches) {
    struct Case {
        Size preferred;
        std::vector<float> xs, ys;
    } cases[] = {
        {{100, 50}, {0, 10, 90, 100}, {0, 10, 40, 50}},
        {{30, 30}, {0, 10, 20, 30}, {0, 10, 20, 30}},
        {{10, 200}, {0, 5, 5, 10}, {0, 10, 190, 200}}, // narrower than both corners: they shrink
    };
    Scale9Sprite* s = Scale9Sprite::create("img/cp9_bg.png", {}, {10, 10, 10, 10});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
    // At 100 wide the corners keep 10 each and the centre gets 80. At 10 wide the corners would
    // need 20, so they shrink to 5 and the centre to nothing.
    for (const Case& c : cases) {
        s->setPreferredSize(c.preferred);
        EXPECT_EQ(edges(s->localQuads(), true), c.xs) << c.preferred.width;
        EXPECT_EQ(edges(s->localQuads(), false), c.ys) << c.preferred.height;
    }
    // Texture coordinates cut the picture at the insets, whatever the size.
    const Quad& centre = s->localQuads()[4];
    // The last size left the centre with no width, yet it still spans the middle third of the
    // picture.
    EXPECT_FLOAT_EQ(centre.bl.u, 1.f / 3);
    EXPECT_FLOAT_EQ(centre.tr.u, 2.f / 3);
    EXPECT_FLOAT_EQ(centre.tl.v, 1.f / 3);
}

TEST_F(Scale9Test, AsymmetricInsetsCountFromThePicturesTopLeft) {
    // Left 3, right 6, top 2, bottom 8.
    Scale9Sprite* s = Scale9Sprite::create("img/cp9_bg.png", {}, {3, 2, 21, 20});
    s->setContentSize({60, 40});
    EXPECT_EQ(edges(s->localQuads(), true), (std::vector<float>{0, 3, 54, 60}));
    EXPECT_EQ(edges(s->localQuads(), false), (std::vector<float>{0, 8, 38, 40}));
    EXPECT_FLOAT_EQ(s->localQuads()[0].bl.v, 1); // bottom row samples the picture's bottom
    EXPECT_FLOAT_EQ(s->localQuads()[6].tl.v, 0);
}

TEST_F(Scale9Test, DefaultInsetsAreTheMiddleThirdAndOneBatchIsDrawn) {
    Scale9Sprite* s = Scale9Sprite::create("img/cp9_bg.png");
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10));
    s->setPreferredSize({700, 1200});
    s->setOpacity(90);
    DrawList list;
    s->visit(list, {});
    EXPECT_EQ(list.quadCount(), 9u);
    EXPECT_EQ(list.batches().size(), 1u);
    // Opacity reaches the vertices as premultiplied colour, so the white is scaled down along with
    // its alpha.
    EXPECT_EQ(list.vertices()[0].color, premultiplied({255, 255, 255, 90}));

    LogCapture log;
    EXPECT_EQ(Scale9Sprite::create("img/missing.png"), nullptr);
    EXPECT_EQ(log.countContaining("img/missing.png"), 1u);
}

} // namespace
