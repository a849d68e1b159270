// The shell's per-frame binding work for fixtures that stand a test shell in for the shell's
// own layout: the store's rebuild pass early in the late update, and the end-of-frame step
// (GameSceneEndOfFrame: among others it clears the store's set of keys notified this frame).
// Without them a binder never follows a change made after loading, and a second Notify of a
// key is dropped for the rest of the test.
#pragma once

#include "binding/data_binding.h"
#include "engine/core/scene.h"
#include "engine/task/when_all.h"
#include "shell/game_scene.h"

namespace kavro::scenes::game::testing {

// The rebuild pass the shell's own behaviour runs in its late update; left to that behaviour
// where a fixture adds one.
struct FrameRebuild : engine::CloneableComponent<FrameRebuild> {
  static constexpr int kExecutionOrder = GameScene::kExecutionOrder;
  void LateUpdate() override {
    if (!GameScene::Instance) engine::Forget(core::binding::DataBinding::RebuildAsync(false));
  }
};

// The frame steps as a node of the scene being built (a "Game" scene's builder calls it).
inline engine::Node* AddShellFrames() {
  engine::Node* node = engine::Node::Create("ShellFrames");
  node->AddComponent<FrameRebuild>();
  node->AddComponent<GameSceneEndOfFrame>();
  return node;
}

}  // namespace kavro::scenes::game::testing
