/*
 * Turns pointer events into clicks, long taps, sounds and scene changes. On BaseButton a press
 * starts a timed wait; if it runs out while touched, the long tap fires and the click that follows
 * is swallowed, while a release cancels the wait. A gate shared by clicks and long taps keeps one
 * from starting while another is being handled. The scene buttons replace only the click action,
 * and the sound components attach listeners to a button on the same object.
 */
#include "ui/widgets/buttons.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/input_ex.h"
#include "framework/scene_data.h"
#include "framework/sound_manager.h"

namespace core::ui::button {
namespace {

// Numbers 1 to 30 give names such as main_SE008 for 8; others give an empty string, which later
// steps read as no sound.
std::string SoundName(int number) {
  if (number < 1 || number > 30) return {};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "main_SE%03d", number);
  return buffer;
}

std::string AddressOf(const std::string& name) { return name.empty() ? std::string() : "SE/" + name + ".wav"; }

}  // namespace

std::string BaseButton::SETypeName(SEType type) { return SoundName(static_cast<int>(type)); }

// The gate, the animator reference, the running wait and the long tap flag are not copied, so a
// clone made during a press starts unpressed.
BaseButton::BaseButton(const BaseButton& other)
    : CloneableComponent(other),
      Event(other.Event),
      LongTapEvent(other.LongTapEvent),
      Tapped(other.Tapped),
      LongTapTime(other.LongTapTime),
      EnableLongTap(other.EnableLongTap),
      Disable(other.Disable),
      SelectSeType(other.SelectSeType),
      SelectLongTapSeType(other.SelectLongTapSeType),
      DisableSelectSeType(other.DisableSelectSeType) {}

engine::media::Animator* BaseButton::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

// The long tap flag picks between the two enabled sounds. The last choice serves disabled buttons,
// and also enabled ones whose own sound is set to none.
std::string BaseButton::SystemSeAddress() const {
  if (SelectLongTapSeType != SEType::none && !Disable && _isLongTap) return AddressOf(SETypeName(SelectLongTapSeType));
  if (SelectSeType != SEType::none && !Disable && !_isLongTap) return AddressOf(SETypeName(SelectSeType));
  if (DisableSelectSeType != SEType::none) return AddressOf(SETypeName(DisableSelectSeType));
  return {};
}

void BaseButton::PlaySe() {
  const std::string address = SystemSeAddress();
  if (address.empty()) return;
  engine::Forget(SoundManager::PlaySystemSE(address, -1, 1, {}));
}

void BaseButton::OnClick() {
  if (!Disable) Event.Invoke();
}

// The sound plays even when the button is disabled; only the event is held back.
void BaseButton::OnLongTap() {
  auto pass = _gate.Take();
  if (!pass) return;
  PlaySe();
  if (!Disable) LongTapEvent.Invoke();
}

void BaseButton::OnPointerDown(engine::ui::PointerEventData&) {
  if (engine::media::Animator* a = Animator(); a && !Disable) a->SetBool("Press", true);
  if (EnableLongTap) {
    // Ends any earlier wait, so a second press cannot leave two running.
    StopPressing();
    _pressingRoutine = std::make_shared<engine::CancellationTokenSource>();
    engine::Forget(Pressing(_pressingRoutine->Token()));
  }
}

void BaseButton::OnPointerUp(engine::ui::PointerEventData&) {
  if (engine::media::Animator* a = Animator(); a && !Disable) a->SetBool("Press", false);
  if (EnableLongTap) StopPressing();
}

// Leaving the button resets only the animation; the long tap wait is ended by release, a new press
// or destruction.
void BaseButton::OnPointerExit(engine::ui::PointerEventData&) {
  if (engine::media::Animator* a = Animator(); a && !Disable) a->SetBool("Press", false);
}

void BaseButton::OnPointerClick(engine::ui::PointerEventData&) {
  if (!_gate.IsFree()) return;
  // The release after a long tap also arrives as a click. The flag swallows that one and is
  // cleared, so the next click counts as usual.
  if (_isLongTap) {
    _isLongTap = false;
    return;
  }
  auto pass = _gate.Take();
  PlaySe();
  // Tapped fires for disabled buttons as well, whereas OnClick checks Disable before invoking
  // Event.
  Tapped.Invoke();
  OnClick();
}

void BaseButton::OnDestroy() {
  StopPressing();
  _animator.Reset();
}

// Cancelling makes the Delay in Pressing throw, which ends that coroutine without a long tap. Does
// nothing when no wait is running.
void BaseButton::StopPressing() {
  if (!_pressingRoutine) return;
  _pressingRoutine->Cancel();
  _pressingRoutine.reset();
}

engine::Task<void> BaseButton::Pressing(engine::CancellationToken token) {
  // The wait belongs to the button: it stops when its object goes away.
  engine::LivenessGuard guard(std::function<bool()>(
      engine::WhileAlive(this, [](BaseButton* b) { return b->IsActiveAndEnabled(); })));
  // Seconds become whole milliseconds by rounding: 0.7f is slightly below 0.7, so cutting off
  // would give 699 instead of 700.
  const auto ms = static_cast<std::int64_t>(std::llround(static_cast<double>(LongTapTime) * 1000.0));
  try {
    co_await engine::Delay(std::chrono::milliseconds(ms), token, guard);
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // Only a finger makes a long tap; a mouse never does.
  if (kavro::scenes::game::InputEx::touchCount() > 0) {
    // Set before OnLongTap because SystemSeAddress reads the flag to choose the long tap sound.
    _isLongTap = true;
    OnLongTap();
  }
}

void ChangeScene::OnClick() { engine::Forget(Exec(false)); }

// The address template is filled in at the click, so it reflects the bound data of that moment.
engine::Task<void> ChangeScene::Exec(bool force) {
  std::string address = binding::DataBinding::Template(Address, nullptr);
  co_await GameManager::ChangeScene(std::move(address), std::make_shared<SceneData>(), GameManager::LoadingType::Fast,
                                    force);
}

void NextScene::OnClick() {
  engine::Forget(GameManager::NextScene(binding::DataBinding::Template(Address, nullptr), nullptr,
                                        GameManager::LoadingType::Fast));
}

void BackScene::OnClick() {
  engine::Forget(GameManager::BackScene(binding::DataBinding::Template(Data, nullptr), GameManager::LoadingType::Fast));
}

void UIButton::OnPointerClick(engine::ui::PointerEventData& eventData) { engine::Forget(Clicked(eventData)); }

// Takes the event by value: the caller's reference may be gone when the coroutine resumes after
// the sound.
engine::Task<void> UIButton::Clicked(engine::ui::PointerEventData eventData) {
  if (!_gate.IsFree()) co_return;
  if (!IsInteractable()) co_await SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1, {});
  // Taken after the wait.
  auto pass = _gate.Take();
  // Another click may have taken the gate while this one waited for the sound, so the check at the
  // top is not enough.
  if (!pass) co_return;
  Button::OnPointerClick(eventData);
}

void UIButton::OnSubmit(engine::ui::BaseEventData& eventData) {
  auto pass = _gate.Take();
  if (!pass) return;
  Button::OnSubmit(eventData);
}

BaseButton::BaseButton() = default;
BaseButton::~BaseButton() = default;

UIButton::UIButton() = default;
UIButton::UIButton(const UIButton&) = default;
UIButton::~UIButton() = default;

}  // namespace core::ui::button

namespace kavro::controls::button {

void TextButton::SetText(std::string text, bool supportRichText) {
  if (engine::ui::Text* t = Text.Get()) {
    t->text = std::move(text);
    t->richText = supportRichText;
  }
}

// Sets both colours on every update, so a colour set elsewhere does not last. If either part is
// missing, neither is tinted.
void TextButton::Update() {
  engine::ui::Text* t = Text.Get();
  engine::ui::Image* f = Frame.Get();
  if (!t || !f) return;
  const engine::Color tint{1, 1, 1, Disable ? 0.4f : 1.0f};
  t->color = tint;
  f->color = tint;
}

TextButton::TextButton() = default;
TextButton::TextButton(const TextButton&) = default;
TextButton::~TextButton() = default;

}  // namespace kavro::controls::button

namespace kavro::controls::button::sescript {
namespace {

// Script values start at 0, one below the sound numbers: 0 gives SE/main_SE001.wav, 29 gives
// number 030, and -1 gives an empty address.
std::string ScriptAddress(ScriptSEType type) {
  const int n = static_cast<int>(type) + 1;
  if (n < 1 || n > 30) return {};
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "SE/main_SE%03d.wav", n);
  return buffer;
}

void Play(const std::string& address) {
  if (!address.empty()) engine::Forget(core::SoundManager::PlaySystemSE(address, -1, 1, {}));
}

engine::Task<void> Preload(std::string address) { co_await core::SoundManager::PreloadSE(std::move(address)); }

}  // namespace

std::string ScriptSETypeName(ScriptSEType type) {
  const std::string a = ScriptAddress(type);
  // Drops the 3 characters of the folder and the 4 of the extension: SE/main_SE008.wav has 17,
  // which leaves the 10 of main_SE008.
  return a.empty() ? a : a.substr(3, a.size() - 7);
}

std::string BaseButtonSE::Address() const { return ScriptAddress(SelectSeType); }
void BaseButtonSE::PlaySe() { Play(Address()); }
void BaseButtonSE::Awake() {
  // The listener is tied to this component's life, so the button can outlive it without calling a
  // destroyed object.
  if (auto* b = GetComponent<core::ui::button::BaseButton>()) b->Event.AddFeedbackListener(engine::WhileAlive(this, &BaseButtonSE::PlaySe));
  engine::Forget(Preload(Address()));
}

std::string ButtonSE::Address() const { return ScriptAddress(SelectSeType); }
void ButtonSE::PlaySe() { Play(Address()); }
void ButtonSE::Awake() {
  if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.AddFeedbackListener(engine::WhileAlive(this, &ButtonSE::PlaySe));
  engine::Forget(Preload(Address()));
}

void TextButtonSE::PlaySe() {
  // Reads the state at each tap, as it may have changed since Awake; if the button is gone, the
  // last known state decides.
  if (TextButton* b = _button.Get()) _disable = b->Disable;
  Play(ScriptAddress(_disable ? DisableSelectSeType : SelectSeType));
}

void TextButtonSE::Awake() {
  _button = GetComponent<TextButton>();
  if (TextButton* b = _button.Get()) {
    _disable = b->Disable;
    // Listens to Tapped rather than Event, because BaseButton raises Tapped for disabled clicks
    // too and the disabled sound depends on that.
    b->Tapped.AddListener(engine::WhileAlive(this, &TextButtonSE::PlaySe));
  }
}

}  // namespace kavro::controls::button::sescript
