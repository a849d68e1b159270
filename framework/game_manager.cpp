/*
 * Moves the game from screen to screen, with its whole state in one NavigatorState behind static
 * functions. ChangeScene, NextScene and BackScene ask the current screen for consent and then meet
 * in _ChangeScene, which checks the guards, runs RunChange and recovers from its failure.
 * RunChange unloads the old screen, frees memory and loads the new one, after which ToNext turns
 * nextState into currentState. NextScene pushes the screen it leaves on saveStates and BackScene
 * returns to it. A request made during a change can wait in nextSceneState, which _ChangeScene
 * runs once the current change has succeeded.
 */
#include "framework/game_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/loop/time.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/preference_store.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/async_operation_extensions.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/storage_failure.h"
#include "base/reset_registry.h"

namespace core {
namespace {

using engine::SceneManager;
using engine::Task;

constexpr int kMaxQuitRequests = 30;

struct NavigatorState {
  engine::Ref<GameBehaviour> gameScene;
  // Empty until the first request for the names, then kept until Reset.
  std::optional<std::vector<std::string>> availableBuildSceneNames;
  std::shared_ptr<SceneState> currentState;
  // The target of the running change, set by _ChangeScene. While it is set, RefusalOf turns other
  // changes away.
  std::shared_ptr<SceneState> nextState;
  std::vector<std::shared_ptr<SceneState>> saveStates;
  bool isLoading = false;
  bool actionLocked = false;
  // Non-empty from the request to the end of its change. It covers the wait for consent too, when
  // isLoading is still false; BackScene stores "back" here.
  std::string loadingAddress;
  // Holds one waiting request; a later one replaces it.
  std::shared_ptr<SceneState> nextSceneState;
  bool booted = false;
};

// Reset assigns a new value to this same object, so a reference that a coroutine holds across an
// await stays valid.
NavigatorState& S() {
  static NavigatorState state;
  return state;
}

Task<void> Rebuild(bool force) { return Services().Rebuild(force); }

void BindScene(const std::shared_ptr<SceneState>& state) {
  auto behaviours = state->SceneBehaviours();
  Services().BindScene(behaviours.empty() ? nullptr : behaviours.front());
}

void MakeActive(const std::shared_ptr<SceneState>& state) {
  if (engine::Scene* scene = state->Scene()) SceneManager::SetActiveScene(scene);
}

Task<void> LoadEngineScene(std::string_view name) {
  co_await AsyncOperationExtensions::GetTask(SceneManager::LoadSceneTask(name));
}

// Unloads the engine scene; a failure is logged as `errorMessage` and the step goes on.
Task<void> UnloadEngineScene(std::string name, std::string errorMessage) {
  bool failed = false;
  try {
    co_await AsyncOperationExtensions::GetTask(SceneManager::UnloadSceneTask(name));
  } catch (...) {
    failed = true;
  }
  if (failed) Debug::LogError(errorMessage);
}

// Why a change would be refused at its guards; checked without waiting.
enum class Refusal { None, Loading, NotInBuild, Pending };

// Changes nothing, so NextScene and LoadScene can ask before they touch the stack, and
// _ChangeScene asks again before it starts. The order decides which reason is reported: during a
// load the answer is Loading even for a scene that is not in the build.
Refusal RefusalOf(const SceneState& state) {
  auto& s = S();
  if (s.isLoading) return Refusal::Loading;
  const auto& names = GameManager::AvailableBuildSceneNames();
  if (std::find(names.begin(), names.end(), state.Name()) == names.end()) return Refusal::NotInBuild;
  if (s.nextState) return Refusal::Pending;
  return Refusal::None;
}

// The current screen's consent. A failure of a behaviour counts as a refusal and is logged.
Task<bool> AskConsent(ChangeSceneType type, std::string address) {
  // With no current screen there is nobody to ask, so the change may go on. If the behaviour
  // throws, `answer` is still false and the change is refused.
  auto current = S().currentState;
  if (!current) co_return true;
  std::exception_ptr failure;
  bool answer = false;
  try {
    answer = co_await current->PrepareChangeScene(type, address);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) Debug::LogException(failure);
  co_return answer;
}

Task<void> ShellStart(GameManager::LoadingType type) {
  GameBehaviour* shell = GameManager::GameScene();
  if (!shell) co_return;
  if (type == GameManager::LoadingType::Normal) {
    co_await shell->OnLoadStart();
  } else {
    co_await shell->OnFastLoadStart();
  }
}

Task<void> ShellEnd(GameManager::LoadingType type) {
  GameBehaviour* shell = GameManager::GameScene();
  if (!shell) co_return;
  if (type == GameManager::LoadingType::Normal) {
    co_await shell->OnLoadEnd();
  } else {
    co_await shell->OnFastLoadEnd();
  }
}

// Steps from the same-scene test to the end of the presentation.
Task<void> RunChange(std::shared_ptr<SceneState> next, GameManager::LoadingType loadingType, bool force) {
  auto& s = S();
  auto current = s.currentState;
  // A change within the same engine scene, such as one that differs only in its data, keeps the
  // scene loaded and swaps only the content, without a loading screen. `force` skips this shortcut
  // and reloads the scene.
  if (current && current->Name() == next->Name() && !force) {
    co_await current->UnloadAsync();
    co_await next->LoadAsync();
    co_await GameManager::CollectGC();
    GameManager::ToNext();
    co_return;
  }
  co_await ShellStart(loadingType);
  if (current) {
    // A story scene lying over an ordinary screen goes down together with it. When the story scene
    // is itself the current screen, UnloadScene already unloads it, and calling both would unload
    // the same engine scene twice.
    if (current->Name() != GameManager::kAdvSceneName) {
      co_await engine::WhenAll(GameManager::UnloadADVScene(), GameManager::UnloadScene(current));
    } else {
      co_await GameManager::UnloadScene(current);
    }
  }
  co_await GameManager::ReleaseResources();
  co_await GameManager::CollectGC();
  co_await GameManager::LoadSceneAndInactive(next);
  co_await GameManager::CollectGC();
  // With a request waiting, the loading presentation is left up, because _ChangeScene starts that
  // request next and its own run ends the presentation.
  if (!s.nextSceneState) co_await ShellEnd(loadingType);
}

}  // namespace

// Looks the shell up again whenever the cached reference is empty. Only components on the root
// nodes of the loaded game scene are considered, and the result is null until one is found, so
// callers have to check it.
GameBehaviour* GameManager::GameScene() {
  auto& s = S();
  if (!s.gameScene) {
    engine::Scene* game = SceneManager::GetSceneByName(kGameSceneName);
    if (game && game->IsLoaded()) {
      for (engine::Node* root : game->RootNodes()) {
        if (auto* behaviour = root->GetComponent<GameBehaviour>()) {
          s.gameScene = behaviour;
          break;
        }
      }
    }
  }
  return s.gameScene.Get();
}

const std::vector<std::string>& GameManager::AvailableBuildSceneNames() {
  auto& s = S();
  if (!s.availableBuildSceneNames) {
    std::vector<std::string> names;
    for (const std::string& path : SceneManager::BuildSceneNames()) {
      // Keeps what follows the last slash: in "a/b/Home" the slash is at index 3, so the name
      // starts at 4 and is "Home". A path without a slash is kept whole, and a repeated name is
      // added once.
      std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    s.availableBuildSceneNames = std::move(names);
  }
  return *s.availableBuildSceneNames;
}

std::shared_ptr<SceneState> GameManager::CurrentState() { return S().currentState; }
void GameManager::SetCurrentState(std::shared_ptr<SceneState> state) { S().currentState = std::move(state); }

std::shared_ptr<SceneState> GameManager::PreviewState() {
  auto& stack = S().saveStates;
  return stack.empty() ? nullptr : stack.back();
}

bool GameManager::ActionLocked() { return S().actionLocked; }

ActionLock::ActionLock() : _wasLocked(S().actionLocked) { S().actionLocked = true; }

ActionLock::~ActionLock() { Restore(); }

// Puts back the value found at construction, and does so once. With two nested locks on an
// unlocked game, the inner one found true and leaves it locked, and the outer one found false and
// unlocks it. If the flag was cleared in the meantime it stays clear, so an outdated lock cannot
// lock the game again.
void ActionLock::Restore() {
  if (_ended) return;
  _ended = true;
  if (S().actionLocked) S().actionLocked = _wasLocked;
}

// Unlocks even if an outer lock was held, and marks this lock as ended so that its destructor does
// nothing more.
void ActionLock::Release() {
  _ended = true;
  S().actionLocked = false;
}

void ActionLock::ReleaseHeld() { S().actionLocked = false; }

ActionUnlock::ActionUnlock() { S().actionLocked = false; }

// Locks without regard to the state before, so an ActionUnlock belongs inside a stretch that was
// locked.
ActionUnlock::~ActionUnlock() { S().actionLocked = true; }

bool GameManager::IsLoading() { return S().isLoading; }
std::shared_ptr<SceneState> GameManager::NextState() { return S().nextState; }
const std::string& GameManager::LoadingAddress() { return S().loadingAddress; }
std::shared_ptr<SceneState> GameManager::QueuedState() { return S().nextSceneState; }
int GameManager::SavedStateCount() { return static_cast<int>(S().saveStates.size()); }

void GameManager::Reset() { S() = NavigatorState(); }

Task<void> GameManager::InitializeOnLoad() {
  auto& s = S();
  if (s.booted) co_return;
  // Set before the first await, so a second call made while the boot is still waiting returns at
  // once.
  s.booted = true;

  namespace platform = engine::platform;
  if (platform::PreferenceStore::HasKey("CacheClear")) {
    // The cache is cleared either way; a flag the disk keeps clears it again at the next start.
    StorageFailure::Write("the removal of CacheClear", [] {
      platform::PreferenceStore::DeleteKey("CacheClear");
      platform::PreferenceStore::Save();
    });
    Services().ClearDownloadCache();
    Analytics::LogInfo("CacheClear", 0);
  }
  if (s.currentState) co_return;

  engine::Time::SetTargetFrameRate(60);
  // Makes RefusalOf answer Loading, which keeps other changes out until the boot is over. It is
  // cleared at the end on success and on failure alike.
  s.isLoading = true;
  s.saveStates.clear();

  std::exception_ptr failure;
  try {
    std::string status = co_await Services().CheckAnalyticsDependencies();
    if (status != "Available") Debug::LogError("Could not resolve all analytics dependencies: " + status);

    engine::Scene* active = SceneManager::GetActiveScene();
    std::string activeName = active ? active->Name() : std::string();
    // Two ways to start: from the shell scene, where Title is loaded as the first screen, or from
    // a screen's own scene, where that scene becomes the current state and the shell is loaded
    // beside it.
    if (activeName == kGameSceneName) {
      s.currentState = std::make_shared<SceneState>(kTitleSceneName);
      co_await LoadEngineScene(kTitleSceneName);
      s.currentState->SetActive(false);
      BindScene(s.currentState);
      MakeActive(s.currentState);
    } else {
      if (!SceneManager::IsSceneLoaded(kGameSceneName)) {
        s.currentState = std::make_shared<SceneState>(activeName);
        s.currentState->SetActive(false);
        BindScene(s.currentState);
        MakeActive(s.currentState);
        co_await LoadEngineScene(kGameSceneName);
      }
      const auto& names = AvailableBuildSceneNames();
      if (std::find(names.begin(), names.end(), kDebugSceneName) != names.end() &&
          !SceneManager::IsSceneLoaded(kDebugSceneName)) {
        co_await LoadEngineScene(kDebugSceneName);
      }
    }

    Services().SetContentExceptionHandler([](const std::string& error) { Debug::LogWarning(error); });

    // Started in a screen's own scene with "Game" already loaded: no screen to bring up.
    if (auto current = s.currentState) {
      co_await current->InitializeAsync();
      co_await current->LoadAsync();
      co_await Rebuild(true);
      // Shown only after its data is loaded and the bindings are rebuilt, so the player does not
      // see a half-filled screen.
      current->SetActive(true);
      if (GameBehaviour* shell = GameScene()) co_await shell->OnLoadEnd();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // A failed boot is logged and leaves the navigator usable.
  if (failure) Debug::LogException(failure);
  s.isLoading = false;
}

Task<void> GameManager::ChangeScene(std::string address, std::shared_ptr<SceneData> sceneData,
                                    LoadingType loadingType, bool force) {
  auto& s = S();
  auto target = std::make_shared<SceneState>(address, std::move(sceneData));
  // Title is exempt from both checks, so a return to it is accepted even when Title is already
  // current. For other screens, a repeat of the address in progress is logged and dropped, and a
  // target equal to the current state does nothing.
  if (target->Name() != kTitleSceneName) {
    if (s.loadingAddress == address) {
      Debug::LogError("ChangeScene中に再度ChangeSceneが呼ばれました。 遷移先：" + address);
      co_return;
    }
    if (s.currentState && s.currentState->Equals(target.get())) co_return;
  }
  // The caller's task completes here without waiting for the queued change, which runs later
  // inside the _ChangeScene already in progress.
  if (!s.loadingAddress.empty()) {
    s.nextSceneState = target;
    co_return;
  }
  s.loadingAddress = address;
  bool consent = co_await AskConsent(ChangeSceneType::Change, address);
  if (!consent) {
    s.loadingAddress.clear();
    co_return;
  }
  co_await _ChangeScene(target, loadingType, force);
  s.loadingAddress.clear();
}

Task<void> GameManager::NextScene(std::string address, std::shared_ptr<SceneData> sceneData,
                                  LoadingType loadingType) {
  auto& s = S();
  auto target = std::make_shared<SceneState>(address, std::move(sceneData));
  if (!s.loadingAddress.empty()) {
    s.nextSceneState = target;
    co_return;
  }
  s.loadingAddress = address;
  bool consent = co_await AskConsent(ChangeSceneType::Next, address);
  if (!consent) {
    s.loadingAddress.clear();
    co_return;
  }
  // Push only a change that will start, so that a refused one leaves no stale entry.
  if (RefusalOf(*target) == Refusal::None) SaveScene();
  co_await _ChangeScene(target, loadingType, false);
  s.loadingAddress.clear();
}

Task<void> GameManager::BackScene(const std::string& parameters, LoadingType loadingType) {
  return BackScene(std::make_shared<SceneData>(parameters), loadingType);
}

Task<void> GameManager::BackScene(std::shared_ptr<SceneData> sceneData, LoadingType loadingType) {
  auto& s = S();
  s.loadingAddress = "back";
  bool consent = co_await AskConsent(ChangeSceneType::Back, "");
  if (consent) co_await LoadScene(std::move(sceneData), loadingType);
  s.loadingAddress.clear();
}

Task<void> GameManager::LoadScene(std::shared_ptr<SceneData> sceneData, LoadingType loadingType) {
  auto& s = S();
  // With nothing to go back to, the way back leads to the shell's home screen, or to "Home" while
  // there is no shell. `sceneData` is not used in that case.
  if (s.saveStates.empty()) {
    GameBehaviour* shell = GameScene();
    std::string home = shell ? shell->HomeSceneName() : std::string("Home");
    auto target = std::make_shared<SceneState>(home);
    co_await _ChangeScene(target, loadingType);
    co_return;
  }
  auto target = s.saveStates.back();
  // A change that would be refused keeps the screen on the stack.
  if (RefusalOf(*target) == Refusal::None) {
    s.saveStates.pop_back();
    // The saved state keeps its own data and the caller's values are merged into it; null leaves
    // it as it was.
    if (sceneData) target->Data->Merge(sceneData.get());
  }
  co_await _ChangeScene(target, loadingType);
}

Task<void> GameManager::_ChangeScene(std::shared_ptr<SceneState> nextState, LoadingType loadingType, bool force) {
  auto& s = S();
  Services().SoundSceneChange();
  switch (RefusalOf(*nextState)) {
    case Refusal::Loading:
      Debug::LogWarning("Already Loading.");
      co_return;
    case Refusal::NotInBuild:
      Debug::LogError("'" + nextState->Name() + "' scene is not included in the build settings.");
      co_return;
    case Refusal::Pending:
      co_return;
    case Refusal::None:
      break;
  }
  Services().SuspendRebuild();
  // The lock, the suspended rebuilds and the two loading fields are undone on both ways out below;
  // a new exit added after this point has to undo them as well.
  s.actionLocked = true;
  s.isLoading = true;
  s.nextState = nextState;

  std::exception_ptr failure;
  try {
    // A needed download raises a fast change to the full loading screen. The variable itself is
    // changed, so the ShellEnd in the failure branch matches the presentation that was started.
    if (Services().IsLoadRequired(*nextState)) loadingType = LoadingType::Normal;
    co_await RunChange(nextState, loadingType, force);
  } catch (...) {
    // Recovery has to await, and C++ does not allow co_await inside a catch handler, so the
    // exception is kept and handled after it.
    failure = std::current_exception();
  }

  if (failure) {
    // Restore a usable state, take down what the failed change brought in, and go to Title.
    Debug::LogException(failure);
    s.isLoading = false;
    s.actionLocked = false;
    s.nextSceneState.reset();
    s.nextState.reset();
    Services().ResumeRebuild();
    // The target's scene is removed only if this change loaded it. When the current screen has the
    // same name, the scene found may be the one in use, and when the target has already become
    // current, the change to Title unloads it instead.
    bool broughtIn = nextState->Scene() && (!s.currentState || s.currentState->Name() != nextState->Name());
    if (broughtIn && s.currentState != nextState) {
      co_await UnloadEngineScene(nextState->Name(), nextState->Name() + "シーンのアンロードに失敗しました");
    }
    std::exception_ptr endFailure;
    try {
      co_await ShellEnd(loadingType);
    } catch (...) {
      endFailure = std::current_exception();
    }
    if (endFailure) Debug::LogException(endFailure);
    // A failed change to Title stops here, otherwise a broken Title would be retried without end.
    // `force` makes the reload happen even if the current screen is Title.
    if (nextState->Name() != kTitleSceneName) {
      co_await _ChangeScene(std::make_shared<SceneState>(kTitleSceneName), LoadingType::Fast, true);
    }
    co_return;
  }

  s.isLoading = false;
  // isLoading is already false and ToNext has emptied nextState, so the nested call passes its
  // guards. The slot is cleared first, so the request runs once.
  if (auto queued = std::move(s.nextSceneState)) {
    s.nextSceneState.reset();
    co_await _ChangeScene(queued, loadingType, false);
  }
  s.actionLocked = false;
  Services().ResumeRebuild();
}

void GameManager::ToNext() {
  auto& s = S();
  s.currentState = std::move(s.nextState);
  s.nextState.reset();
}

// `state` must also be in nextState, because ToNext promotes that field and not the parameter. The
// scene is hidden right after loading and shown as the last step, once its data is loaded and the
// bindings are rebuilt.
Task<void> GameManager::LoadSceneAndInactive(std::shared_ptr<SceneState> state) {
  auto& s = S();
  co_await LoadEngineScene(state->Name());
  state->SetActive(false);
  BindScene(state);
  MakeActive(state);
  co_await Services().SyncMasterAll(false);
  bool downloaded = co_await Services().DownloadBundle(*state);
  if (!downloaded) {
    // The screen was never initialised: take its scene down so that no copy is left behind.
    co_await UnloadEngineScene(state->Name(), state->Name() + "シーンのアンロードに失敗しました");
    s.nextState.reset();
    s.currentState.reset();
    co_return;
  }
  co_await state->InitializeAsync();
  co_await state->LoadAsync();
  ToNext();
  co_await Rebuild(true);
  if (s.currentState) s.currentState->SetActive(true);
}

// The behaviours unload and release while their scene still exists; the engine scene goes last,
// and only if it is still loaded. A null state is accepted.
Task<void> GameManager::UnloadScene(std::shared_ptr<SceneState> state) {
  if (!state) co_return;
  co_await state->UnloadAsync();
  co_await state->ReleaseAsync();
  if (SceneManager::IsSceneLoaded(state->Name())) {
    co_await UnloadEngineScene(state->Name(), state->Name() + "シーンのアンロードに失敗しました");
  }
}

Task<void> GameManager::ReleaseResources() {
  Services().ReleaseBindings();
  Services().ReleaseResourcesImmediate();
  Services().ReleaseResources();
  Services().ReleaseRenderTextures();
  co_await Services().UnloadUnusedAssets();
}

Task<void> GameManager::CollectGC() {
  co_await Services().UnloadUnusedAssets();
  Services().CollectMemory();
}

Task<void> GameManager::ReloadScene(std::shared_ptr<SceneData> sceneData) {
  auto current = S().currentState;
  if (!current) co_return;
  co_await current->UnloadAsync();
  co_await current->ReleaseAsync();
  // Fetched again after the load, so the end hook goes to the shell that exists then.
  GameBehaviour* shell = GameScene();
  if (shell) co_await shell->OnReloadStart();
  if (SceneManager::IsSceneLoaded(current->Name())) {
    co_await UnloadEngineScene(current->Name(), current->Name() + "シーンのアンロードに失敗しました");
  }
  co_await LoadEngineScene(current->Name());
  BindScene(current);
  if ((shell = GameScene())) co_await shell->OnReloadEnd();
  // Replaced before InitializeAsync, so the fresh behaviours start with the new data. Null repeats
  // the screen with its old data.
  if (sceneData) current->Data = std::move(sceneData);
  co_await current->InitializeAsync();
  co_await current->LoadAsync();
}

Task<void> GameManager::LoadADVScene(std::string script, std::string label, std::optional<engine::Color> color,
                                     std::function<Task<void>()> exit, ExternalCommand onExternalCommand,
                                     bool showMenu, std::function<Task<void>()> onReadNoSkip) {
  co_await UnloadADVScene();
  auto& adv = AdvStartFields::Get();
  adv.StartScript = std::move(script);
  adv.StartLabel = std::move(label);
  adv.BaseImageColor = color.value_or(engine::Color{0, 0, 0, 0});
  adv.ShowMenu = showMenu;
  adv.OnExternalCommand = std::move(onExternalCommand);
  adv.CurrentSaveData.reset();
  co_await LoadEngineScene(kAdvSceneName);
  // Installed only after the load has completed, so a load that throws does not leave this call's
  // exit hook behind.
  adv.OnExit = std::move(exit);
  adv.OnReadNoSkip = std::move(onReadNoSkip);
}

Task<void> GameManager::UnloadADVScene() {
  if (!SceneManager::IsSceneLoaded(kAdvSceneName)) co_return;
  auto& adv = AdvStartFields::Get();
  // Taken out of the shared fields before it is awaited, so a second unload that arrives meanwhile
  // cannot run it again. The explicit null is needed because a moved-from std::function has an
  // unspecified value.
  auto exit = std::move(adv.OnExit);
  adv.OnExit = nullptr;
  adv.OnReadNoSkip = nullptr;
  adv.CurrentSaveData.reset();
  if (exit) {
    Task<void> done = exit();
    // A hook may return an empty task, which must not be awaited.
    if (done.IsValid()) co_await done;
  }
  co_await UnloadEngineScene(std::string(kAdvSceneName), "ADVシーンのアンロードに失敗しました");
}

void GameManager::ClearSavedState() { S().saveStates.clear(); }

void GameManager::SaveScene() { SaveScene(S().currentState); }

void GameManager::SaveScene(std::shared_ptr<SceneState> state) {
  // A null state would make a later return fail; nothing to return to.
  if (state) S().saveStates.push_back(std::move(state));
}

Task<void> GameManager::AppQuit() {
  Services().MuteAll();
  engine::Ref<GameBehaviour> shell(GameScene());
  engine::LivenessGuard guard;
  if (shell) guard = engine::LivenessGuard([shell] { return shell.IsAlive(); });
  co_await engine::EndOfFrame({}, guard);
  co_await engine::EndOfFrame({}, guard);
  // Repeats the request once per frame, at most 30 times, so the loop ends even if the platform
  // does not quit.
  for (int i = 0; i < kMaxQuitRequests; ++i) {
    Services().QuitApplication();
    co_await engine::EndOfFrame({}, guard);
  }
}

AdvStartFields& AdvStartFields::Get() {
  static AdvStartFields fields;
  return fields;
}

void AdvStartFields::Reset() { Get() = AdvStartFields(); }


}  // namespace core

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constant exists for its initialiser, which registers the callback during static
// initialisation.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Framework, "GameManager", [] { ::core::GameManager::Reset(); });
[[maybe_unused]] const bool kReset1 = base::RegisterReset(base::Layer::Framework, "AdvStartFields", [] { ::core::AdvStartFields::Reset(); });
}  // namespace
