/*
 * Reads game files out of an application package through a table of open, length, read and close
 * calls, backed here by a map in memory. The fixture installs that table in FileUtils with root
 * "res" and search path "w640", so a lookup of "img/sea.png" ends in an open of
 * "res/w640/img/sea.png". Tests adjust the piece size, the failing offset or the package's
 * contents before they read. Opens add to a counter and closes take from it, and the fixture's
 * teardown requires it to be back at zero.
 */
#include "engine/services/AssetFileSource.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

// A package in memory behind the asset manager's calls: reads come in pieces of `piece`
// bytes, a read at `failAt` reports an error, and every open and close is counted.
struct AAssetManager {
    std::map<std::string, std::string> files;
    size_t piece = 1 << 20;
    size_t failAt = std::string::npos;
    // Holds the paths asked for in order, misses included, because the name is noted before the
    // lookup.
    std::vector<std::string> opened;
    int open = 0;
};

// Borrows its bytes from the package's map, so that entry must stay in place until the handle is
// closed.
struct AAsset {
    AAssetManager* package;
    const std::string* bytes;
    size_t at = 0;
};

namespace {

const engine::AssetManagerCalls kPackageCalls{
    .open = [](AAssetManager* package, const char* path) -> AAsset* {
        package->opened.emplace_back(path);
        auto found = package->files.find(path);
        if (found == package->files.end()) return nullptr;
        // Counted only once the file is found: a null handle is never closed, so counting a miss
        // would fail the teardown.
        ++package->open;
        return new AAsset{package, &found->second};
    },
    .length = [](AAsset* asset) { return int64_t(asset->bytes->size()); },
    .read =
        [](AAsset* asset, void* buffer, size_t count) {
            // Judged by where a read begins: with piece 4 and failAt 8, the reads at 0 and 4
            // succeed and the one at 8 returns -1.
            if (asset->at >= asset->package->failAt) return -1;
            // At the end of the file the last term is 0, so the read returns 0.
            const size_t n = std::min({count, asset->package->piece, asset->bytes->size() - asset->at});
            asset->bytes->copy(static_cast<char*>(buffer), n, asset->at);
            asset->at += n;
            return int(n);
        },
    .close =
        [](AAsset* asset) {
            --asset->package->open;
            delete asset;
        },
};

struct PackageFiles : ::testing::Test {
    AAssetManager package;
    engine::FileUtils files;
    void SetUp() override {
        package.files = {{"res/w640/img/sea.png", "waves of the sea"},
                         {"res/conf/gate.txt", "{\"gate\": 101}"}};
        files.setSource(std::make_unique<engine::AssetFileSource>(&package, kPackageCalls));
        files.setResourceRoot("res");
        files.setSearchPaths({"w640"});
    }
    void TearDown() override { EXPECT_EQ(package.open, 0) << "an opened package file was not closed"; }
};

TEST_F(PackageFiles, ResourcesAreFoundThroughTheSearchPathsInThePackage) {
    EXPECT_EQ(files.getStringFromFile("img/sea.png").value_or(""), "waves of the sea");
    EXPECT_EQ(files.getStringFromFile("conf/gate.txt").value_or(""), "{\"gate\": 101}");
    EXPECT_TRUE(files.isFileExist("img/sea.png"));
    EXPECT_FALSE(files.isFileExist("img/land.png"));
    EXPECT_FALSE(files.getStringFromFile("img/land.png").has_value());
    // The manager is asked by the package's own names: no "./", no doubled slashes.
    for (const auto& name : package.opened) {
        EXPECT_FALSE(name.starts_with("./")) << name;
        EXPECT_EQ(name.find("//"), std::string::npos) << name;
    }
}

TEST_F(PackageFiles, DottedRootsAndNamesReachThePackagesNames) {
    // The map matches names exactly, so both the leading "./" and the trailing slash must be gone
    // before the package is asked.
    files.setResourceRoot("./res/");
    EXPECT_EQ(files.getStringFromFile("./img/sea.png").value_or(""), "waves of the sea");
    engine::AssetFileSource source(&package, kPackageCalls);
    EXPECT_EQ(source.read("./res/conf/gate.txt").value_or(""), "{\"gate\": 101}");
}

TEST_F(PackageFiles, FilesReadInPiecesComeOutWhole) {
    // The file has 16 bytes, so pieces of 7 arrive as 7, 7 and 2, which covers a short last read.
    for (size_t piece : {1, 3, 7}) {
        package.piece = piece;
        EXPECT_EQ(files.getStringFromFile("img/sea.png").value_or(""), "waves of the sea") << piece;
    }
}

TEST_F(PackageFiles, AReadErrorGivesNothingAndNamesTheFile) {
    LogCapture log;
    package.piece = 4;
    package.failAt = 8;
    // Eight bytes have already arrived when the error comes; they must be dropped, not returned as
    // a shorter file.
    EXPECT_FALSE(files.getStringFromFile("img/sea.png").has_value());
    EXPECT_TRUE(log.mentions("res/w640/img/sea.png"));
}

TEST_F(PackageFiles, EmptyFilesAreFilesToo) {
    package.files["res/w640/empty.txt"] = "";
    // Compared as an optional, since value_or("") could not tell an empty file from a missing one.
    EXPECT_EQ(files.getStringFromFile("empty.txt"), std::optional<std::string>(""));
}

TEST_F(PackageFiles, AbsolutePathsAreTheAppsOwnFilesOnDisk) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string saved = (dir / "board.txt").string();
    std::ofstream(saved) << "on disk";
    EXPECT_EQ(files.getStringFromFile(saved).value_or(""), "on disk");
    EXPECT_TRUE(std::find(package.opened.begin(), package.opened.end(), saved) == package.opened.end());
    std::filesystem::remove_all(dir);
}

} // namespace
