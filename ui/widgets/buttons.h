// The game's buttons: sounds chosen by a sound type, a "Press" animation, an optional long tap,
// the global input lock and a re-entry guard; navigation buttons; the text button of the dialog
// box; a toolkit button with a refusal sound; and three scripts that add a tap sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/control.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "framework/action_gate.h"
#include "engine/ui/ui_event.h"

namespace core::ui::button {

class BaseButton : public engine::CloneableComponent<BaseButton>,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IPointerClickHandler,
                   public engine::ui::IPointerExitHandler,
                   public engine::ui::IControl {
 public:
  // Layouts store these numbers; `none` plays nothing.
  enum class SEType : std::int32_t {
    none = 0,
    main_SE001 = 1,
    main_SE002 = 2,
    main_SE003 = 3,
    main_SE004 = 4,
    main_SE005 = 5,
    main_SE006 = 6,
    main_SE007 = 7,
    main_SE008 = 8,
    main_SE009 = 9,
    main_SE010 = 10,
    main_SE011 = 11,
    main_SE012 = 12,
    main_SE013 = 13,
    main_SE014 = 14,
    main_SE015 = 15,
    main_SE016 = 16,
    main_SE017 = 17,
    main_SE018 = 18,
    main_SE019 = 19,
    main_SE020 = 20,
    main_SE021 = 21,
    main_SE022 = 22,
    main_SE023 = 23,
    main_SE024 = 24,
    main_SE025 = 25,
    main_SE026 = 26,
    main_SE027 = 27,
    main_SE028 = 28,
    main_SE029 = 29,
    main_SE030 = 30
  };
  // "main_SE001" .. "main_SE030"; empty for `none` and unknown values.
  static std::string SETypeName(SEType type);

  BaseButton();
  BaseButton(const BaseButton& other);
  ~BaseButton() override;

  engine::ui::UIEvent<> Event;
  engine::ui::UIEvent<> LongTapEvent;
  // Raised by every accepted tap before the click, disabled or not; the layouts never set it
  // (the sound scripts listen here).
  engine::ui::UIEvent<> Tapped;
  float LongTapTime = 0.7f;
  bool EnableLongTap = false;
  bool Disable = false;
  SEType SelectSeType = SEType::none;
  SEType SelectLongTapSeType = SEType::none;
  SEType DisableSelectSeType = SEType::none;

  // A disabled button still takes a press (its refusal sound).
  bool AcceptsPress() const override { return true; }
  bool ShowsDisabled() const override { return Disable; }
  // The click's or the long tap's listeners; the kinds below act by themselves.
  bool HasAction() const override {
    return Event.HasActions() || (EnableLongTap && LongTapEvent.HasActions());
  }
  bool HasLayoutBuiltListener() const override {
    return Event.HasLayoutBuiltListener() || LongTapEvent.HasLayoutBuiltListener();
  }

  // "SE/<name>.wav" of the sound to play now, or empty.
  std::string SystemSeAddress() const;
  void PlaySe();
  virtual void OnClick();
  void OnLongTap();
  bool IsLongTap() const { return _isLongTap; }

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override;

 protected:
  engine::media::Animator* Animator();

 private:
  engine::Task<void> Pressing(engine::CancellationToken token);
  void StopPressing();

  engine::Ref<engine::media::Animator> _animator;
  bool _isLongTap = false;
  std::shared_ptr<engine::CancellationTokenSource> _pressingRoutine;
  core::ActionGate _gate;
 public:
  using RefFields = engine::RefFields<&BaseButton::_animator>;
};

// Changes the screen to the expanded `Address` with the fast overlay and an empty bag.
class ChangeScene : public engine::CloneableComponent<ChangeScene, BaseButton> {
 public:
  std::string Address;
  void OnClick() override;
  bool HasAction() const override { return !Address.empty() || BaseButton::HasAction(); }
  engine::Task<void> Exec(bool force);
};

// Moves on to the expanded `Address`, keeping the current screen on the back stack.
class NextScene : public engine::CloneableComponent<NextScene, BaseButton> {
 public:
  std::string Address;
  void OnClick() override;
  bool HasAction() const override { return !Address.empty() || BaseButton::HasAction(); }
};

// Goes back, handing the expanded `Data` to the previous screen.
class BackScene : public engine::CloneableComponent<BackScene, BaseButton> {
 public:
  std::string Data;
  void OnClick() override;
  bool HasAction() const override { return true; }
};

// A toolkit button that keeps the input guard and refuses a non-interactable tap audibly.
class UIButton : public engine::CloneableComponent<UIButton, engine::ui::Button> {
 public:
  UIButton();
  UIButton(const UIButton&);
  ~UIButton() override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnSubmit(engine::ui::BaseEventData& eventData) override;

 private:
  engine::Task<void> Clicked(engine::ui::PointerEventData eventData);
  core::ActionGate _gate;
};

}  // namespace core::ui::button

namespace kavro::controls::button {

// A labelled button with a frame; dims both while disabled.
class TextButton : public engine::CloneableComponent<TextButton, core::ui::button::BaseButton> {
 public:
  TextButton();
  TextButton(const TextButton&);
  ~TextButton() override;
  engine::Ref<engine::ui::Text> Text;
  engine::Ref<engine::ui::Image> Frame;
  void SetText(std::string text, bool supportRichText);
  void Update() override;
  using RefFields = engine::RefFields<&TextButton::Text, &TextButton::Frame>;
};

}  // namespace kavro::controls::button

namespace kavro::controls::button::sescript {

// Sound types of the scripts: the same names numbered from 0, without `none`.
enum class ScriptSEType : std::int32_t {
    main_SE001 = 0,
    main_SE002 = 1,
    main_SE003 = 2,
    main_SE004 = 3,
    main_SE005 = 4,
    main_SE006 = 5,
    main_SE007 = 6,
    main_SE008 = 7,
    main_SE009 = 8,
    main_SE010 = 9,
    main_SE011 = 10,
    main_SE012 = 11,
    main_SE013 = 12,
    main_SE014 = 13,
    main_SE015 = 14,
    main_SE016 = 15,
    main_SE017 = 16,
    main_SE018 = 17,
    main_SE019 = 18,
    main_SE020 = 19,
    main_SE021 = 20,
    main_SE022 = 21,
    main_SE023 = 22,
    main_SE024 = 23,
    main_SE025 = 24,
    main_SE026 = 25,
    main_SE027 = 26,
    main_SE028 = 27,
    main_SE029 = 28,
    main_SE030 = 29
};
std::string ScriptSETypeName(ScriptSEType type);

class BaseButtonSE : public engine::CloneableComponent<BaseButtonSE> {
 public:
  using SEType = ScriptSEType;
  SEType SelectSeType = SEType::main_SE001;
  std::string Address() const;
  void PlaySe();
  void Awake() override;
};

class ButtonSE : public engine::CloneableComponent<ButtonSE> {
 public:
  using SEType = ScriptSEType;
  SEType SelectSeType = SEType::main_SE001;
  std::string Address() const;
  void PlaySe();
  void Awake() override;
};

class TextButtonSE : public engine::CloneableComponent<TextButtonSE> {
 public:
  using SEType = ScriptSEType;
  SEType SelectSeType = SEType::main_SE001;
  SEType DisableSelectSeType = SEType::main_SE001;
  // The disabled sound plays when the button is disabled at the tap.
  void PlaySe();
  void Awake() override;

 private:
  engine::Ref<TextButton> _button;
  bool _disable = false;
 public:
  using RefFields = engine::RefFields<&TextButtonSE::_button>;
};

}  // namespace kavro::controls::button::sescript
