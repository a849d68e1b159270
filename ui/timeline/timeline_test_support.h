// Directors of programmable timelines played frame by frame, with a journal of what the
// operators did.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/analytics_sink.h"
#include "engine/timeline/director.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace programmable_timeline::testing {

using core::clip::BlockClip;
using core::clip::LabelClip;
using core::clip::OperatorClip;
using core::program::ProgramContext;
using core::program::ProgrammableTrack;
using core::program::VariableDeclaration;
using core::program::VariableType;
using engine::timeline::Director;
using engine::timeline::TimelineAsset;

// One list for the whole test program, so entries outlive a test until SetUp clears them or Take
// removes them.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// The time comes from the director of the clip's context, so the clip must have been compiled into
// a live context before it records.
inline void Record(const OperatorClip& clip, const std::string& what) {
  Journal().push_back(what + "@" + base::ToString(clip.Context()->PlayableDirector()->time()));
}

// An operator that records "name@time" when it starts and answers `result`.
template <class Base>
class Recording : public Base {
 public:
  explicit Recording(std::string name, bool result = true) : name(std::move(name)), result(result) {}
  std::string name;
  bool result;
  // Runs after the journal entry is written but before result is read, so a callback can still
  // change what Start answers.
  std::function<void()> onStart;
  bool Start() override {
    Record(*this, name);
    if (onStart) onStart();
    return result;
  }
};

using MarkClip = Recording<OperatorClip>;

// A block that also records "name/end@time" at its end.
class ProbeClip : public Recording<BlockClip> {
 public:
  using Recording::Recording;
  // Always answers true; the result given to the constructor affects only Start.
  bool End() override {
    Record(*this, name + "/end");
    return true;
  }
};

class ProgramTest : public ::testing::Test {
 protected:
  // Each test gets a new asset, node and director, but nothing plays until Play is called, which
  // leaves room to add tracks and declarations first.
  void SetUp() override {
    engine::World::AttachToMainLoop();
    Journal().clear();
    asset = std::make_shared<TimelineAsset>("program");
    node = engine::Node::Create("stage");
    director = node->AddComponent<Director>();
  }
  // After this the node and director pointers must not be used, as the world that held them has
  // been reset.
  void TearDown() override {
    engine::World::Reset();
    engine::MainLoop::Reset();
  }

  ProgrammableTrack& Track(const std::string& name = "program") { return asset->AddTrack<ProgrammableTrack>(name); }
  // The track and the test share the returned clip, so its fields can still be filled in after it
  // has been added.
  template <class T, class... Args>
  std::shared_ptr<T> Add(ProgrammableTrack& track, double start, double end, Args&&... args) {
    auto clip = std::make_shared<T>(std::forward<Args>(args)...);
    track.AddClip(start, end, clip);
    return clip;
  }
  // A label marks only its start; the length of 0.1 just gives the clip some extent on the track.
  static void Label(ProgrammableTrack& track, double at, std::string label) {
    auto clip = std::make_shared<LabelClip>();
    clip->Label = std::move(label);
    track.AddClip(at, at + 0.1, clip);
  }
  // The list is created at the first declaration. Declare on the first track to be built, and
  // before Play: later tracks of the same director have their lists replaced by the context's.
  static void Declare(ProgrammableTrack& track, VariableType type, std::string name, std::string value,
                      bool constant = false) {
    auto& list = constant ? track.ConstVariables : track.LocalVariables;
    if (!list) list = std::make_shared<std::vector<VariableDeclaration>>();
    list->push_back({type, std::move(name), std::move(value), {}});
  }
  void Play() {
    director->SetAsset(asset);
    director->Play();
  }
  // With the default step, Frames(5) advances the main loop by about 0.5 s.
  static void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(static_cast<float>(dt));
  }
  // Null until the director's graph has been built with a programmable track.
  std::shared_ptr<ProgramContext> Context() const { return ProgrammableTrack::GetContext(director); }
  // Returns the journal and leaves it empty, so the next call shows only what happened in between.
  static std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
  // Warnings and errors that reached the crash log, in order.
  static std::vector<std::string> Logged() {
    std::vector<std::string> out;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog ||
          r.kind == engine::platform::AnalyticsRecord::Kind::CrashException) {
        out.push_back(r.name);
      }
    }
    return out;
  }
  // Matches any part of a logged line, with case and spacing exact.
  static bool LoggedHas(const std::string& text) {
    for (const auto& line : Logged()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::shared_ptr<TimelineAsset> asset;
  engine::Node* node = nullptr;
  Director* director = nullptr;
};

}  // namespace programmable_timeline::testing
