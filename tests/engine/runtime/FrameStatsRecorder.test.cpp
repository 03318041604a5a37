/*
 * Checks the numbers a FrameStatsRecorder gathers per frame and the summary it makes of them:
 * covered pixels, percentiles, maxima and the JSON file. A live recorder also switches on the
 * renderer's counting of covered pixels, so its scope matters. The caller passes record the CPU
 * time in seconds, the renderer's statistics and the frame's size in pixels; summary and write
 * then report on the frames recorded so far.
 */
#include "engine/runtime/FrameStatsRecorder.h"

#include "engine/render/DrawList.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>
#include <json/reader.h>

using namespace engine;

namespace {

Quad rect(float x0, float y0, float x1, float y1) {
    const Color4B c{255, 255, 255, 255};
    return {{x0, y0, 0, 1, c}, {x1, y0, 1, 1, c}, {x0, y1, 0, 0, c}, {x1, y1, 1, 0, c}};
}

} // namespace

// Pixels covered: every triangle's area, overlaps counted twice, scaled from design units to
// the viewport's pixels; nothing counted while no recorder asks for it.
TEST(FrameStatsRecorder, CoveredPixelsCountOverlapsAndScaleToTheViewport) {
    Renderer::setInstance(std::make_unique<NullRenderer>());
    DrawList list;
    list.addQuad(rect(0, 0, 100, 200), nullptr, BlendFunc::premultiplied());
    list.addQuad(rect(50, 0, 100, 200), nullptr, BlendFunc::premultiplied());
    const uint16_t triangle[] = {0, 1, 2};
    const Vertex corners[] = {{0, 0, 0, 0, {}}, {40, 0, 0, 0, {}}, {0, 40, 0, 0, {}}};
    list.addTriangles(corners, 3, triangle, 3, nullptr, BlendFunc::premultiplied());
    // The viewport has half the design size on each axis, so four square design units make one
    // pixel.
    const Projection half{{100, 200}, {0, 0, 50, 100}}; // a pixel is 2 × 2 design units
    Renderer& renderer = Renderer::instance();

    renderer.beginTarget(nullptr, {});
    renderer.draw(list, half);
    EXPECT_EQ(renderer.lastStats().coveredPixels, 0) << "counted without a recorder";
    {
        FrameStatsRecorder recorder;
        renderer.beginTarget(nullptr, {});
        renderer.draw(list, half);
        // The areas are 20000, 10000 and 800 design units; the second quad lies wholly inside the
        // first and is still added in full. Their sum 30800 / 4 gives 7700 pixels.
        EXPECT_DOUBLE_EQ(renderer.lastStats().coveredPixels, (100 * 200 + 50 * 200 + 40 * 40 / 2) / 4.0);
        recorder.record(0.001, renderer.lastStats(), 50 * 100);
        // Overdraw is covered pixels over frame pixels: 7700 / 5000 = 1.54.
        EXPECT_DOUBLE_EQ(recorder.summary()["overdraw_p50"].asDouble(), (20000 + 10000 + 800) / 4.0 / 5000);
    }
    renderer.beginTarget(nullptr, {});
    renderer.draw(list, half);
    EXPECT_EQ(renderer.lastStats().coveredPixels, 0) << "still counted after the recorder went";
    // The renderer is shared by the whole process, so the one installed above is taken away again.
    Renderer::setInstance(nullptr);
}

// Percentiles by nearest rank over the frames recorded, in any order.
TEST(FrameStatsRecorder, SummaryHoldsPercentilesAndMaximaOfTheFrames) {
    // Started a quarter second ago: the first frame ends at least that late.
    FrameStatsRecorder recorder(std::chrono::steady_clock::now() - std::chrono::milliseconds(250));
    // A summary taken before the first frame must give zeros rather than fail on empty data.
    EXPECT_EQ(recorder.summary()["frames"].asInt(), 0);
    EXPECT_EQ(recorder.summary()["cpu_ms_p99"].asDouble(), 0);
    // Recorded from the largest down, so a percentile that forgot to sort would come out wrong.
    for (int i = 200; i >= 1; --i) // 1 ... 200 ms, 1 ... 200 draw calls, backwards
        recorder.record(i / 1000.0, {.drawCalls = uint32_t(i), .vertices = uint32_t(4 * i)}, 1);
    const Json::Value s = recorder.summary();
    EXPECT_EQ(s["frames"].asInt(), 200);
    EXPECT_GE(s["first_frame_ms"].asDouble(), 250);
    // The wide upper bound allows for a slow machine while still catching a wrong start or unit.
    EXPECT_LT(s["first_frame_ms"].asDouble(), 250 + 60'000) << "counted from the start given";
    // With 200 frames, rank 0.5 × 200 = 100 holds 100 ms and rank 0.99 × 200 = 198 holds 198 ms;
    // no interpolation takes place.
    EXPECT_NEAR(s["cpu_ms_p50"].asDouble(), 100, 1e-9);
    EXPECT_NEAR(s["cpu_ms_p99"].asDouble(), 198, 1e-9);
    EXPECT_NEAR(s["cpu_ms_max"].asDouble(), 200, 1e-9);
    EXPECT_EQ(s["draw_calls_p50"].asDouble(), 100);
    EXPECT_EQ(s["draw_calls_max"].asDouble(), 200);
    EXPECT_EQ(s["vertices_max"].asDouble(), 800);
    EXPECT_GT(s["rss_mb_start"].asDouble(), 1);
    EXPECT_GT(s["rss_mb_end"].asDouble(), 1);
    for (const char* key : {"overdraw_p50", "texture_mb", "texture_mb_end"})
        EXPECT_TRUE(s.isMember(key)) << key;
}

TEST(FrameStatsRecorder, WritesOneJsonObjectAndReportsAFileItCannotWrite) {
    test::TempDir dir("frame-stats");
    FrameStatsRecorder recorder;
    recorder.record(0.002, {.drawCalls = 3}, 1);
    const std::string path = (dir.path / "stats.json").string();
    ASSERT_TRUE(recorder.write(path));
    Json::Value read;
    std::string errors;
    // A file that can't be read becomes an empty text, which then fails at the parse check below.
    const std::string text = FileUtils::readFile(path).value_or("");
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &read, &errors)) << errors;
    EXPECT_EQ(read["frames"].asInt(), 1);
    EXPECT_EQ(read["draw_calls_max"].asDouble(), 3);

    test::LogCapture log;
    // write doesn't create missing folders: it returns false and logs a single warning.
    EXPECT_FALSE(recorder.write((dir.path / "no-such-folder" / "stats.json").string()));
    EXPECT_EQ(log.countContaining("cannot write"), 1u);
}
