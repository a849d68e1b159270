// Start-up of the client: the shell scene "Game" and the first screen "Title".
#pragma once

#include <string>

#include "framework/game_behaviour.h"
#include "framework/scene_behaviour.h"

namespace kavro::app {

// The least shell the navigator needs: it keeps the loading progress and takes the hooks.
class GameScene : public core::GameBehaviour {
 public:
  static constexpr int kExecutionOrder = -9999;

  engine::Task<void> OnLoadStart() override;
  engine::Task<void> OnFastLoadStart() override;
  void Process(float current, float whole) override;
  float GetProcess() override { return _process; }

 private:
  float _process = 0;
};

// The first screen until its own behaviour is registered.
class TitleScene : public core::SceneBehaviour {};

// Registers the shell and the first screen (unless already registered), loads "Game" as the
// engine's first scene and starts the navigator's boot. Each time the shown screen changes,
// logs "kavro-client: screen <name>".
void Boot();
// Stops the screen reports; for tests.
void Shutdown();

}  // namespace kavro::app
