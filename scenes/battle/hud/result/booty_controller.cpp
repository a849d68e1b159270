/*
 * Builds the reward page's node tree in code and drives it from hidden to closed. BuildPage makes
 * it inactive, Initialized readies it unseen, StartBooty plays the opening, and OnNext turns a tap
 * into a jump to the opening's end or into the closing. The animator's state and normalised time
 * decide what a tap means, with _isEnd as the guard once closing has begun. Texts and rows hold
 * binding paths under the battle status, so no reward value passes through this class.
 */
#include "scenes/battle/hud/result/booty_controller.h"

#include <tuple>

#include "binding/data_binding.h"
#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/core/rect_transform.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/layout.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_manager.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::battle::ui::battleresult::script::booty {
namespace {

constexpr const char* kBattleStatus = "User.UserApiResponse.BattleStatus";
// The closing tap's sound, on battle channel 0.
constexpr const char* kCloseSe = "SE/BSE08_006.wav";

}  // namespace

engine::media::Animator* BootyController::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void BootyController::SetVisible(bool visible, bool interactable) {
  engine::ui::CanvasGroup* group = CanvasGroup.Get();
  if (!group) return;
  group->alpha = visible ? 1.0f : 0.0f;
  group->interactable = interactable;
  // Follows visible, not interactable, so a page that is shown but takes no input still blocks
  // raycasts to what lies behind it.
  group->blocksRaycasts = visible;
}

void BootyController::Awake() { SetVisible(false, false); }

void BootyController::Initialized() {
  // Stopped before the node goes active, so nothing plays while the page waits unseen;
  // StartBootyAsync enables it again.
  if (engine::media::Animator* a = Animator()) a->SetEnabled(false);
  GetNode()->SetActive(true);
  using core::binding::DataBinding;
  DataBinding::ClearLateRebuild(GetNode());
  DataBinding::LateRebuildChildren(GetNode(), nullptr, true);
  DataBinding::Notify(kBattleStatus);
}

void BootyController::StartBooty() { engine::Forget(StartBootyAsync()); }

engine::Task<void> BootyController::StartBootyAsync() {
  if (engine::media::Animator* a = Animator()) a->SetEnabled(true);
  // Left true from an earlier closing, this would make OnNext ignore taps while Show plays.
  _isEnd = false;
  GetNode()->SetActive(true);
  SetVisible(true, true);
  co_await StartAnimation("Show", 0);
}

engine::Task<void> BootyController::OnNext(std::function<void()> action) {
  engine::media::Animator* a = Animator();
  // At time 0.6 in Show this fails and, with _isEnd false, the tap replays Show from 1; at 1 or
  // above the tap closes the page.
  if (CheckAnimationEnd(a, "Show")) {
    engine::Forget(core::SoundManager::PlayBattleSE(kCloseSe, 0));
    if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) group->interactable = false;
    // Set before the wait, so a tap that arrives while End plays matches neither branch and cannot
    // run action again.
    _isEnd = true;
    co_await StartAnimation("End", 0);
    if (action) action();
  } else if (!_isEnd) {
    co_await StartAnimation("Show", 1);
  }
}

engine::Task<void> BootyController::StartAnimation(std::string animationName, float startTime) {
  engine::media::Animator* a = Animator();
  if (!a) co_return;
  a->Play(animationName, 0, startTime);
  // Evaluates the animator without advancing time, so the wait below reads the state just
  // requested.
  a->Update(0);
  engine::Ref<engine::media::Animator> animator(a);
  // Polled across frames, hence the copied name and the Ref instead of a raw pointer. The wait
  // also ends when the animator is gone or another state takes over, and a tap that moves Show to
  // 1 releases the opening's own wait too.
  std::function<bool()> playing = [animator, animationName] {
    engine::media::Animator* x = animator.Get();
    return x && CheckAnimationIsName(x, animationName) && !CheckAnimationNormalizedTime(x);
  };
  co_await core::MonoBehaviourExtensions::WaitWhile(this, playing);
}

engine::Task<void> BootyController::StartAnimations(std::string animationName, float startTime) {
  co_await engine::Delay(5);
  co_await StartAnimation(std::move(animationName), startTime);
}

bool BootyController::CheckAnimationIsName(engine::media::Animator* animator, const std::string& animationName) {
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(animationName);
}

bool BootyController::CheckAnimationNormalizedTime(engine::media::Animator* animator) {
  return animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1;
}

bool BootyController::CheckAnimationEnd(engine::media::Animator* animator, const std::string& animationName) {
  return CheckAnimationIsName(animator, animationName) && CheckAnimationNormalizedTime(animator);
}

BootyController* BootyController::BuildPage(engine::Node* parent) {
  using layout::Rect;
  engine::Node* page = Rect("Booty", parent, {0, 0}, {1920, 1080});
  page->SetActive(false);
  auto* animator = page->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0.1f});
  animator->AddState(0, {"Show", 0.5f});
  animator->AddState(0, {"End", 0.4f});
  auto* group = page->AddComponent<engine::ui::CanvasGroup>();
  auto* booty = page->AddComponent<BootyController>();
  // Must be set before the closing SetVisible call, which does nothing without a group.
  booty->CanvasGroup = group;
  using layout::BoundPicture;
  using layout::BoundText;
  const std::string status = std::string("{") + kBattleStatus + ".";
  // The stage, its score and whether this was its first clear, across the top.
  BoundText("Stage", page, {-600, 480}, {400, 56}, "STAGE " + status + "StageId}", 32);
  BoundText("Score", page, {-150, 480}, {400, 56}, "SCORE " + status + "BattleScore}", 32);
  BoundText("FirstReward", page, {350, 480}, {500, 56}, "FIRST CLEAR " + status + "FirstReward}", 32);
  // The amounts, each with its name, in a column on the left.
  const std::pair<const char*, const char*> amounts[] = {
      {"RavEzede", "ラヴエゼデ"},           {"AdmiralPoint", "アドミラルポイント"}, {"RudPoint", "ルドポイント"},
      {"FriendPoint", "フレンドポイント"},   {"RedCrest", "赤クレスト"},             {"GreenCrest", "緑クレスト"},
      {"BlueCrest", "青クレスト"},           {"BuildingMaterialA", "建造資材A"},     {"BuildingMaterialB", "建造資材B"},
      {"BuildingMaterialC", "建造資材C"},    {"BuildingMaterialD", "建造資材D"}};
  float y = 380;
  for (const auto& [field, name] : amounts) {
    engine::Node* amount = Rect(field, page, {-480, y}, {700, 56});
    BoundText("Name", amount, {-150, 0}, {400, 56}, "", 28)->text = name;
    // For RedCrest the path is {User.UserApiResponse.BattleStatus.RewardRedCrest}, so the array's
    // first string has to match the bound field's name after Reward.
    BoundText("Value", amount, {200, 0}, {300, 56}, status + "Reward" + field + "}", 28);
    // Rows are 56 high, so a step of 66 leaves a gap of 10; the eleven rows run from 380 down to
    // -280.
    y -= 66;
  }
  // The drop items, one row each (icon, name and, when the reward shows one, its count), in a
  // column on the right.
  engine::Node* drops = Rect("Drops", page, {480, 0}, {800, 900});
  auto* column = drops->AddComponent<engine::ui::VerticalLayoutGroup>();
  column->spacing = 10;
  engine::Node* row = Rect("Drop", drops, {0, 0}, {800, 70});
  // Serves as the repeater's template, so it stays inactive and does not show as a drop itself.
  row->SetActive(false);
  auto* item = row->AddComponent<core::repeater::RepeatItem>();
  BoundPicture("Icon", row, {-340, 0}, {64, 64}, "{*.RewardImageId}", "UI/Icon.png");
  BoundText("Name", row, {-40, 0}, {500, 60}, "{*.RewardName}", 28);
  auto* count = BoundText("Count", row, {300, 0}, {160, 60}, "×{*.CountDisplay}", 28);
  layout::ShownWhen(count->GetNode(), "*.IsBattleResultItemCountDisplay");
  auto* repeater = drops->AddComponent<core::repeater::Repeater>();
  repeater->Target = std::string(kBattleStatus) + ".DropItem";
  repeater->ElementTemplate = item;
  booty->SetVisible(false, false);
  return booty;
}

}  // namespace kavro::scenes::battle::ui::battleresult::script::booty
