#pragma once
// A screen on the stage for one test: the null renderer on a 640 x 960 design space, a
// virtual clock, a recording audio engine, a fresh store and the resource pack. A test may
// swap in a mission table of its own; the pack's pictures stay. The boxes the screens open
// come from recording doubles.
#include "game/PortsDouble.h"
#include "game/SceneFixture.h"
#include "screens/MainMessionLayer.h"
#include "screens/ScreenHooks.h"
#include "shell/XYSceneControll.h"

#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <string>

class ScreenFixture : public SceneFixture {
  protected:
    void SetUp() override {
        m_pack = builtPack();
        if (m_pack.empty()) GTEST_SKIP() << "the resource pack is not built";
        GameSession::current().wire({boxes, screens});
        startDirector();
        XYSceneControll::getInstance()->setDesignSize({640, 960});
        engine::FileUtils::instance().setResourceRoot(m_pack);
        engine::FileUtils::instance().setSearchPaths({"w640"});
        MainMessionLayer::setCurrentMissionIndex(0);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameSession::current().unwire();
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
        scene = engine::Scene::create();
        if (node) scene->addChild(node);
        runScene();
        return scene;
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }

    engine::Director& director = engine::Director::instance();
    BattlePortsDouble boxes;
    ScreenPortsDouble screens;

  private:
    std::string m_pack;
};
