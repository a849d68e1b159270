// The game's one modal dialog: title, description, labelled buttons, a close button and a
// backdrop button; opened and closed by animating the window's size along four curves.
// Wait() answers with the ButtonAction that closed it, when the closing starts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animation_curve.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "framework/action_gate.h"
#include "framework/game_shell.h"
#include "framework/observable.h"
#include "ui/widgets/buttons.h"

namespace kavro::controls::dialogbox {

enum class DialogType : std::int32_t { Normal = 0, Battle = 1, Adv = 2 };

class DialogBox : public engine::CloneableComponent<DialogBox> {
 public:
  // One button of a dialog (the shell's own type, so that the shell's dialogs are these); the
  // caller owns it and Wait() answers with this very object.
  using ButtonAction = core::ButtonAction;
  using ButtonActionPtr = core::ButtonActionPtr;

  DialogBox();
  DialogBox(const DialogBox& other);
  ~DialogBox() override;

  ::kavro::controls::dialogbox::DialogType DialogType = ::kavro::controls::dialogbox::DialogType::Normal;
  engine::Vector2 OpenedRect;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::RectTransform> TitleLayout;
  engine::Ref<engine::ui::Text> Description;
  std::vector<engine::Ref<button::TextButton>> Buttons;
  engine::Ref<core::ui::button::BaseButton> CloseButton;
  engine::Ref<core::ui::button::BaseButton> GlayoutButton;
  engine::Ref<engine::RectTransform> WindowRect;
  engine::media::AnimationCurve MoveCurveX = engine::media::AnimationCurve::Linear(0, 0, 1, 1);
  engine::media::AnimationCurve MoveCurveXClose = engine::media::AnimationCurve::Linear(0, 1, 1, 0);
  engine::media::AnimationCurve MoveCurveY = engine::media::AnimationCurve::Linear(0, 0, 1, 1);
  engine::media::AnimationCurve MoveCurveYClose = engine::media::AnimationCurve::Linear(0, 1, 1, 0);
  bool IsMuteCloseButtonSE = false;
  bool IsRectInitializeDisable = false;
  bool IsPlayingAnimation = false;
  // Told each time the box opens (not when it re-opens); the box's maker sets it, a copy starts
  // without one.
  std::function<void(DialogBox&)> OnOpened;

  // A none title or description leaves its label as it is.
  void Initialize(std::optional<std::string> title, std::optional<std::string> description,
                  const std::vector<ButtonActionPtr>& buttonActions, ButtonActionPtr closeButton, bool destroyOnClose,
                  bool isMuteCloseButtonSE);

  virtual engine::Task<void> OpenAsync();
  virtual engine::Task<void> CloseAsync(ButtonActionPtr buttonAction);
  virtual engine::Task<void> ReOpenAsync(std::function<void()> reopenAction);
  virtual void Open();
  virtual void Close(ButtonActionPtr buttonAction, bool isMuteSE, bool isForce);
  void Close() { Close(nullptr, false, false); }
  void Close(bool isMuteSE) { Close(nullptr, isMuteSE, false); }
  void ForceOpen();
  void ForceClose();
  void NoAnimationOpen();
  // Answers at the next close; an earlier pending answer is dropped and never completes.
  engine::Task<ButtonActionPtr> Wait();
  bool IsOpen() const;
  void ShowCloseButton();
  void HideCloseButton();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::media::Animator* Animator();
  void CaptureOpenedRect();
  void NotifyOpened();
  void OpeningAnimation(float duration);
  core::Disposable Stream(float duration, const engine::media::AnimationCurve* curve, std::function<void(float)> step,
                          std::function<void()> end);
  void SetWidth(float w);
  void SetHeight(float h);
  std::function<void()> GuardedAction(std::function<void()> action);
  std::function<void()> CloseListener(ButtonActionPtr buttonAction);
  engine::Task<void> CloseRoutine(ButtonActionPtr buttonAction, bool isMuteSE, bool isForce);

  engine::Ref<engine::media::Animator> _animator;
  bool _captured = false;
  bool _destroyOnClose = false;
  std::shared_ptr<engine::TaskCompletionSource<ButtonActionPtr>> _closeTask;
  // Its buttons' actions: one at a time, whatever the game's input lock.
  core::ActionGate _actions;
  core::Disposable tweenX;
  core::Disposable tweenY;
 public:
  using RefFields = engine::RefFields<&DialogBox::Title,
                                      &DialogBox::TitleLayout,
                                      &DialogBox::Description,
                                      &DialogBox::Buttons,
                                      &DialogBox::CloseButton,
                                      &DialogBox::GlayoutButton,
                                      &DialogBox::WindowRect,
                                      &DialogBox::_animator>;
};

}  // namespace kavro::controls::dialogbox

// Switches the hover state of a dialog's close frame.
class DialogBoxCloseFrame : public engine::CloneableComponent<DialogBoxCloseFrame>,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerExitHandler {
 public:
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override { _animator.Reset(); }

 private:
  engine::media::Animator* Animator();
  engine::Ref<engine::media::Animator> _animator;
 public:
  using RefFields = engine::RefFields<&DialogBoxCloseFrame::_animator>;
};
