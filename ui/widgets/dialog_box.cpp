/*
 * Opens and closes a dialog window by running one tween for its width and one for its height,
 * scaled to the size it had in its layout. Initialize fills in the texts, rebinds the buttons and
 * leaves the box hidden; an open call shows it, and a close shrinks it, hides it and destroys it
 * if asked. IsPlayingAnimation is set when an animation starts and cleared by the end of one
 * tween; meanwhile guarded button actions and unforced closes do nothing. The animator's Open and
 * NoAnimationOpen flags tell whether there is anything to close. Wait returns a task that
 * CloseAsync completes with the chosen button.
 */
#include "ui/widgets/dialog_box.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "framework/observable_extension.h"
#include "framework/sound_manager.h"
#include "framework/transition.h"

namespace kavro::controls::dialogbox {

// The tweens and the wait source are not copied, so a copy shares neither a running animation nor
// a waiter with its source.
DialogBox::DialogBox(const DialogBox& other)
    : CloneableComponent(other),
      DialogType(other.DialogType),
      OpenedRect(other.OpenedRect),
      Title(other.Title),
      TitleLayout(other.TitleLayout),
      Description(other.Description),
      Buttons(other.Buttons),
      CloseButton(other.CloseButton),
      GlayoutButton(other.GlayoutButton),
      WindowRect(other.WindowRect),
      MoveCurveX(other.MoveCurveX),
      MoveCurveXClose(other.MoveCurveXClose),
      MoveCurveY(other.MoveCurveY),
      MoveCurveYClose(other.MoveCurveYClose),
      IsMuteCloseButtonSE(other.IsMuteCloseButtonSE),
      IsRectInitializeDisable(other.IsRectInitializeDisable) {}

engine::media::Animator* DialogBox::Animator() {
  if (!_animator) {
    _animator = GetComponent<engine::media::Animator>();
    // The open flags live on the animator; a layout without one gets a bare one.
    if (!_animator && GetNode()) _animator = GetNode()->AddComponent<engine::media::Animator>();
    // The box reads its open flags back itself: setting them is never a set nothing reads.
    if (engine::media::Animator* a = _animator.Get()) {
      a->AddParameter("Open");
      a->AddParameter("NoAnimationOpen");
    }
  }
  return _animator.Get();
}

// Reads the layout size once and then collapses the window. A second read would record the
// collapsed size, hence _captured; it is set only after a window was found, so a box without one
// tries again later. The opening paths and Initialize call this too, so it does not matter which
// of them comes first.
void DialogBox::CaptureOpenedRect() {
  if (_captured) return;
  engine::RectTransform* window = WindowRect.Get();
  if (!window) return;
  _captured = true;
  OpenedRect = window->SizeDelta();
  window->SetSizeDelta({0, 0});
}

void DialogBox::Awake() { CaptureOpenedRect(); }

void DialogBox::OnDestroy() {
  tweenX.Dispose();
  tweenY.Dispose();
  _animator.Reset();
}

void DialogBox::SetWidth(float w) {
  if (engine::RectTransform* r = WindowRect.Get()) r->SetSizeDelta({w, r->SizeDelta().y});
}

void DialogBox::SetHeight(float h) {
  if (engine::RectTransform* r = WindowRect.Get()) r->SetSizeDelta({r->SizeDelta().x, h});
}

// The tween runs linearly and the curve shapes its progress before `step` sees it. The curve is a
// member passed by pointer and the callbacks capture the box, so both are wrapped in WhileAlive to
// stop them running after the box is gone.
core::Disposable DialogBox::Stream(float duration, const engine::media::AnimationCurve* curve,
                                   std::function<void(float)> step, std::function<void()> end) {
  auto stream = adv::common::Transition::Tween(this, duration, adv::common::Transition::EaseType::LINEAR);
  return adv::extensions::ObservableExtension::SubscribeWithoutException<float>(
      stream, engine::WhileAlive(this, [curve, step](DialogBox*, const float& f) { step(curve->Evaluate(f)); }),
      engine::WhileAlive(this, [end](DialogBox*) { end(); }));
}

void DialogBox::OpeningAnimation(float duration) {
  CaptureOpenedRect();
  IsPlayingAnimation = true;
  // The title's layout is brought up to date at once, because its text may have changed while the
  // box was hidden.
  if (engine::RectTransform* layout = TitleLayout.Get()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
  if (!IsRectInitializeDisable && GetNode()) {
    for (auto* scroll : GetNode()->GetComponentsInChildren<engine::ui::ScrollRect>()) {
      if (scroll->vertical) scroll->SetVerticalNormalizedPosition(1);
      if (scroll->horizontal) scroll->SetHorizontalNormalizedPosition(1);
    }
    for (auto* bar : GetNode()->GetComponentsInChildren<engine::ui::Scrollbar>()) bar->SetValue(1);
  }
  if (auto* a = Animator()) a->SetBool("Open", true);
  tweenX.Dispose();
  // The end callback sets the exact width, so the final size does not depend on the curve ending
  // at exactly 1.
  tweenX = Stream(duration, &MoveCurveX, [this](float f) { SetWidth(OpenedRect.x * f); },
                  [this] { SetWidth(OpenedRect.x); });
  tweenY.Dispose();
  // The height runs from 4 to the full value, so the window opens from a thin strip: with a full
  // height of 304, a curve value of 0.5 gives 300 * 0.5 + 4 = 154. This tween's end also clears
  // IsPlayingAnimation, so code that disposes it early must start another one that does.
  tweenY = Stream(duration, &MoveCurveY, [this](float f) { SetHeight((OpenedRect.y - 4) * f + 4); },
                  [this] {
                    SetHeight(OpenedRect.y);
                    IsPlayingAnimation = false;
                  });
}

// Without a free pass from the gate the action is skipped, which keeps a second action from
// starting while one is still running.
std::function<void()> DialogBox::GuardedAction(std::function<void()> action) {
  return engine::WhileAlive(this, [action](DialogBox* d) {
    if (d->IsPlayingAnimation) return;
    // The pass outlives the box when the action destroys it.
    auto pass = d->_actions.TakeOwn();
    if (!pass) return;
    action();
  });
}

std::function<void()> DialogBox::CloseListener(ButtonActionPtr buttonAction) {
  return engine::WhileAlive(this, [buttonAction](DialogBox* d) { d->Close(buttonAction, false, false); });
}

void DialogBox::Initialize(std::optional<std::string> title, std::optional<std::string> description,
                           const std::vector<ButtonActionPtr>& buttonActions, ButtonActionPtr closeButton,
                           bool destroyOnClose, bool isMuteCloseButtonSE) {
  CaptureOpenedRect();
  if (title && Title) Title->text = *title;
  if (description && Description) Description->text = *description;
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    button::TextButton* b = Buttons[i].Get();
    if (!b) continue;
    b->Event.RemoveAllListeners();
    // Buttons and actions are matched by index. With three buttons and two actions the third gets
    // null and is hidden.
    const ButtonActionPtr action = i < buttonActions.size() ? buttonActions[i] : nullptr;
    if (!action) {
      b->GetNode()->SetActive(false);
      continue;
    }
    b->SetText(action->Name, true);
    if (action->Action) b->Event.AddListener(GuardedAction(action->Action));
    // Added after the action's listener, so the action runs first and the box closes afterwards.
    // If the action has already started a close, this one finds the animation playing and does
    // nothing.
    if (action->AutoClose) b->Event.AddListener(CloseListener(action));
    b->GetNode()->SetActive(true);
  }
  IsMuteCloseButtonSE = isMuteCloseButtonSE;
  if (!closeButton) {
    closeButton = std::make_shared<ButtonAction>();
    closeButton->Name = "Close";
  }
  for (auto* b : {CloseButton.Get(), GlayoutButton.Get()}) {
    if (!b) continue;
    b->Event.RemoveAllListeners();
    if (closeButton->Action) b->Event.AddListener(closeButton->Action);
    if (closeButton->AutoClose) b->Event.AddListener(CloseListener(closeButton));
  }
  _destroyOnClose = destroyOnClose;
  if (GetNode()) GetNode()->SetActive(false);
}

// Does nothing when the node is already active, so repeated calls neither restart the animation
// nor notify twice. The returned task is complete at once and does not wait for the animation.
engine::Task<void> DialogBox::OpenAsync() {
  if (GetNode() && !GetNode()->ActiveSelf()) {
    GetNode()->SetActive(true);
    OpeningAnimation(0.2f);
    NotifyOpened();
  }
  return engine::CompletedTask();
}

void DialogBox::Open() { engine::Forget(OpenAsync()); }

// Unlike Open, this replays the animation and notifies again even if the box is already showing.
void DialogBox::ForceOpen() {
  tweenX.Dispose();
  tweenY.Dispose();
  if (GetNode()) GetNode()->SetActive(true);
  OpeningAnimation(0.2f);
  NotifyOpened();
}

void DialogBox::NotifyOpened() {
  if (!OnOpened) return;
  auto hook = OnOpened;  // the hook may replace itself
  hook(*this);
}

void DialogBox::NoAnimationOpen() {
  CaptureOpenedRect();
  if (GetNode()) GetNode()->SetActive(true);
  if (engine::RectTransform* r = WindowRect.Get()) r->SetSizeDelta(OpenedRect);
  if (auto* a = Animator()) a->SetBool("NoAnimationOpen", true);
  NotifyOpened();
}

// Only a visible box with one of its open flags set is animated, but a waiter is answered either
// way. Its task completes when the shrinking starts, not when the box has disappeared.
engine::Task<void> DialogBox::CloseAsync(ButtonActionPtr buttonAction) {
  engine::media::Animator* a = Animator();
  if (GetNode() && GetNode()->ActiveSelf() && a && (a->GetBool("Open") || a->GetBool("NoAnimationOpen"))) {
    IsPlayingAnimation = true;
    a->SetBool("Open", false);
    a->SetBool("NoAnimationOpen", false);
    tweenY.Dispose();
    // The height stops at the 4 unit strip; the width tween's end does the rest: it zeroes the
    // size, hides the node, clears IsPlayingAnimation and destroys the box if that was requested.
    tweenY = Stream(0.3f, &MoveCurveYClose, [this](float f) { SetHeight((OpenedRect.y - 4) * f + 4); },
                    [this] { SetHeight(4); });
    tweenX.Dispose();
    tweenX = Stream(0.3f, &MoveCurveXClose, [this](float f) { SetWidth(OpenedRect.x * f); },
                    [this] {
                      if (engine::RectTransform* r = WindowRect.Get()) r->SetSizeDelta({0, 0});
                      if (GetNode()) GetNode()->SetActive(false);
                      IsPlayingAnimation = false;
                      if (_destroyOnClose && GetNode()) engine::Object::Destroy(GetNode());
                    });
  }
  // The source is moved out before it is completed, so a waiter that calls Wait again while being
  // resumed installs a new source that this close leaves alone.
  if (auto source = std::move(_closeTask)) source->TrySetResult(buttonAction);
  return engine::CompletedTask();
}

void DialogBox::Close(ButtonActionPtr buttonAction, bool isMuteSE, bool isForce) {
  engine::Forget(CloseRoutine(std::move(buttonAction), isMuteSE, isForce));
}

void DialogBox::ForceClose() {
  tweenX.Dispose();
  tweenY.Dispose();
  Close(nullptr, false, true);
}

engine::Task<void> DialogBox::CloseRoutine(ButtonActionPtr buttonAction, bool isMuteSE, bool isForce) {
  if (!isForce && IsPlayingAnimation) co_return;
  // The type and the mute choice are read before closing, because completing the wait can run code
  // that destroys the box. Nothing after the await touches a member.
  const auto type = DialogType;
  const bool mute = IsMuteCloseButtonSE || isMuteSE || (buttonAction && buttonAction->IsMuteCloseSE);
  co_await CloseAsync(buttonAction);
  // A muted close leaves here, so an unknown dialog type throws only when a sound is due, and by
  // then the close has already begun.
  if (mute) co_return;
  switch (type) {
    case dialogbox::DialogType::Normal:
    case dialogbox::DialogType::Adv:
      co_await core::SoundManager::PlaySystemSE("SE/main_SE004.wav", 3, 1, {});
      break;
    case dialogbox::DialogType::Battle:
      co_await core::SoundManager::PlayBattleSE("SE/BSE06_004.wav", 3, 1, {}, 0);
      break;
    default:
      throw std::out_of_range("DialogType: " + std::to_string(static_cast<int>(type)));
  }
}

// Shrinks the box, runs `reopenAction` while it is narrow and opens it again without hiding the
// node. The wait source is not touched, so a pending Wait carries on through the reopening. The
// width closes in 0.15 seconds and the height in 0.2, so the width's end starts the reopening.
engine::Task<void> DialogBox::ReOpenAsync(std::function<void()> reopenAction) {
  engine::media::Animator* a = Animator();
  if (!GetNode() || !GetNode()->ActiveSelf() || !a || !(a->GetBool("Open") || a->GetBool("NoAnimationOpen"))) {
    return engine::CompletedTask();
  }
  IsPlayingAnimation = true;
  a->SetBool("Open", false);
  a->SetBool("NoAnimationOpen", false);
  tweenY.Dispose();
  tweenY = Stream(0.2f, &MoveCurveYClose, [this](float f) { SetHeight((OpenedRect.y - 4) * f + 4); },
                  [this] { SetHeight(4); });
  tweenX.Dispose();
  tweenX = Stream(0.15f, &MoveCurveXClose, [this](float f) { SetWidth(OpenedRect.x * f); },
                  [this, reopenAction] {
                    if (reopenAction) reopenAction();
                    // The shrinking height stream still runs: only the width is replaced here.
                    core::Disposable shrinking = tweenY;
                    tweenY = core::Disposable();
                    OpeningAnimation(0.15f);
                    (void)shrinking;
                  });
  return engine::CompletedTask();
}

// Call this before the close it should observe. Each call installs a new source, and a close
// completes the one installed last.
engine::Task<DialogBox::ButtonActionPtr> DialogBox::Wait() {
  _closeTask = std::make_shared<engine::TaskCompletionSource<ButtonActionPtr>>();
  return _closeTask->GetTask();
}

// A closing box still counts as open: its height only shrinks to 4, and it falls below the limit
// when the width tween's end zeroes the size.
bool DialogBox::IsOpen() const {
  if (!IsActiveAndEnabled()) return false;
  const engine::RectTransform* r = WindowRect.Get();
  return r && std::fabs(r->GetRect().height) > 0.01f;
}

void DialogBox::ShowCloseButton() {
  if (auto* b = CloseButton.Get()) b->GetNode()->SetActive(true);
}

void DialogBox::HideCloseButton() {
  if (auto* b = CloseButton.Get()) b->GetNode()->SetActive(false);
}

DialogBox::DialogBox() = default;
DialogBox::~DialogBox() = default;

}  // namespace kavro::controls::dialogbox

// Sets the animator's State to 1 while the pointer is over the frame and back to 0 when it leaves;
// without an animator both handlers do nothing.
engine::media::Animator* DialogBoxCloseFrame::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void DialogBoxCloseFrame::OnPointerEnter(engine::ui::PointerEventData&) {
  if (auto* a = Animator()) a->SetInteger("State", 1);
}

void DialogBoxCloseFrame::OnPointerExit(engine::ui::PointerEventData&) {
  if (auto* a = Animator()) a->SetInteger("State", 0);
}
