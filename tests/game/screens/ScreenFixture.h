#pragma once
// A screen on the stage for one test: the null renderer on a 640 x 960 design space, a
// virtual clock, a recording audio engine, a fresh store and the resource pack. A test may
// swap in a mission table of its own; the pack's pictures stay. Hooks are reset afterwards.
#include "game/FreshStore.h"
#include "screens/MainMessionLayer.h"
#include "screens/ScreenHooks.h"
#include "shell/XYSceneControll.h"

#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* res = std::getenv("TARROWIND_RES");
        if (!res || !std::filesystem::is_directory(std::string(res) + "/w640"))
            GTEST_SKIP() << "the resource pack is not built";
        m_pack = res;
        director.configure({.frameWidth = 640, .frameHeight = 960});
        XYSceneControll::getInstance()->setDesignSize({640, 960});
        engine::FileUtils::instance().setResourceRoot(m_pack);
        engine::FileUtils::instance().setSearchPaths({"w640"});
        engine::Clock::instance().useVirtual(1'700'000'000);
        auto recorder = std::make_unique<engine::RecordingAudioEngine>();
        audio = recorder.get();
        engine::AudioEngine::setInstance(std::move(recorder));
        MainMessionLayer::setCurrentMissionIndex(0);
    }
    void TearDown() override {
        director.purge();
        engine::AudioEngine::setInstance(nullptr);
        engine::Clock::instance().useReal();
        ScreenHooks::settingsBox = {};
        ScreenHooks::starAwards = {};
        ScreenHooks::adventureSea = {};
    }

    // The pack's pictures with this mission table (and no other conf file) instead of the pack's.
    void useMissions(const std::string& json) const {
        const std::filesystem::path root = std::filesystem::path(store.directory()) / "res";
        std::filesystem::create_directories(root / "conf");
        std::filesystem::create_directory_symlink(std::filesystem::path(m_pack) / "w640", root / "w640");
        std::ofstream(root / "conf/mission.txt") << json;
        engine::FileUtils::instance().setResourceRoot(root.string());
    }
    // Missions 1 to n with one gate each (100 + ID).
    static std::string missions(int n) {
        std::string json = R"({"missions": [)";
        for (int id = 1; id <= n; ++id)
            json += (id > 1 ? "," : "") + std::string(R"({"ID": )") + std::to_string(id) +
                    R"(, "NAME": "m", "ENNAME": "m", "COPIES": [)" + std::to_string(100 + id) + "]}";
        return json + "]}";
    }

    // Puts `node` on the stage in a new running scene.
    engine::Scene* show(engine::Node* node) {
        engine::Scene* scene = engine::Scene::create();
        if (node) scene->addChild(node);
        director.runWithScene(scene);
        step();
        return scene;
    }
    // Frames of 1/60 s; the virtual clock moves with them.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Clock::instance().advance(1.0 / 60);
            director.step(1.f / 60);
        }
    }
    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        director.touchDispatcher().dispatch(0, phase, at);
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }

    FreshStore store;
    engine::Director& director = engine::Director::instance();
    engine::RecordingAudioEngine* audio = nullptr;

  private:
    std::string m_pack;
};
