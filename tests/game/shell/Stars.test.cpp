/*
 * Builds rows of star pictures and checks where the copies land, how many are made and when they
 * are made again. The fixture first writes two 40 by 40 pictures, so the expected edges follow
 * from a width of 40 and a gap of 1. Positions are read from the children's bounding boxes, and
 * single copies are found by tag.
 */
#include "shell/Stars.h"

#include "ShellFixture.h"

#include <algorithm>

namespace {

class StarRows : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        writePicture("img/select_star.png", 40, 40);
        writePicture("img/select_star_gay_bg.png", 40, 40);
    }
    // Left and right edges of every copy, sorted from left to right.
    static std::vector<std::pair<float, float>> edges(const Stars* row) {
        std::vector<std::pair<float, float>> out;
        for (const engine::Node* c : row->getChildren())
            out.emplace_back(c->boundingBox().minX(), c->boundingBox().maxX());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(StarRows, CentredRowsAreSymmetricAboutZero) {
    using Edges = std::vector<std::pair<float, float>>;
    // Three copies take 3 * 40 + 2 * 1 = 122 units, so the row runs from -61 to 61; two take 81
    // and run from -40.5 to 40.5.
    EXPECT_EQ(edges(Stars::create(3, Stars::kCentre, "select_star", 1, 1)),
              (Edges{{-61, -21}, {-20, 20}, {21, 61}}));
    EXPECT_EQ(edges(Stars::create(2, Stars::kCentre, "select_star", 1, 1)),
              (Edges{{-40.5f, -0.5f}, {0.5f, 40.5f}}));
}

TEST_F(StarRows, LeftAndRightRowsGrowFromZeroWithTags) {
    Stars* left = Stars::create(3, Stars::kLeft, "select_star", 1, 1);
    // One copy and its gap step 41 units, so tag 3 starts at 2 * 41 = 82. The right-hand row
    // counts leftwards from zero.
    EXPECT_FLOAT_EQ(left->getChildByTag(3)->boundingBox().minX(), 82);
    Stars* right = Stars::create(3, Stars::kRight, "select_star", 1, 1);
    EXPECT_FLOAT_EQ(right->getChildByTag(1)->boundingBox().maxX(), 0);
    EXPECT_FLOAT_EQ(right->getChildByTag(3)->boundingBox().maxX(), -82);
}

TEST_F(StarRows, CountsAreKeptWithinReason) {
    struct Case {
        // A negative count gives an empty row, and a billion stops at 20 copies.
        int count;
        size_t copies;
    } cases[] = {{-3, 0}, {0, 0}, {3, 3}, {1'000'000'000, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(Stars::create(c.count, Stars::kCentre, "select_star", 1, 1)->getChildrenCount(), c.copies)
            << c.count;
}

TEST_F(StarRows, ChangesRebuildOnlyWhenTheValueDiffers) {
    std::string name = "select_star";
    Stars* row = Stars::create(3, Stars::kLeft, name, 1, 1);
    name = "overwritten"; // the row keeps its own copy of the name
    const engine::Node* first = row->getChildByTag(1);
    row->setNum(3);
    // The name is put together at run time, so it matches in text but not in storage: the row has
    // to compare by value.
    row->setImage(std::string("select_") + "star");
    EXPECT_EQ(row->getChildByTag(1), first);
    row->setNum(2);
    EXPECT_EQ(row->getChildrenCount(), 2u);
    row->setImage("select_star_gay_bg");
    EXPECT_EQ(row->getChildrenCount(), 2u);
    EXPECT_NE(row->getChildByTag(1), first);
}

} // namespace
