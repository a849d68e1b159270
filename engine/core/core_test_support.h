// Helpers shared by the scene graph tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine::testing {

// Lines "tag:Hook" in call order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Records every lifecycle hook; `action` runs after recording, to act from inside a hook.
class Probe : public CloneableComponent<Probe> {
 public:
  explicit Probe(std::string tag = "") : tag(std::move(tag)) {}

  std::string tag;
  std::function<void(Probe&, std::string_view)> action;

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  void Record(std::string_view hook) {
    Journal().push_back(tag + ":" + std::string(hook));
    if (action) action(*this, hook);
  }
};

template <int Order>
class OrderedProbe : public CloneableComponent<OrderedProbe<Order>, Probe> {
 public:
  static constexpr int kExecutionOrder = Order;
  using CloneableComponent<OrderedProbe<Order>, Probe>::CloneableComponent;
};

// Resets the world and the journal around each test.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
  }

  static void Frame() {
    World::RunUpdate();
    World::RunLateUpdate();
    World::FlushDestroys();
  }
  static std::vector<std::string> TakeJournal() {
    auto lines = std::move(Journal());
    Journal().clear();
    return lines;
  }
};

}  // namespace engine::testing
