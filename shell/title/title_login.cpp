// The start-up routing of a registered device: session, syncs, an unfinished prologue, then the
// screen of the main tutorial step.
#include <exception>
#include <string>

#include "api/data_manager.h"
#include "base/log.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/core/color.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/save_manager.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/title/title_scene.h"
#include "shell/tutorial_main.h"

namespace kavro::scenes::title {
namespace {

using core::GameManager;
using core::SceneData;
using Loading = GameManager::LoadingType;

// Colour components run from 0 to 1 here; the test reads this value back as (0,0,0,255).
constexpr engine::Color kOpaqueBlack{0, 0, 0, 1};

// Builds a new object on each call, also as the default argument of WriteAndChange, so no two
// scene changes share parameters.
std::shared_ptr<SceneData> Empty() { return std::make_shared<SceneData>(); }

// A stage without a user record counts as not cleared, just like a record whose IsClear is false.
bool Cleared(const api::types::master::Stage& stage) {
  auto record = stage.UserStage();
  return record && record->IsClear();
}

// Writes t, then changes screen; neither the write's nor the change's outcome stops the other.
engine::Task<void> WriteAndChange(int32_t t, std::string address, std::shared_ptr<SceneData> data = Empty()) {
  // The step is stored before the screen changes, so a start cut short while loading comes back to
  // the same place. From step 15, for example, 10 is written and then "Gacha" opens.
  co_await TutorialMain::Set(t);
  co_await GameManager::ChangeScene(std::move(address), std::move(data), Loading::Normal);
}

engine::Task<void> HomeThenVoiceRetry() {
  // The change to Home is awaited first; the voice retry begins only after it.
  co_await GameManager::ChangeScene("Home", Empty(), Loading::Normal);
  // Unlocks reserved by an earlier run; not awaited.
  engine::Forget(api::types::user::AdmiralVoiceUnlockManager::TryUnlockUnprocessedVoicesAsync());
}

// The exit of the closing tutorial story.
engine::Task<void> FinishTutorial(int32_t nextStageId) {
  // The finished step is written before the completion event, so analytics gets tutorial_main_210
  // and then tutorial_complete.
  co_await TutorialMain::Set(TutorialMain::kFinished);
  core::Analytics::TutorialComplete();
  auto data = Empty();
  data->Add("StageID", nextStageId);
  co_await GameManager::ChangeScene("Home", data, Loading::Normal);
}

// Writes no step itself: only OnExit does, through FinishTutorial. A player who quits during the
// story still has a step from 200 to 209 and sees it again at the next start.
engine::Task<void> ClosingStory() {
  // Stays 0 when there is no master data or no stage has the tutorial banner; Home then receives
  // StageID 0.
  int32_t next = 0;
  if (auto master = api::DataManager::Master(); master && master->Stages()) {
    for (const auto& stage : master->Stages()->Items()) {
      if (stage && stage->IsTutorialBannerDesign()) {
        next = stage->NextStageId();
        break;
      }
    }
  }
  auto data = Empty();
  data->Add("StartScript", std::string("tutorial21"));
  data->Add("BaseImageColor", kOpaqueBlack);
  data->Add("ShowMenu", false);
  // The lambda is not a coroutine; it passes next by value into FinishTutorial, so the running
  // task does not depend on the closure staying alive.
  std::function<engine::Task<void>()> onExit = [next] { return FinishTutorial(next); };
  data->Add("OnExit", onExit);
  co_await GameManager::ChangeScene("ADVScene", data, Loading::Fast);
}

engine::Task<void> InterruptedBattle() {
  auto user = api::DataManager::User();
  // A missing user or profile gives 0, which the next check treats as having no current stage.
  const int32_t stageId = user && user->Profile() ? user->Profile()->NowStageId() : 0;
  if (stageId < 1) {
    co_await WriteAndChange(TutorialMain::kFormation, "Home");
    co_return;
  }
  // Looked up only once a stage is known. Resuming writes no step, so another interruption comes
  // back here.
  if (adv::manager::SaveManager::ExistBattleData("LastBattle")) {
    auto data = Empty();
    data->Add("Load", true);
    co_await GameManager::ChangeScene("Battle", data, Loading::Normal);
    co_return;
  }
  // The battle cannot be resumed: it ends lost, and the tutorial goes back before the
  // formation lessons. The answer is not examined.
  auto request = std::make_shared<api::types::BattleEndRequest>();
  request->SetStageId(stageId);
  request->SetScore(api::types::BattleScore::F);
  // The function shares ownership of the request, which keeps it alive for as long as the batch
  // holds the function.
  api::DataManager::BatchFunction end = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBattleEndAsync(*request)};
  };
  co_await api::DataManager::OnBatchAsync(end);
  co_await WriteAndChange(TutorialMain::kFormation, "Home");
}

}  // namespace

std::shared_ptr<api::types::master::Stage> TitleScene::FindStage(std::string_view address) {
  // Absent master data takes the same way out as an unknown address: one logged error and null.
  if (auto master = api::DataManager::Master(); master && master->Stages()) {
    for (const auto& stage : master->Stages()->Items()) {
      if (stage && stage->Address() == address) return stage;
    }
  }
  core::Debug::LogError("title: the master data has no stage " + std::string(address));
  return nullptr;
}

std::shared_ptr<SceneData> TitleScene::PrologueSceneData(const std::shared_ptr<api::types::master::Stage>& stage,
                                                         std::string_view script, bool loadSave) {
  auto data = Empty();
  // The stage's own address wins; the script argument counts only when the stage is null, and then
  // no "Stage" key is added either.
  data->Add("StartScript", stage ? stage->Address() : std::string(script));
  if (stage) data->Add("Stage", static_cast<int>(stage->Id()));
  data->Add("BaseImageColor", kOpaqueBlack);
  data->Add("ShowExit", true);
  data->Add("IsPrologue", true);
  if (loadSave) data->Add("IsLoadSave", true);
  return data;
}

engine::Task<void> TitleScene::LogIn() {
  // C++ forbids co_await inside a catch handler, so the exception is kept here and OnLoadEnd is
  // awaited after the handler.
  std::exception_ptr failure;
  try {
    co_await Route();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // The title stays usable: the error is logged and the loading screen closed.
  core::Debug::LogException(failure);
  if (core::GameBehaviour* shell = GameManager::GameScene()) co_await shell->OnLoadEnd();
}

engine::Task<void> TitleScene::Route() {
  using api::DataManager;
  core::GameBehaviour* shell = GameManager::GameScene();
  if (shell) co_await shell->OnLoadStart();
  bool ok = true;
  // Each step runs only if the one before succeeded; a connected session skips the login but still
  // syncs both master and user data.
  if (!DataManager::IsConnected()) ok = co_await DataManager::Login() != nullptr;
  if (ok) ok = co_await DataManager::SyncMasterAllAsync(false);
  if (ok) ok = co_await DataManager::SyncUserAllAsync(false);
  if (!ok) {
    // The data layer has shown its dialog; the player may start again.
    if ((shell = GameManager::GameScene())) co_await shell->OnLoadEnd();
    co_return;
  }

  auto user = DataManager::User();
  // Without a user config the prologue check is skipped and the step routing decides.
  if (user && user->Config() && TutorialMain::Prologue() == 0) {
    for (const char* address : {kPrologueStage, kPrologueStage2}) {
      // A missing stage counts as cleared.
      auto stage = FindStage(address);
      if (stage && !Cleared(*stage)) {
        co_await GameManager::ChangeScene("ADVScene", PrologueSceneData(stage, address, true), Loading::Normal);
        co_return;
      }
    }
  }

  const std::optional<int32_t> found = TutorialMain::Find();
  const int32_t t = found.value_or(0);
  // The tens select a group of steps: 35 gives 3, 150 gives 15. Division truncates towards zero,
  // so -5 gives 0 and falls to the last branch.
  const int32_t b = t / 10;
  if (!found) {
    co_await HomeThenVoiceRetry();
  } else if (b == 1 || t == TutorialMain::kGachaEnd) {
    co_await WriteAndChange(TutorialMain::kGacha, "Gacha");
  } else if (b == 2) {
    co_await WriteAndChange(TutorialMain::kShipBuilding, "ShipBuilding");
  } else if (t == TutorialMain::kProgress) {
    co_await WriteAndChange(TutorialMain::kProgress, "Progress");
  } else if (b >= 3 && b <= 9) {
    co_await WriteAndChange(TutorialMain::kFormation, "Home");
  } else if (b >= 10 && b <= 19) {
    co_await InterruptedBattle();
  } else if (b == 20) {
    co_await ClosingStory();
  } else {
    co_await HomeThenVoiceRetry();
  }
}

}  // namespace kavro::scenes::title
