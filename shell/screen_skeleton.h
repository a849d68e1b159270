// The base of the screens reached from home that load in one order: the training room, the
// shipyard, the gacha and the shop, the formation, the unit boxes and details, and home's sub
// screens (profile, voice gallery, friends, lounge, presents, missions). It takes their steps in
// that order (progress around the syncs, "Scene", the header, the music, the first-visit story)
// and holds their action lock, their message boxes under `Dialogs` and their own animator.
// A screen passes its own values once and writes its view in LoadView.
//
// Four screens load in another order and keep SceneBehaviour, sharing SyncWithProgress and
// SetHeader: the admiral room (no "Scene"; it keeps its music's counted reference until torn down
// and starts it again after the opening video), the support unit (its header names whose unit it
// shows, known only once the load reads its data), and the lounge's tarot room and card effect
// (effect rooms that hide the header as they initialise; the room syncs nothing and plays a
// timeline).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "framework/action_gate.h"
#include "framework/game_shell.h"
#include "framework/scene_behaviour.h"
#include "framework/scene_state.h"

namespace kavro::scenes {

// A record or layout node a step needs is missing. The step that meets it logs it and ends
// normally; anything else a step raises fails it.
class NullReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `p`, or a NullReference naming `what`.
template <class P>
P& Require(P* p, const char* what) {
  if (!p) throw NullReference(std::string(what) + " is null");
  return *p;
}

// The syncs of a screen's initialisation: progress `before`, the master sync, progress
// `afterMaster`, the user sync, then progress `afterUser`.
engine::Task<void> SyncWithProgress(core::SceneBehaviour& screen, float before, float afterMaster, float afterUser);

struct ScreenValues {
  // Progress of initialisation: after the base step, after the master sync, after the user
  // sync and after "Scene" is published.
  std::array<float, 4> progress{20, 50, 80, 100};
  // Whether initialisation publishes the screen under "Scene".
  bool publishScene = true;
  // The header shown at the end of initialisation.
  std::string title;
  std::string subTitle;
  int menu = 15;
  // The header is set before the last progress step instead of after it.
  bool headerBeforeLastProgress = false;
  // Effect screens leave the header alone in initialisation and hide it, without animation,
  // as their load starts.
  bool effectScreen = false;
  // Empty: the screen starts its own music, if any.
  std::string music = "M03";
  // The music starts only once the main tutorial's step ("System_Tutorial_Main") reads at least
  // this; 0 starts it always.
  int32_t musicFromMainStep = 0;
  // The first-visit story: the user config key, the story and the analytics name; an empty
  // key means the screen has none.
  std::string tutorialKey;
  std::string tutorialStory;
  std::string tutorialName;
};

class ScreenSkeleton : public core::SceneBehaviour {
 public:
  ~ScreenSkeleton() override;
  // Where the screen's message boxes go.
  engine::Ref<engine::Node> Dialogs;

  engine::Task<void> InitializeAsync() override;
  // The music, LoadView and, unless LoadView ended the load, the first-visit story.
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  // Drops the cached animator.
  engine::Task<void> ReleaseAsync() override;

  // The animator on the screen's own node, found on first use and kept.
  engine::media::Animator* Animator();
  const ScreenValues& Values() const { return _values; }
  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  // Neither the game nor this screen is busy: a handler would get its pass.
  bool IsActionFree() const { return _gate.IsFree(); }

  // The header calls of initialisation, on the shell's menu when there is one.
  static void SetHeader(const std::string& title, const std::string& subTitle, int menu);

  // Starts the first-visit story when its config key reads 0; its end writes 1 to the key and
  // then logs the tutorial event, whatever the write gave.
  static engine::Task<void> FirstVisitStory(std::string key, std::string story, std::string name);

 protected:
  explicit ScreenSkeleton(ScreenValues values) : _values(std::move(values)) {}
  ScreenSkeleton(const ScreenSkeleton&) = default;

  // The screen's own part of the load, after the music; false ends the load at once.
  virtual engine::Task<bool> LoadView(core::SceneState& state) {
    (void)state;
    co_return true;
  }

  // The screen's action gate (core::ActionGate): a pass for an awaiting handler, empty while
  // the game or this screen is busy; TakeRequest's pass also holds the game's input lock, for a
  // handler that sends a batch.
  std::optional<core::ActionGate::Pass> TakeAction() { return _gate.Take(); }
  std::optional<core::ActionGate::Pass> TakeRequest() { return _gate.TakeForRequest(); }

  // A message box under `Dialogs`, destroyed on close, opened at once. Without buttons it has
  // one "閉じる" that only closes it.
  core::ShellDialogPtr MessageBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons = {});

  // The start of a growth action: the simple loading shows, the animator's "Start" plays with
  // its sound, and the header goes.
  engine::Task<void> PlayStartAnimation();
  // After an action whose server call failed while the header was hidden for it: the header
  // comes back and the animator returns to its "Idle" state, so the back button is there again.
  void RecoverAfterFailedAction();

  // The screen's own parameters (the navigator's current state), or null.
  static std::shared_ptr<core::SceneData> OwnData();

 private:
  ScreenValues _values;
  core::ActionGate _gate;
  engine::Ref<engine::media::Animator> _animator;

 public:
  using RefFields = engine::RefFields<&ScreenSkeleton::Dialogs, &ScreenSkeleton::_animator>;
};

}  // namespace kavro::scenes
