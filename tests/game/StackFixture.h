#pragma once
// The main scene's layer stack on the null renderer: a 640 x 960 design space, a virtual
// clock, a recording audio engine and host, a fresh store, the game's own wiring (so toasts
// stand in the toast layer and every box opens as in the game), and the resource pack
// (pictures and conf tables); skipped when the build made none.
#include "SceneFixture.h"

#include "app/GamePorts.h"
#include "core/GameSession.h"
#include "overlays/MFToastBox.h"
#include "platform/HostBridge.h"
#include "platform/RecordingHostBridge.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class StackFixture : public SceneFixture {
  protected:
    void SetUp() override {
        // Boxes and screens draw the pack's pictures; without them a case is skipped before
        // it changes anything.
        const char* res = std::getenv("TARROWIND_RES");
        if (!res) GTEST_SKIP() << "the resource pack is not built";
        startDirector();
        auto bridge = std::make_unique<RecordingHostBridge>();
        host = bridge.get();
        HostBridge::setInstance(std::move(bridge));
        engine::FileUtils::instance().setResourceRoot(res);
        engine::FileUtils::instance().setSearchPaths({"w640"});
        GameSession::current().wire({ports, ports});
        scene = engine::Scene::create();
        NBLayerStack::attachTo(scene);
        runScene();
    }
    void TearDown() override {
        GameSession::current().unwire();
        SceneFixture::TearDown();
        HostBridge::setInstance(nullptr);
    }

    // A tap, then one frame.
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
        step();
    }

    // The texts of every outlined label under `root`.
    static std::vector<std::string> texts(const engine::Node* root) {
        std::vector<std::string> out;
        for (const MFLabelTTF* label : all<MFLabelTTF>(root))
            out.push_back(label->getString());
        return out;
    }
    static std::vector<MFToastBox*> toasts() { return all<MFToastBox>(NBSeventhLayer::getInstance()); }

    RecordingHostBridge* host = nullptr;
    GamePorts ports;
};
