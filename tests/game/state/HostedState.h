/*
 * Gives each test an empty starting point and takes the global hooks away again afterwards, since
 * both the host bridge and the notification centre outlive the fixture.
 */
#pragma once
// Saved state for one test with a recording host installed and the "GATE_DATA_CHANGE" posts
// counted.
#include "game/FreshStore.h"
#include "platform/RecordingHostBridge.h"

#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

class HostedState : public ::testing::Test {
  protected:
    void SetUp() override {
        auto bridge = std::make_unique<RecordingHostBridge>();
        // The bridge is owned by HostBridge once moved, so this plain pointer is valid until
        // TearDown installs null.
        host = bridge.get();
        HostBridge::setInstance(std::move(bridge));
        engine::NotificationCenter::instance().addObserver(this, "GATE_DATA_CHANGE", [this] { ++changes; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        HostBridge::setInstance(nullptr);
    }

    FreshStore fresh;
    RecordingHostBridge* host = nullptr;
    int changes = 0;
};
