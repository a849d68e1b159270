#pragma once

// One registry of the resets of the program's static state. Each static facade registers its
// reset here, tagged with its layer; ResetAll runs them from the highest layer down, so that
// what uses a service is reset before the service. Tests reset everything after each test
// (testing/test_main.cpp) and ask the registered checks what a reset could not free.

#include <string>
#include <string_view>
#include <vector>

namespace base {

// Layers, lowest first. The scene graph sits above the engine services its objects use.
enum class Layer : int {
  Base,
  EngineLoop,      // the frame loop and the task runtime
  EnginePlatform,  // preference store, folders, device, notifications, HTTP
  EngineContent,   // addressable content
  EngineMedia,     // graphics, media, UI toolkit
  EngineCore,      // the scene graph
  Messages,
  Data,
  Api,
  Framework,
  Binding,
  Game,
};

using ResetFunction = void (*)();
// Describes what the reset left behind, or returns empty when nothing.
using LeakCheck = std::string (*)();

// Registers a reset (and optionally a check run after all resets). Safe during static
// initialisation; returns true, for a namespace-scope constant.
bool RegisterReset(Layer layer, std::string_view name, ResetFunction reset, LeakCheck check = nullptr);

// Runs every registered reset, highest layer first; within a layer, the last registered first.
void ResetAll();

// After ResetAll: one line "name: what is left" per check that found something.
std::vector<std::string> LeftBehind();

}  // namespace base
