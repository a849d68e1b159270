// Start-up of the client: the shell scene "Game" and the first screen "Title".
#pragma once

#include <string>

#include "framework/game_behaviour.h"
#include "framework/game_shell.h"
#include "framework/scene_behaviour.h"

namespace kavro::app {

// The least shell the navigator and the server layer need: it keeps the loading progress,
// the busy overlay flag, and makes dialogs: dialog boxes under its node (shell_dialogs.h). An
// opened dialog is also written to the log and ends the road as failed unless the road expects
// it. The client's services give it to the framework while it exists.
class GameScene : public core::GameBehaviour, public core::GameShell {
 public:
  static constexpr int kExecutionOrder = -9999;

  // The shell that exists now, or null.
  static GameScene* Current() { return _current; }

  void Awake() override { _current = this; }
  void OnDestroy() override {
    if (_current == this) _current = nullptr;
  }

  void StartSimpleLoading() override { _simpleLoading = true; }
  void EndSimpleLoading() override { _simpleLoading = false; }
  bool IsSimpleLoading() const { return _simpleLoading; }
  core::ShellDialogPtr CreateMessageBox(const core::MessageBoxSpec& spec) override;
  core::ShellDialogPtr CreateDialogBox(const core::MessageBoxSpec& spec) override;

  engine::Task<void> OnLoadStart() override;
  engine::Task<void> OnFastLoadStart() override;
  void Process(float current, float whole) override;
  float GetProcess() override { return _process; }

 private:
  static inline GameScene* _current = nullptr;
  float _process = 0;
  bool _simpleLoading = false;
};

// The home screen until its own behaviour is registered: an empty screen.
class HomeStandIn : public core::SceneBehaviour {};

struct BootOptions {
  bool road = false;  // play the main road (road.h)
};

// Installs the client's services (client_services.h), registers the shell, the title, the
// story scene and the home stand-in (unless already registered), loads "Game" as the engine's
// first scene and starts the navigator's boot. Each time the shown screen changes, logs
// "kavro-client: screen <name>".
void Boot(BootOptions options = {});
// Stops the screen reports; for tests.
void Shutdown();

}  // namespace kavro::app
