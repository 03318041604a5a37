#pragma once
// The main scene's layer stack on the null renderer: a 640 x 960 design space, a virtual
// clock, a recording audio engine and host, a fresh store, toasts in the toast layer, and
// the resource pack (pictures and conf tables) when the build made one.
#include "FreshStore.h"

#include "overlays/MFToastBox.h"
#include "platform/HostBridge.h"
#include "platform/RecordingHostBridge.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class StackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::instance().configure({.frameWidth = 640, .frameHeight = 960});
        engine::Clock::instance().useVirtual(1'700'000'000);
        auto recorder = std::make_unique<engine::RecordingAudioEngine>();
        audio = recorder.get();
        engine::AudioEngine::setInstance(std::move(recorder));
        auto bridge = std::make_unique<RecordingHostBridge>();
        host = bridge.get();
        HostBridge::setInstance(std::move(bridge));
        if (const char* res = std::getenv("TARROWIND_RES")) {
            engine::FileUtils::instance().setResourceRoot(res);
            engine::FileUtils::instance().setSearchPaths({"w640"});
        }
        MFUtils::setToastHandler(&MFToastBox::show);
        scene = engine::Scene::create();
        NBLayerStack::attachTo(scene);
        engine::Director::instance().runWithScene(scene);
        step();
    }
    void TearDown() override {
        MFUtils::setToastHandler({});
        engine::Director::instance().purge();
        engine::AudioEngine::setInstance(nullptr);
        HostBridge::setInstance(nullptr);
        engine::Clock::instance().useReal();
    }

    // One frame of 1/60 s; the virtual clock moves with it.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Clock::instance().advance(1.0 / 60);
            engine::Director::instance().step(1.f / 60);
        }
    }
    void touch(engine::TouchPhase phase, engine::Vec2 at, int finger = 0) {
        engine::Director::instance().touchDispatcher().dispatch(finger, phase, at);
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
        step();
    }
    // A swallowing handler at `priority` that claims every touch and counts it.
    void listen(int priority, int& hits) {
        engine::TouchCallbacks callbacks;
        callbacks.began = [&hits](const engine::Touch&) { return ++hits, true; };
        engine::Director::instance().touchDispatcher().addTargetedHandler(scene, priority, true,
                                                                          std::move(callbacks));
    }

    // Every node of type T under `root`, depth first.
    template <class T> static void collect(const engine::Node* root, std::vector<T*>& out) {
        for (engine::Node* child : root->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child)) out.push_back(hit);
            collect(child, out);
        }
    }
    template <class T> static std::vector<T*> all(const engine::Node* root) {
        std::vector<T*> out;
        collect(root, out);
        return out;
    }
    // The texts of every outlined label under `root`.
    static std::vector<std::string> texts(const engine::Node* root) {
        std::vector<std::string> out;
        for (const MFLabelTTF* label : all<MFLabelTTF>(root))
            out.push_back(label->getString());
        return out;
    }
    static std::vector<MFToastBox*> toasts() { return all<MFToastBox>(NBSeventhLayer::getInstance()); }

    FreshStore store;
    engine::RecordingAudioEngine* audio = nullptr;
    RecordingHostBridge* host = nullptr;
    engine::Scene* scene = nullptr;
};
