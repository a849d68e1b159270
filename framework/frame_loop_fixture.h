// A fresh scene graph driven by the frame loop, for tests that step frames.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"

namespace kavro::testing {

class FrameLoopTest : public ::testing::Test {
 protected:
  struct Host : engine::Component {};

  void SetUp() override {
    engine::World::AttachToMainLoop();
    host = engine::Node::Create("host")->AddComponent<Host>();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::MainLoop::Reset();
  }
  static void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(dt);
  }

  Host* host = nullptr;
};

}  // namespace kavro::testing
