#pragma once
// A running scene on the null renderer with a 640 x 960 design space, content scale 1, a
// virtual clock, a recording audio engine, a fresh store and pictures written for the test.
#include "game/SceneFixture.h"

#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"

#include <filesystem>
#include <string>
#include <vector>

class ShellFixture : public SceneFixture {
  protected:
    void SetUp() override {
        startDirector();
        engine::FileUtils::instance().setResourceRoot(store.directory() + "/res");
        engine::FileUtils::instance().setSearchPaths({});
        scene = engine::Scene::create();
        runScene();
    }

    // A plain opaque picture of w x h pixels under the resource root.
    void writePicture(const std::string& name, int w, int h) const {
        const auto path = std::filesystem::path(store.directory()) / "res" / name;
        std::filesystem::create_directories(path.parent_path());
        engine::Image image{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)};
        ASSERT_TRUE(engine::writePng(path.string(), image));
    }

    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
};
