/*
 * Runs the mission screen: the advisor's lines, the tabs' scrolling and the claim of a row's
 * reward. A tap on a row starts Claim as a detached task, which finds the scene and goes on in
 * ClaimUnder. That checks the bound mission, takes the screen's request pass, sends the mission's
 * master id, then notifies the bindings and opens a message listing the rewards. The pass belongs
 * to the screen, so rows share it and one claim at a time can be under way.
 */
#include "screens/home/missions/mission_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "data/master/reward.h"
#include "data/user/mission.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::scenes::home::mission {

namespace {

using core::binding::DataBinding;
using api::types::RewardType;

ScreenValues MissionValues() {
  ScreenValues v;
  v.publishScene = false;
  v.title = "ミッション";
  v.subTitle = "MISSION";
  v.menu = 15;
  return v;
}

constexpr const char* kRefuseSound = "SE/main_SE008.wav";

}  // namespace

MissionScene::MissionScene() : ScreenSkeleton(MissionValues()) {}

void MissionScene::RegisterReflection() {
  // Build calls this for each screen it makes; the static initialiser lets the registration run
  // once.
  static const bool once = [] {
    engine::reflect::Register<MissionScene>("Kavro.Scenes.Home.Mission.MissionScene")
        .Base<core::SceneBehaviour>()
        .Method("MainListScrollTop", &MissionScene::MainListScrollTop)
        .Method("DailyListScrollTop", &MissionScene::DailyListScrollTop)
        .Method("WeeklyListScrollTop", &MissionScene::WeeklyListScrollTop)
        .Method("MemberListScrollTop", &MissionScene::MemberListScrollTop);
    return true;
  }();
  (void)once;
}

engine::Task<bool> MissionScene::LoadView(core::SceneState& state) {
  (void)state;
  // The window gets its lines while the view loads, before the load reports success.
  Require(MessageWindow.Get(), "MessageWindow").Messages = CreateAdmiralVoice();
  co_return true;
}

// Line, voice clip and face belong together by position. VoiceClip has exactly three entries, so a
// fourth line needs a larger array as well.
std::vector<MissionScene::Window::WindowMessage> MissionScene::CreateAdmiralVoice() const {
  return {
      {"ミッションに挑戦するんですね。達成できるよう、応援してます。", VoiceClip[0], "kvr1A01Z+kvr1H03Za"},
      {"達成したミッションの報酬は、ボックスから受け取れます。", VoiceClip[1], "kvr1A01Z+kvr1H01Za"},
      {"難しいミッションは、後から挑戦してみてください。", VoiceClip[2], "kvr1A01Z+kvr1H02Za"},
  };
}

void MissionScene::ScrollTop(int32_t tab, const char* trigger, ScrollRectEx* scroll) {
  // With no selector or an empty choice this is 0, which matches no tab because the ids start at
  // 1.
  const int64_t selected = ListSelector && !ListSelector->SelectedIds.empty() ? ListSelector->SelectedIds.front() : 0;
  // The list changes only when the tab is really the selected one. The scroll below happens either
  // way: with tab 3 selected, a call for tab 1 moves the main list to its top but leaves the
  // weekly list showing.
  if (selected == tab && MissionAnimator) MissionAnimator->SetTrigger(trigger);
  if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

void MissionScene::MainListScrollTop() { ScrollTop(1, "Main", MainListScroll.Get()); }
void MissionScene::DailyListScrollTop() { ScrollTop(2, "Daily", DailyListScroll.Get()); }
void MissionScene::WeeklyListScrollTop() { ScrollTop(3, "Weekly", WeeklyListScroll.Get()); }
void MissionScene::MemberListScrollTop() { ScrollTop(4, "Member", MemberListScroll.Get()); }

// ---- one row ---------------------------------------------------------------------------------

MissionScene* MissionItem::Scene() {
  // Looked up on first use and kept; an empty reference is looked up again on the next call.
  if (!_missionScene) _missionScene = GetComponentInParent<MissionScene>(true);
  return _missionScene.Get();
}

void MissionItem::OnDestroy() {
  RepeatItem::OnDestroy();
  _missionScene.Reset();
}

std::shared_ptr<api::types::user::MissionDetail> MissionItem::Bound() {
  engine::reflect::Value data = GetData();
  auto* detail = engine::reflect::As<api::types::user::MissionDetail>(data);
  // The returned pointer shares ownership of the data object while pointing at the mission inside
  // it, so the mission lives as long as the caller holds it. Data of another type, or none, gives
  // null.
  return detail ? std::shared_ptr<api::types::user::MissionDetail>(data.object(), detail) : nullptr;
}

// The pointer handler cannot wait, so the claim runs on by itself.
void MissionItem::OnPointerClick(engine::ui::PointerEventData&) { engine::Forget(Claim()); }

engine::Task<void> MissionItem::Claim() {
  MissionScene* scene = Scene();
  if (!scene) co_return;
  co_await ClaimUnder(*scene, *this);
}

engine::Task<void> MissionItem::ClaimUnder(MissionScene& scene, MissionItem& item) {
  // Held for the whole coroutine, so the mission stays valid across the waits below even if the
  // row is bound to something else.
  auto detail = item.Bound();
  if (!detail) {
    core::Debug::LogError("mission row without its mission");
    co_return;
  }
  auto master = api::types::user::MasterOf(*detail);
  // Claimed, not complete, or without a master id to send: refused.
  if (detail->IsReceive() || !detail->IsComplete() || !master) {
    co_await core::SoundManager::PlaySystemSE(kRefuseSound, -1, 1);
    co_return;
  }
  // Taken before the sound: a second tap meanwhile is refused.
  auto action = scene.TakeRequest();
  // While another claim holds the pass this one ends silently, without the refusal sound. The pass
  // is a local, so it is held until the coroutine ends, through the sound, the request and the
  // opening of the message.
  if (!action) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav", -1, 1);
  auto request = std::make_shared<api::types::IdList>();
  request->Id().push_back(master->Id());
  // The request is shared with the function, so each call of it sends the same id.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionGetUserMissionAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // A failed call leaves here: no bindings are notified and no message opens.
  if (!result) co_return;
  core::Analytics::Mission(*master);
  DataBinding::Notify("User.Mission");
  DataBinding::Notify("User.Inventory.NotificationCountDisplay");
  DataBinding::Notify("Scene");
  std::string message;
  // The line break goes before each line but the first, so lines A and B become "A\nB" with no
  // blank line at either end.
  for (const auto& line : GetRewardDisplayList(master->Reward())) message += (message.empty() ? "" : "\n") + line;
  // Named: a braced argument built in a coroutine body is destroyed twice by the compiler.
  std::vector<core::ButtonActionPtr> buttons{core::MakeButton("OK")};
  // The row keeps only a weak reference, so it does not hold the dialog in memory.
  item._messageBox = core::OpenMessageBox(message, buttons);
}

// Groups the lines by kind rather than keeping the order of the rewards: an item followed by an
// admiral gives the admiral, the item, then the closing sentence. Null rewards and other kinds add
// no line, and an empty list still gives the closing sentence.
std::vector<std::string> MissionItem::GetRewardDisplayList(const std::vector<std::shared_ptr<api::types::Reward>>& rewards) {
  std::vector<std::string> admirals, battlearks, items;
  for (const auto& reward : rewards) {
    if (!reward) continue;
    if (reward->Type() == RewardType::Admiral) admirals.push_back(reward->AdmiralDisplay());
    if (reward->Type() == RewardType::Battleark) battlearks.push_back(reward->BattlearkDisplay());
    if (reward->Type() == RewardType::Item) items.push_back(reward->ItemDisplay());
  }
  std::vector<std::string> result = std::move(admirals);
  result.insert(result.end(), battlearks.begin(), battlearks.end());
  result.insert(result.end(), items.begin(), items.end());
  result.push_back("プレゼントボックスに付与しました");
  DataBinding::Notify("User.Inventory.NotificationCountDisplay");
  return result;
}

}  // namespace kavro::scenes::home::mission
