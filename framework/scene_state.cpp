/*
 * Turns an address into name segments and a parameter bag, and runs the lifecycle stages of the
 * loaded scene it names. Each stage starts the steps of the screen behaviours together, awaits
 * them, and only then does the same for the UI behaviours. While initializing and loading, reports
 * from the screen behaviours are averaged and handed to the shell behaviour from GameManager;
 * unloading and releasing report nothing.
 */
#include "framework/scene_state.h"

#include <functional>

#include "base/text.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/loop/main_loop.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/game_behaviour.h"
#include "framework/game_manager.h"

namespace core {
namespace {

// Hands each report to its handler at once on the main thread, so reports keep their order.
class StageReporter : public ProgressReporter {
 public:
  explicit StageReporter(std::function<void(float)> handler) : _handler(std::move(handler)) {}
  void Report(float value) override {
    if (engine::MainLoop::IsMainThread()) {
      _handler(value);
    } else {
      // The posted callback owns copies of the handler and the value, so it still works when this
      // reporter is destroyed before the main loop runs it.
      engine::MainLoop::Post([h = _handler, value] { h(value); });
    }
  }

 private:
  std::function<void(float)> _handler;
};

// Latest report per behaviour of one stage, mapped above the bar's value at the stage start.
struct StageProgress {
  // One slot per behaviour, zero until its first report. It must be sized before any step starts,
  // because OnReport indexes it unchecked.
  std::vector<float> latest;
  float base = 0;

  void OnReport(size_t index, float value) {
    latest[index] = value;
    float sum = 0;
    for (float v : latest) sum += v;
    // RunWithProgress returns early for an empty list, so the divisor is never zero.
    float p = sum / static_cast<float>(latest.size());
    // The stage fills what is left between base and 100. With base 40 and two behaviours at 100
    // and 0, p is 50 and whole is 40 + 50 * 0.6 = 70.
    float whole = base + p * (1 - base / 100);
    if (whole > 100) whole = 100;
    if (GameBehaviour* shell = GameManager::GameScene()) shell->Process(p, whole);
  }
};

// A step that throws before its first wait fails its own task, so the family still ends as one.
template <class F>
engine::Task<void> StartStep(F&& f) {
  // Without the catch, such a throw would leave the caller's loop, abandon the tasks already
  // started and never start the remaining ones.
  try {
    return f();
  } catch (...) {
    return engine::TaskFromException(std::current_exception());
  }
}

template <class F>
engine::Task<void> RunWithProgress(const std::vector<SceneBehaviour*>& behaviours, F start) {
  if (behaviours.empty()) co_return;
  // Shared with the reporters, since a behaviour or a posted report may still hold one after this
  // coroutine has ended.
  auto progress = std::make_shared<StageProgress>();
  progress->latest.assign(behaviours.size(), 0.0f);
  // Read once before any step starts; the stage's own reports move the bar and would otherwise
  // shift the base.
  if (GameBehaviour* shell = GameManager::GameScene()) progress->base = shell->GetProcess();
  std::vector<engine::Task<void>> tasks;
  tasks.reserve(behaviours.size());
  for (size_t i = 0; i < behaviours.size(); ++i) {
    auto reporter = std::make_shared<StageReporter>([progress, i](float v) { progress->OnReport(i, v); });
    // Capturing by reference is fine here because StartStep calls the lambda before it returns.
    tasks.push_back(StartStep([&] { return start(*behaviours[i], std::move(reporter)); }));
  }
  co_await engine::WhenAll(std::move(tasks));
}

// Takes the list by reference: callers pass a temporary and await in the same expression, which
// keeps the list alive until the stage ends.
template <class T, class F>
engine::Task<void> RunAll(const std::vector<T*>& behaviours, F step) {
  std::vector<engine::Task<void>> tasks;
  tasks.reserve(behaviours.size());
  for (T* b : behaviours) tasks.push_back(StartStep([&] { return step(*b); }));
  co_await engine::WhenAll(std::move(tasks));
}

}  // namespace

SceneState::SceneState(std::string_view address, std::shared_ptr<SceneData> sceneData)
    : Data(sceneData ? std::move(sceneData) : std::make_shared<SceneData>()) {
  std::string path(address);
  // Only a prefixed address carries a query; in a bare path "?" is part of a segment.
  if (base::StartsWith(address, kScenePrefix)) {
    std::vector<std::string> pieces = base::Split(address.substr(kScenePrefix.size()), U'?');
    path = pieces.empty() ? std::string() : pieces[0];
    if (pieces.size() > 1) {
      pieces.erase(pieces.begin());
      Data->SetData(base::Join("?", pieces));
    }
  }
  Names = base::Split(path, U'/');
}

bool SceneState::Equals(const SceneState* other) const {
  if (!other || Names != other->Names) return false;
  return Data->Equals(other->Data.get());
}

engine::Scene* SceneState::Scene() const {
  engine::Scene* scene = engine::SceneManager::GetSceneByName(Name());
  // A scene that is known but not yet loaded counts as absent, which leaves both behaviour lists
  // empty and the stages with nothing to run.
  return scene && scene->IsLoaded() ? scene : nullptr;
}

std::vector<SceneBehaviour*> SceneState::SceneBehaviours() const {
  engine::Scene* scene = Scene();
  return scene ? scene->GetComponentsInChildren<SceneBehaviour>(true) : std::vector<SceneBehaviour*>{};
}

std::vector<UIBehaviour*> SceneState::UIBehaviours() const {
  engine::Scene* scene = Scene();
  return scene ? scene->GetComponentsInChildren<UIBehaviour>(true) : std::vector<UIBehaviour*>{};
}

void SceneState::SetActive(bool value) const {
  for (SceneBehaviour* b : SceneBehaviours()) {
    if (b->GetNode()) b->GetNode()->SetActive(value);
  }
}

engine::Task<void> SceneState::InitializeAsync() {
  Analytics::SetCurrentScreen(Name());
  co_await RunWithProgress(SceneBehaviours(), [](SceneBehaviour& b, std::shared_ptr<ProgressReporter> r) {
    return b._InitializeAsync(std::move(r));
  });
  // This lookup happens after the first group has finished, so UI behaviours that group added to
  // the scene are included.
  co_await RunAll(UIBehaviours(), [](UIBehaviour& b) { return b.InitializeAsync(); });
}

engine::Task<void> SceneState::LoadAsync() {
  // The steps receive this very object, and it is read again after the first wait, so it has to
  // outlive the returned task.
  co_await RunWithProgress(SceneBehaviours(), [this](SceneBehaviour& b, std::shared_ptr<ProgressReporter> r) {
    return b._LoadAsync(*this, std::move(r));
  });
  co_await RunAll(UIBehaviours(), [](UIBehaviour& b) { return b.LoadAsync(); });
}

engine::Task<void> SceneState::UnloadAsync() {
  co_await RunAll(SceneBehaviours(), [](SceneBehaviour& b) { return b.UnloadAsync(); });
  co_await RunAll(UIBehaviours(), [](UIBehaviour& b) { return b.UnloadAsync(); });
}

engine::Task<void> SceneState::ReleaseAsync() {
  co_await RunAll(SceneBehaviours(), [](SceneBehaviour& b) { return b.ReleaseAsync(); });
  co_await RunAll(UIBehaviours(), [](UIBehaviour& b) { return b.ReleaseAsync(); });
  Services().ClearLateRebuild();
}

engine::Task<bool> SceneState::PrepareChangeScene(ChangeSceneType type, std::string address) {
  for (SceneBehaviour* b : SceneBehaviours()) {
    engine::Ref<SceneBehaviour> alive(b);
    if (!alive) continue;
    bool consent = co_await b->PrepareChangeScene(type, address);
    if (!consent) co_return false;
  }
  // With no loaded scene, or no screen behaviour in it, nobody is asked and the change is allowed.
  co_return true;
}

}  // namespace core
