#pragma once
// A running scene on the null renderer with a 640 x 960 design space, content scale 1, a
// virtual clock, a recording audio engine, a fresh store and pictures written for the test.
#include "game/FreshStore.h"

#include "engine/backend/ImageLoader.h"
#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::instance().configure({.frameWidth = 640, .frameHeight = 960});
        engine::FileUtils::instance().setResourceRoot(store.directory() + "/res");
        engine::FileUtils::instance().setSearchPaths({});
        engine::Clock::instance().useVirtual(1'700'000'000);
        auto recorder = std::make_unique<engine::RecordingAudioEngine>();
        audio = recorder.get();
        engine::AudioEngine::setInstance(std::move(recorder));
        scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        step();
    }
    void TearDown() override {
        engine::Director::instance().purge();
        engine::AudioEngine::setInstance(nullptr);
        engine::Clock::instance().useReal();
    }

    // A plain opaque picture of w x h pixels under the resource root.
    void writePicture(const std::string& name, int w, int h) const {
        const auto path = std::filesystem::path(store.directory()) / "res" / name;
        std::filesystem::create_directories(path.parent_path());
        engine::Image image{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)};
        ASSERT_TRUE(engine::writePng(path.string(), image));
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
