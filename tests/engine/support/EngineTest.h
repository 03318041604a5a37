#pragma once
// A fresh director for each test, with everything taken down afterwards so the leak
// checker sees a clean exit.
#include "engine/base/AutoreleasePool.h"
#include "engine/runtime/Director.h"

#include <gtest/gtest.h>

namespace enginetest {

inline constexpr float kFrame = 1.f / 60;

class EngineTest : public ::testing::Test {
  protected:
    engine::Director& director = engine::Director::instance();

    void SetUp() override { director.configure({}); }
    void TearDown() override { director.purge(); }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            director.step(dt);
    }
};

} // namespace enginetest
