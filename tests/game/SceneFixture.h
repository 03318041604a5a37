#pragma once
// What the scene fixtures share: a 640 x 960 director on the null renderer, a virtual clock,
// a recording audio engine, a fresh store, and frames and touches made through the director.
#include "FreshStore.h"

#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SceneFixture : public ::testing::Test {
  protected:
    // The resource pack the build made (TARROWIND_RES with its w640 pictures), or empty.
    static std::string builtPack() {
        const char* res = std::getenv("TARROWIND_RES");
        if (!res || !std::filesystem::is_directory(std::string(res) + "/w640")) return {};
        return res;
    }
    // The director, the virtual clock and the recording audio engine; call first in SetUp.
    void startDirector() {
        engine::Director::instance().configure({.frameWidth = 640, .frameHeight = 960});
        engine::Clock::instance().useVirtual(1'700'000'000);
        auto recorder = std::make_unique<engine::RecordingAudioEngine>();
        audio = recorder.get();
        engine::AudioEngine::setInstance(std::move(recorder));
    }
    // Runs `scene` and lets one frame pass.
    void runScene() {
        engine::Director::instance().runWithScene(scene);
        step();
    }
    void TearDown() override {
        engine::Director::instance().purge();
        engine::AudioEngine::setInstance(nullptr);
        engine::Clock::instance().useReal();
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
    // A swallowing handler at `priority` that claims every touch and counts it.
    void listen(int priority, int& hits) {
        engine::TouchCallbacks callbacks;
        callbacks.began = [&hits](const engine::Touch&) { return ++hits, true; };
        engine::Director::instance().touchDispatcher().addTargetedHandler(scene, priority, true,
                                                                          std::move(callbacks));
    }

    FreshStore store;
    engine::RecordingAudioEngine* audio = nullptr;
    engine::Scene* scene = nullptr;
};
