/*
 * Fills a level-up announcement and steps it through its animations. Initialized loads the
 * standing picture, activates the block made for the number of lines and puts the state back to
 * None; it should finish before the first OnNext. Each OnNext then plays "Show", skips to its end
 * or plays "Hide", depending on CurrentState and on how far the animator has come. The waits all
 * run on the token of _routines, so stopping those ends them.
 */
#include "scenes/battle/hud/result/level_up_admiral.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/task/awaiters.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"

namespace kavro::scenes::battle::ui::battleresult::script::levelup {
namespace {

constexpr const char* kFallbackStanding = "Admiral/001/Default/UI/Standing.png";

// {"a", "b"} becomes "a<br>b"; an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += "<br>";
    out += texts[i];
  }
  return out;
}

}  // namespace

// These are also the names of animator states: ForcedEndAnimation plays whatever name this
// returns.
const char* StateName(LevelUpAdmiral::State state) {
  switch (state) {
    case LevelUpAdmiral::State::None: return "None";
    case LevelUpAdmiral::State::Show: return "Show";
    case LevelUpAdmiral::State::Hide: return "Hide";
    case LevelUpAdmiral::State::Idle: return "Idle";
  }
  return "None";
}

// Without data only the animator and the state are set. The picture prefix must bring its own
// slash: "A/" leads to "A/UI/Standing.png".
engine::Task<void> LevelUpAdmiral::Initialized(std::shared_ptr<const LevelUpData> levelUpData) {
  if (!Animator) Animator = GetComponent<engine::media::Animator>();
  CurrentState = State::None;
  if (!levelUpData) co_return;
  using addressable::AddressablesUtil;
  // An empty prefix stands for none.
  const std::string address = levelUpData->StandingImageString.empty()
                                  ? kFallbackStanding
                                  : levelUpData->StandingImageString + "UI/Standing.png";
  engine::media::SpritePtr sprite;
  // A missing picture is logged and skipped; the lines below are still filled in.
  const bool exists = co_await AddressablesUtil::ExistAsync<engine::media::Sprite>(address);
  if (exists) {
    sprite = co_await AddressablesUtil::LoadAsset<engine::media::Sprite>(address);
  } else {
    ::core::Debug::LogError("LevelUpAdmiral: invalid key '" + address + "': shown without its picture");
  }
  if (sprite) {
    // The picture of an earlier call is given back here, so the component holds one loaded sprite
    // at most.
    if (_standing) AddressablesUtil::ReleaseAsset(_standing);
    _standing = sprite;
    if (engine::ui::Image* image = StandingImage.Get()) {
      image->sprite = sprite;
      image->SetVerticesDirty();
      if (engine::RectTransform* rect = image->GetNode()->GetRectTransform()) {
        // Pivot and both anchors share the sprite's pivot, so the size is the sprite's own and
        // position zero puts its pivot on the same relative point of the parent. A pivot of (0.5,
        // 0) stands at the bottom centre.
        rect->SetPivot(sprite->pivot);
        rect->SetAnchorMin(sprite->pivot);
        rect->SetAnchorMax(sprite->pivot);
        rect->SetSizeDelta({sprite->rect.width, sprite->rect.height});
        rect->SetAnchoredPosition({0, 0});
      }
    }
  }
  const size_t lines = levelUpData->Details.size();
  const std::string text = Joined(levelUpData->DetailTexts);
  bool shown = false;
  for (size_t i = 0; i < LevelUpDetails.size(); ++i) {
    LevelUpDetail* block = LevelUpDetails[i].Get();
    if (!block) continue;
    // Three lines activate only the block at index 2. No lines, or more than there are blocks,
    // hide every block and log an error.
    const bool fits = lines == i + 1;
    block->GetNode()->SetActive(fits);
    if (fits) {
      block->Initialized(levelUpData->Details, text);
      shown = true;
    }
  }
  if (!shown) ::core::Debug::LogError("LevelUpAdmiral: no block for " + std::to_string(lines) + " lines");
}

bool LevelUpAdmiral::CheckAnimationEnd(const std::string& animationName) const {
  const engine::media::Animator* animator = Animator.Get();
  // During a transition the current state may still be the old one, so nothing counts as ended.
  if (!animator || animator->IsInTransition(0)) return false;
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  return info.IsName(animationName) && info.normalizedTime >= 1;
}

engine::Task<void> LevelUpAdmiral::StartAnimation(std::string animationName, float startTime) {
  engine::media::Animator* animator = Animator.Get();
  if (!animator) co_return;
  const engine::CancellationToken token = _routines.Token();
  animator->Play(animationName, 0, startTime);
  // Applies the new state at once, so the first check below doesn't read the state played before.
  // With startTime 1 the loop can then end without waiting a frame.
  animator->Update(0);
  while (!CheckAnimationEnd(animationName)) co_await engine::EndOfFrame(token);
}

engine::Task<void> LevelUpAdmiral::ForcedEndAnimation() { co_await StartAnimation(StateName(CurrentState), 1); }

engine::Task<void> LevelUpAdmiral::OnNext(std::function<void()> act, std::function<void()> lastAction) {
  // `act` serves only when `lastAction` is empty; both may be empty.
  const std::function<void()> closing = lastAction ? lastAction : act;
  switch (CurrentState) {
    case State::None:
      CurrentState = State::Show;
      co_await StartAnimation("Show", 0);
      co_return;
    case State::Show:
      if (CheckAnimationEnd("Show")) {
        // Set before the wait, so a call during the animation is handled as Hide.
        CurrentState = State::Hide;
        co_await StartAnimation("Hide", 0);
        if (closing) closing();
      } else {
        // Only finishes the opening; CurrentState stays Show, and the next call closes.
        co_await StartAnimation("Show", 1);
      }
      co_return;
    case State::Hide:
      if (!CheckAnimationEnd("Hide")) co_await StartAnimation("Hide", 1);
      if (closing) closing();
      IsFire = true;
      co_return;
    case State::Idle: co_return;
  }
}

void LevelUpAdmiral::OnDestroy() {
  _routines.StopAll();
  if (_standing) addressable::AddressablesUtil::ReleaseAsset(_standing);
  // Cleared after the release, so the sprite is given back only once.
  _standing = nullptr;
}

}  // namespace kavro::scenes::battle::ui::battleresult::script::levelup
