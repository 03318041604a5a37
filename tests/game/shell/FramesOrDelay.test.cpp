/*
 * Checks that framesOrDelay gives an animation when an effect's frames are cached and otherwise a
 * plain delay of the same length, so that whatever follows the effect keeps its timing.
 */
#include "shell/FramesOrDelay.h"

#include "ShellFixture.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <string>
#include <vector>

namespace {

class FramesOrDelayTest : public ShellFixture {};

TEST_F(FramesOrDelayTest, AMissingSheetGivesADelayAsLongAsItsFrames) {
    struct Case {
        int frames; // how many of the effect's frames are in the cache
        bool animated;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.frames);
        // A prefix per case keeps the frames apart in the shared cache: the case with none must
        // not find those of another.
        const std::string prefix = "fx" + std::to_string(c.frames) + "_";
        engine::Texture2D* texture = engine::Texture2D::create(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
        ASSERT_NE(texture, nullptr);
        for (int i = 1; i <= c.frames; ++i) {
            char name[32];
            // Names count from 1 with four digits, such as fx3_0001.png.
            std::snprintf(name, sizeof name, "%s%04d.png", prefix.c_str(), i);
            engine::SpriteFrameCache::instance().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture), name);
        }
        engine::FiniteTimeAction* effect = framesOrDelay(prefix, 1, 3, 0.25f);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(dynamic_cast<engine::Animate*>(effect) != nullptr, c.animated);
        // 0.75 seconds in both cases.
        EXPECT_FLOAT_EQ(effect->getDuration(), 3 * 0.25f);
    }
}

} // namespace
