// Widgets on an overlay canvas over a sound manager with the system sounds in its content,
// driven by queued pointer input and frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "binding/data_binding.h"
#include "engine/core/rect_transform.h"
#include "engine/media/audio_source.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "framework/sound_test_support.h"

namespace kavro::testing {

// SetUp builds the sound fixture, canvas and clips before each test. A test then places nodes with
// Box or Target, sends input with Tap or Hold, advances time with Frame, Frames or Run, and reads
// the result from Playing. The UI, game manager and binding state is global, so TearDown resets it
// for the next test.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sound = std::make_unique<SoundFixture>(4);
    engine::ui::UISystem::AttachToMainLoop();
    for (int i = 1; i <= 30; ++i) {
      char address[32];
      // Zero-padded to three digits, so i = 7 gives "SE/main_SE007.wav", which fits the buffer
      // with its terminator.
      std::snprintf(address, sizeof address, "SE/main_SE%03d.wav", i);
      sound->AddClip(address, 0.5f);
    }
    sound->AddClip("SE/BSE06_004.wav", 0.5f);
    canvasNode = engine::Node::Create("Canvas");
    auto* rect = canvasNode->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({1920, 1080});
    // Half the canvas size; Box subtracts this offset when it turns a screen point into a local
    // position.
    rect->SetAnchoredPosition({960, 540});
    canvasNode->AddComponent<engine::ui::Canvas>();
  }
  void TearDown() override {
    engine::ui::UISystem::Reset();
    core::GameManager::Reset();
    core::binding::DataBinding::Reset();
    // The sound fixture is made first and released last, after the state reset above.
    sound.reset();
  }

  // A node with a rectangle centred at screen point `center`, under the canvas or `parent`.
  engine::Node* Box(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                    engine::Node* parent = nullptr) {
    if (!parent) parent = canvasNode;
    engine::Node* node = engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    engine::Vector2 origin;
    // Sums the local offsets of the parent and its ancestors. Under the canvas, centre (1000, 600)
    // becomes (40, 60); a child of that box centred at (1010, 600) becomes (10, 0). Rotation and
    // scale are not counted, so ancestors must have neither.
    for (engine::Node* n = parent; n; n = n->Parent()) origin += n->LocalPosition().XY();
    rect->SetAnchoredPosition(center - origin);
    return node;
  }
  // A box that takes taps.
  engine::Node* Target(const std::string& name, engine::Vector2 center, engine::Vector2 size = {100, 100},
                       engine::Node* parent = nullptr) {
    engine::Node* node = Box(name, center, size, parent);
    // The image is the only difference from a plain Box.
    node->AddComponent<engine::ui::Image>();
    return node;
  }

  static void Frame(double dt = 1.0 / 60) { engine::MainLoop::Tick(dt); }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under 30 still runs 30 frames. At
  // the default step, 0.005 s is 0.3 of a frame and runs none.
  static void Run(double seconds, double dt = 1.0 / 60) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }
  static void Tap(engine::Vector2 p, engine::ui::PointerKind kind = engine::ui::PointerKind::Touch) {
    engine::ui::testing::Pointer().TapAt(p, kind);
  }
  // Holds a press for `seconds`, then releases.
  static void Hold(engine::Vector2 p, double seconds, engine::ui::PointerKind kind = engine::ui::PointerKind::Touch) {
    engine::ui::testing::Pointer().HoldAt(p, seconds, kind);
  }

  // Sounds playing now, as "<group><channel>:<clip>".
  static std::vector<std::string> Playing() {
    std::vector<std::string> out;
    auto add = [&](const char* group, core::SoundController* (*get)(int)) {
      for (int i = 0; i < 4; ++i) {
        core::SoundController* c = get(i);
        if (!c) continue;
        auto* source = c->GetComponent<engine::media::AudioSource>();
        if (source && source->isPlaying() && source->clip) out.push_back(group + std::to_string(i) + ":" + source->clip->Name());
      }
    };
    add("system", &core::SoundManager::GetSystemSE);
    add("battle", &core::SoundManager::GetBattleSE);
    add("voice", &core::SoundManager::GetVoice);
    return out;
  }
  // Stops every sound, so that the next check sees only new ones.
  static void Silence() {
    core::SoundManager::StopAll();
    // This also moves everything else on the main loop forward by one default step.
    Frame();
  }

  std::unique_ptr<SoundFixture> sound;
  // Set in SetUp, and the parent Box uses when given none.
  engine::Node* canvasNode = nullptr;
};

}  // namespace kavro::testing
