/*
 * Builds a small directory tree and checks that names resolve through the search path or the root
 * itself, while one that climbs above the root gives an empty path.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::FileUtils;

TEST(FileUtils, SearchPathsComeFirstAndNamesCannotClimbOut) {
    fs::path root = fs::temp_directory_path() / ("fu-" + std::to_string(::getpid()));
    fs::create_directories(root / "w640/img");
    std::ofstream(root / "w640/img/a.png") << "in-w640";
    std::ofstream(root / "b.txt") << "at-root";
    // Really exists one level above the root, so the empty answer below means refusal, not
    // absence.
    std::ofstream(root.parent_path() / "outside.txt") << "secret";

    FileUtils files;
    files.setResourceRoot(root.string());
    files.setSearchPaths({"w640"});
    EXPECT_EQ(files.getStringFromFile("img/a.png").value_or(""), "in-w640");
    EXPECT_EQ(files.getStringFromFile("b.txt").value_or(""), "at-root");
    EXPECT_FALSE(files.getStringFromFile("img/missing.png").has_value());
    EXPECT_EQ(files.fullPathForFilename("../outside.txt"), "");
    fs::remove_all(root);
    fs::remove(root.parent_path() / "outside.txt");
}
