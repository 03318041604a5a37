/*
 * Checks that ProgramCache serves its built-in programs by key, builds new ones from shader files
 * under the resource root, and keeps nothing for a key whose files can't be read.
 */
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

TEST(ProgramCache, BuiltInsAndProgramsFromShaderFiles) {
    auto& cache = ProgramCache::instance();
    EXPECT_EQ(cache.programForKey(ProgramCache::kPositionTextureColor), cache.defaultTextured());
    EXPECT_EQ(cache.programForKey(ProgramCache::kPositionColor), cache.defaultColor());
    for (const char* name : {"a_position", "a_color", "a_texCoord", "u_mvp"})
        EXPECT_NE(cache.defaultTextured()->vertexSource().find(name), std::string::npos) << name;
    EXPECT_NE(cache.defaultTextured()->fragmentSource().find("u_texture"), std::string::npos);

    test::TempDir dir("shaders");
    std::filesystem::create_directories(dir.path / "particle");
    std::ofstream(dir.path / "particle/gray.vsh") << "vertex text";
    std::ofstream(dir.path / "particle/gray.fsh") << "fragment text";
    // The shader paths below are relative, so the root must point at the temporary folder before
    // the first add.
    FileUtils::instance().setResourceRoot(dir.path.string());

    test::LogCapture log;
    GLProgram* gray = cache.add("gray", "particle/gray.vsh", "particle/gray.fsh");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->fragmentSource(), "fragment text");
    // Neither of these files was written, so the key alone must decide the result.
    EXPECT_EQ(cache.add("gray", "other.vsh", "other.fsh"), gray); // a known key is kept
    // The vertex file exists and the fragment file doesn't: half a program must not be registered.
    EXPECT_EQ(cache.add("lost", "particle/gray.vsh", "particle/none.fsh"), nullptr);
    EXPECT_EQ(log.countContaining("particle/none.fsh"), 1u);
    EXPECT_EQ(cache.programForKey("lost"), nullptr);
}
