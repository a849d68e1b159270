/*
 * Sends a friend request for the battle's support player, reports the answer in a message box and
 * leads on to the battle's end. FriendApply starts a coroutine that sends one batch, reads the
 * status from the user data afterwards and opens a dialog whose close button runs
 * FriendRequestClose. The panel's own close button runs the same method, so both ways out set
 * "Hide" and start BattleEndWinAction. BuildPanel creates the animator states, buttons and dialog
 * parent that these steps rely on.
 */
#include "scenes/battle/hud/result/friend_request.h"

#include <algorithm>
#include <memory>
#include <string>

#include "api/data_manager.h"
#include "binding/text_binders.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/debug.h"
#include "framework/game_shell.h"
#include "framework/message_box.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::battle::ui::battleresult::script {
namespace {

using FriendApiStatus = api::types::user::FriendApiStatus;

// The status comes from the shared user data, not from the batch result, so it has to be read
// after the batch has returned. A missing user or response counts as None, which shows no dialog.
FriendApiStatus StatusOfTheAnswer() {
  auto user = api::DataManager::User();
  const auto& response = user ? user->UserApiResponse() : nullptr;
  return response ? response->FriendApiStatus() : FriendApiStatus::None;
}

}  // namespace

void FriendRequest::FriendApply() { engine::Forget(FriendApplyAsync()); }

engine::Task<void> FriendRequest::FriendApplyAsync() {
  BattleScene* scene = BattleScene::Instance;
  auto support = scene ? scene->SupportUser : nullptr;
  if (!support) co_return;
  // The batch function captures this plain number by value and so does not depend on the support
  // object.
  const int64_t friendCode = support->FriendCode();
  api::DataManager::BatchFunction batch = [friendCode](api::Api::ApiClient& client) {
    api::types::IdList ids;
    ids.Id().push_back(friendCode);
    return api::Api::ApiClient::BatchCalls{client.ActionConfirmFriendAsync(ids)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(batch);
  // A failed batch has shown its own error dialog; the panel stays for another try.
  if (!result) co_return;
  std::string message;
  switch (StatusOfTheAnswer()) {
    // For a player named "Kaito" the dialog shows "Kaito" on its first line and the confirmation
    // on the second.
    case FriendApiStatus::Success: message = support->UserName() + "\nフレンド申請しました。"; break;
    case FriendApiStatus::Error1: message = "相手がフレンド上限に達しているため\nフレンド申請ができません。"; break;
    case FriendApiStatus::Error2: message = "フレンドが上限に達しているため\nこれ以上フレンドを増やすことができません。"; break;
    case FriendApiStatus::None: co_return;
    // A status without a case of its own is logged as a number and then ends like None: no dialog,
    // and the panel stays open.
    default:
      ::core::Debug::LogError("FriendRequest: friend request status out of range: " +
                              std::to_string(static_cast<int>(StatusOfTheAnswer())));
      co_return;
  }
  // This one object is both the only button and the closeButton below, so either way of closing
  // the dialog runs FriendRequestClose.
  auto close = core::MakeButton("閉じる", engine::WhileAlive(this, &FriendRequest::FriendRequestClose));
  // Named: a braced argument built in a coroutine body is destroyed twice by the compiler.
  std::vector<core::ButtonActionPtr> buttons{close};
  core::MessageBoxOptions options{
      .closeButton = close, .parent = Dialogs, .prefab = scene ? scene->DialogPrefab : nullptr};
  core::OpenMessageBox(std::move(message), buttons, options);
}

// Does nothing without a scene. A missing controller or animator only skips the fade, and the
// battle still goes on to its end.
void FriendRequest::FriendRequestClose() {
  BattleScene* scene = BattleScene::Instance;
  if (!scene) return;
  if (auto* controller = scene->BattleResultController) {
    if (auto* animator = controller->FriendRequestAnimator.Get()) animator->SetTrigger("Hide");
  }
  // Started without waiting for the "Hide" state, so the panel may still be on screen when the end
  // action begins.
  engine::Forget(scene->BattleEndWinAction());
}

FriendRequest* FriendRequest::BuildPanel(engine::Node* panel) {
  using engine::media::Animator;
  using layout::Rect;
  using layout::Target;
  if (!panel->GetRectTransform()) panel->AddComponent<engine::RectTransform>();
  panel->GetRectTransform()->SetSizeDelta({1920, 1080});
  // Half of the 1920 x 1080 size set above.
  panel->GetRectTransform()->SetAnchoredPosition({960, 540});
  auto* canvas = panel->AddComponent<engine::ui::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 60;
  auto* animator = panel->GetComponent<Animator>();
  if (!animator) animator = panel->AddComponent<Animator>();
  // "Show" fades the panel in; "Hide" takes it away and lets taps through.
  auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
  // The state callbacks are kept by the animator, so they hold a Ref and look the group up on each
  // call instead of keeping a raw pointer.
  engine::Ref<engine::ui::CanvasGroup> fade(group);
  auto shown = [fade](bool in) {
    return [fade, in](float t) {
      engine::ui::CanvasGroup* g = fade.Get();
      if (!g) return;
      // Showing follows t up to 1, so 0.5 gives half opacity and 1.3 gives full; hiding drops to 0
      // at once, whatever t is.
      g->alpha = in ? std::min(t, 1.0f) : 0;
      g->blocksRaycasts = in;
      g->interactable = in;
    };
  };
  animator->AddState(0, {"Hidden", 0.2f, false, {}, shown(false)});
  animator->AddState(0, {"Shown", 0.2f, false, {}, shown(true)});
  using Mode = Animator::Condition::Mode;
  animator->AddTransition(0, {"", "Shown", {{Mode::If, "Show"}}});
  animator->AddTransition(0, {"", "Hidden", {{Mode::If, "Hide"}}});
  // Added before the buttons, because each of them is given this component as the target of its
  // handler.
  auto* request = panel->AddComponent<FriendRequest>();

  // The backdrop dims the result pages and takes the taps meant for them.
  Target("Backdrop", panel, {0, 0}, {1920, 1080})->GetComponent<engine::ui::Image>()->color = {0, 0, 0, 0.6f};
  engine::Node* window = Rect("Window", panel, {0, 0}, {1000, 560});
  auto label = [&](const std::string& name, engine::Vector2 at, const std::string& text) {
    auto* t = Rect(name, window, at, {900, 70})->AddComponent<engine::ui::Text>();
    // Labels take no raycasts, so a text never catches a tap.
    t->raycastTarget = false;
    // Text in braces is a binding path: "{SupportUser.UserName}" is replaced by the name from the
    // battle's data, while the question has no braces and stays as written.
    t->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(text);
  };
  label("Question", {0, 180}, "フレンド申請しますか？");
  label("UserName", {0, 60}, "{SupportUser.UserName}");
  label("UserLevel", {0, -20}, "Lv.{SupportUser.UserLevel}");
  auto button = [&](const std::string& name, engine::Vector2 at, void (FriendRequest::*handler)(), const std::string& caption) {
    kavro::scenes::layout::Caption(layout::GameButton(name, window, at, {320, 100}, request, handler)->GetNode(), caption);
  };
  button("ApplyButton", {-200, -190}, &FriendRequest::FriendApply, "申請する");
  button("CloseButton", {200, -190}, &FriendRequest::FriendRequestClose, "閉じる");
  // Last: the answer dialog lies above the panel.
  request->Dialogs = Rect("Dialogs", panel, {0, 0}, {1920, 1080});
  return request;
}

}  // namespace kavro::scenes::battle::ui::battleresult::script
