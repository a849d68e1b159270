// A screen for trying binders against the server's stores: it syncs the master and user data
// and publishes them under "Master" and "User" (preserved) and the user's decks under "Decks".
#pragma once

#include "engine/task/task.h"
#include "framework/scene_behaviour.h"

namespace core::test {

class UIEngineTest : public engine::CloneableComponent<UIEngineTest, core::SceneBehaviour> {
 public:
  // Without user data the roots after "User" stay unpublished.
  engine::Task<void> InitializeAsync() override;
};

}  // namespace core::test
