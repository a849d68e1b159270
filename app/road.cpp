/*
 * Keeps a queue of steps in one static state and plays it from an end-of-frame callback. The Leg
 * methods only push steps, each with a readiness check, an action and a frame bound; none acts
 * until Start has reset the state, let the builder fill the queue and subscribed Play. Play then
 * looks at the front step once a frame. Dialogs reach the road through Expects, which matches them
 * to queued answers and leaves a press function for Play to call. Outside the Running status Play
 * does nothing.
 */
#include "app/road.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "app/road_services.h"
#include "base/log.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_audit.h"
#include "framework/game_manager.h"

namespace kavro::app {
namespace {

struct Step {
  std::string leg;
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
  int64_t bound = 0;
};

struct State {
  std::deque<Step> steps;
  RoadStatus status = RoadStatus::NotStarted;
  std::string failure;
  // Frames the front step has been found not ready; back to 0 when a step runs, so each step gets
  // its whole bound.
  int64_t waited = 0;
  engine::SubscriptionHandle tick;
  std::deque<std::string> answers;  // expected questions' answers, in order
  std::string pressing;             // the answer of the question open now
  std::function<bool(const std::string&)> press;
};

State& S() {
  static State state;
  return state;
}

// Kept outside State so that the Reset inside Start doesn't clear it. SendNode reads it while a
// leg is built, so a later change leaves queued steps as they are.
bool& Impatient() {
  static bool impatient = false;
  return impatient;
}

// Corners 0 and 2 are diagonal opposites, so their mean is the centre. `node` must not be null.
engine::Vector2 Centre(engine::Node* node) {
  auto corners = node->GetRectTransform()->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void TapAt(engine::Vector2 at) {
  engine::ui::EventSystem::Press(at);
  engine::ui::EventSystem::Release(at);
}

void Play() {
  auto& s = S();
  if (s.status != RoadStatus::Running) return;
  // A pending press is retried each frame ahead of the steps, and the front step is still checked
  // in the same frame.
  if (s.press && s.press(s.pressing)) {
    base::LogInfo("kavro-client: road: answered " + s.pressing);
    s.press = nullptr;
  }
  if (s.steps.empty()) {
    s.status = RoadStatus::Succeeded;
    base::LogInfo("kavro-client: road done");
    return;
  }
  Step& step = s.steps.front();
  if (!step.ready || step.ready()) {
    // Taken off the queue before it acts: the action may change the queue or the state, which
    // would leave `step` dangling. Returning afterwards limits the road to one action a frame.
    Step done = std::move(step);
    s.steps.pop_front();
    s.waited = 0;
    if (done.act) done.act();
    return;
  }
  // With a bound of 600, the 601st frame found not ready fails the road.
  if (++s.waited > step.bound) {
    Road::Fail(step.leg + ": " + step.what + " not reached in " + std::to_string(step.bound) + " frames");
  }
}

}  // namespace

Road::Leg Road::AddLeg(std::string name) { return Leg(std::move(name)); }

Road::Leg& Road::Leg::Add(std::string what, std::function<bool()> ready, std::function<void()> act, int64_t bound) {
  S().steps.push_back({_name, std::move(what), std::move(ready), std::move(act), bound});
  return *this;
}

Road::Leg& Road::Leg::Screen(std::string scene, int64_t bound) {
  auto ready = [scene] {
    auto current = core::GameManager::CurrentState();
    return current && current->Name() == scene && !core::GameManager::IsLoading() &&
           !core::GameManager::ActionLocked();
  };
  return Add("screen " + scene, ready, nullptr, bound);
}

Road::Leg& Road::Leg::Tap(std::string path, int64_t bound) {
  return TapNode(path, [path] { return Road::Find(path); }, bound);
}

namespace {

// A player taps a control once it is there and nothing lies over it (a closing message box, a
// fading panel).
bool Tappable(const std::function<engine::Node*()>& find) {
  engine::Node* node = find();
  return node && !core::GameManager::ActionLocked() && engine::ui::WhyUnreachable(node).empty();
}

}  // namespace

Road::Leg& Road::Leg::TapNode(std::string what, std::function<engine::Node*()> find, int64_t bound) {
  auto ready = [find] { return Tappable(find); };
  // Looks the node up again instead of keeping a pointer from the check. Play calls this right
  // after `ready` held in the same frame, which is why the result isn't tested for null.
  auto act = [find] { Road::TapCentre(find()); };
  return Add("tap " + what, ready, act, bound);
}

Road::Leg& Road::Leg::Send(std::string path, int64_t bound) {
  return SendNode(path, [path] { return Road::Find(path); }, bound);
}

Road::Leg& Road::Leg::SendNode(std::string what, std::function<engine::Node*()> find, int64_t bound) {
  if (!Impatient()) return TapNode(std::move(what), std::move(find), bound);
  // Shared by the two steps below: the first stores the point when it taps, the second reads it a
  // frame later, when the node may be gone.
  auto at = std::make_shared<engine::Vector2>();
  auto ready = [find] { return Tappable(find); };
  auto act = [find, at] {
    *at = Centre(find());
    TapAt(*at);
    TapAt(*at);
  };
  Add("tap " + what + " twice", ready, act, bound);
  // Whatever lies at that point now gets the third tap.
  auto again = [leg = _name, what, at] {
    // Without the lock no request is being waited for, and the extra tap could press something on
    // the next screen.
    if (!core::GameManager::ActionLocked()) return;
    TapAt(*at);
    base::LogInfo("kavro-client: " + leg + ": tapped again while its request waits: " + what);
  };
  return Add("tap " + what + " again", nullptr, again, 0);
}

Road::Leg& Road::Leg::Scroll(std::string path, float value, int64_t bound) {
  auto act = [path, value] {
    // A node without a scroll bar is left alone, and the step still counts as done.
    if (auto* bar = Road::Find(path)->GetComponent<engine::ui::Scrollbar>()) bar->SetValue(value);
  };
  return Add("scroll " + path, [path] { return Road::Find(path) != nullptr; }, act, bound);
}

Road::Leg& Road::Leg::Type(std::string path, std::string text, int64_t bound) {
  auto act = [path, text] {
    if (auto* field = Road::Find(path)->GetComponent<engine::ui::InputField>()) field->SetText(text);
  };
  return Add("type into " + path, [path] { return Road::Find(path) != nullptr; }, act, bound);
}

Road::Leg& Road::Leg::Until(std::string what, std::function<bool()> done, int64_t bound) {
  return Add(std::move(what), std::move(done), nullptr, bound);
}

Road::Leg& Road::Leg::Do(std::string what, std::function<void()> act) {
  return Add(std::move(what), nullptr, std::move(act), 0);
}

Road::Leg& Road::Leg::Print(std::string label, std::function<std::string()> text) {
  auto act = [leg = _name, label, text] { base::LogInfo("kavro-client: " + leg + ": " + label + " " + text()); };
  return Add("print " + label, nullptr, act, 0);
}

Road::Leg& Road::Leg::Answer(std::string button) {
  // Queued when the step is played, not when the leg is built, so this step belongs before the tap
  // that opens the question.
  return Add("answer " + button, nullptr, [button] { S().answers.push_back(button); }, 0);
}

void Road::ExpectAnswer(std::string button) { S().answers.push_back(std::move(button)); }

bool Road::Expects(const std::vector<std::string>& buttons, std::function<bool(const std::string&)> press) {
  auto& s = S();
  if (s.answers.empty() || s.press) return false;
  // Only the oldest answer is compared. A dialog without that button is refused and the answer
  // stays queued.
  if (std::find(buttons.begin(), buttons.end(), s.answers.front()) == buttons.end()) return false;
  s.pressing = s.answers.front();
  s.answers.pop_front();
  s.press = std::move(press);
  return true;
}

// For "Home/Canvas/Menu/Ok" the scene is "Home", the root "Canvas", and "Menu/Ok" is looked up
// below it. Roots sharing a name are tried in turn until one gives an active node; a path without
// a slash gives null.
engine::Node* Road::Find(const std::string& path) {
  auto slash = path.find('/');
  if (slash == std::string::npos) return nullptr;
  engine::Scene* scene = engine::SceneManager::GetSceneByName(path.substr(0, slash));
  if (!scene || !scene->IsLoaded()) return nullptr;
  std::string rest = path.substr(slash + 1);
  auto next = rest.find('/');
  const std::string root = rest.substr(0, next);
  for (engine::Node* node : scene->RootNodes()) {
    if (node->Name() != root) continue;
    engine::Node* found = next == std::string::npos ? node : node->Find(rest.substr(next + 1));
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

void Road::TapCentre(engine::Node* node) { TapAt(Centre(node)); }

void Road::SetImpatient(bool impatient) { Impatient() = impatient; }

namespace {
std::function<void()>& Builder() {
  static std::function<void()> build;
  return build;
}
}  // namespace

void Road::SetBuilder(std::function<void()> build) { Builder() = std::move(build); }

void Road::Start() {
  // Must come before the builder, since it empties the queue the builder fills.
  Reset();
  if (Builder()) {
    Builder()();
  } else {
    BuildMainRoad();
  }
  auto& s = S();
  s.status = RoadStatus::Running;
  s.tick = engine::MainLoop::Subscribe(engine::Phase::EndOfFrame, 1, Play);
  WatchServices();
}

RoadStatus Road::Status() { return S().status; }
const std::string& Road::Failure() { return S().failure; }

void Road::Fail(std::string reason) {
  auto& s = S();
  if (s.status == RoadStatus::Failed) return;
  s.status = RoadStatus::Failed;
  s.failure = std::move(reason);
  base::LogError("kavro-client: road: " + s.failure);
}

void Road::Reset() {
  auto& s = S();
  // Has to happen before the state is replaced, because the handle is lost with it and Play would
  // stay subscribed.
  if (s.tick) engine::MainLoop::Unsubscribe(s.tick);
  s = State{};
  StopWatchingServices();
}

// The order matters, as a leg starts on the screen the one before it leaves. The formation and
// result legs are queued twice, once around the won battle and once around the one with losses.
void BuildMainRoad() {
  AddTitleLeg();
  AddHomeLeg();
  AddFormationLeg();
  AddBattleLeg();
  AddResultLeg();
  AddStoryLeg();
  AddLossLeg();
  AddFormationLeg();
  AddLossBattleLeg();
  AddResultLeg();
  AddTrainingLeg();
  AddShipyardLeg();
  AddShopLeg();
  AddGachaLeg();
  AddHomeSubLeg();
  AddBoxesLeg();
  AddLoungeLeg();
  AddAdmiralRoomLeg();
}

}  // namespace kavro::app
