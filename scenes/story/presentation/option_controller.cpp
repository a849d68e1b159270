/*
 * Connects the sliders and toggles of the options panel with the user's settings. The first
 * OnEnable hides the message window and loads the controls through UpdateValue; after that
 * SetSliderValue and SetToggle carry one changed control at a time back into the settings. A reset
 * goes through a confirmation box, restores the defaults and runs UpdateValue again. Close brings
 * the window back, waits for the closing animation and then saves.
 */
#include "scenes/story/presentation/option_controller.h"

#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/message_box.h"
#include "framework/mono_behaviour_extensions.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/adv_scene.h"

namespace kavro::scenes::adv {
namespace {

constexpr const char* kNotApplied = "変更結果が反映されていません!";

// Maps a normalized setting onto the slider's own range. With a range of 1 to 5, 0.25 gives 2, or
// 4 when reversed, because t becomes 0.75.
float SliderFromNormalized(const engine::ui::Slider& s, float normalized, bool reversed) {
  const float t = reversed ? 1 - normalized : normalized;
  return s.MinValue() + (s.MaxValue() - s.MinValue()) * t;
}

float NormalizedFromSlider(const engine::ui::Slider& s, bool reversed) {
  const float range = s.MaxValue() - s.MinValue();
  const float t = range != 0 ? (s.Value() - s.MinValue()) / range : 0;
  return reversed ? 1 - t : t;
}

}  // namespace

// Takes the shared instance whenever the cached reference is empty. The result can still be null,
// so callers check it.
core::UserSettingsManager* OptionController::Settings() {
  if (!_settings) _settings = core::UserSettingsManager::Instance;
  return _settings.Get();
}

void OptionController::OnEnable() {
  // Only the first showing hides the window and reads the settings; later ones keep the controls.
  if (_shownOnce) return;
  _shownOnce = true;
  if (::adv::manager::ADVManager* m = ::adv::manager::ADVManager::Instance()) {
    // Paired with Close, which sets Active again and calls ShowWindowByUser.
    m->HideWindowByUser(nullptr);
    m->Active = false;
  }
  UpdateValue();
}

void OptionController::UpdateValue() {
  core::UserSettingsManager* s = Settings();
  if (!s) return;
  // Sets the slider without notifying, so loading a value does not come back through a change
  // handler as if the user had moved it.
  auto slider = [](const engine::Ref<Slider>& ref, float normalized, bool reversed = false) {
    if (Slider* sl = ref.Get()) sl->SetValueWithoutNotify(SliderFromNormalized(*sl, normalized, reversed));
  };
  auto toggle = [](const engine::Ref<engine::ui::Toggle>& ref, bool on) {
    if (engine::ui::Toggle* t = ref.Get()) t->SetIsOn(on);
  };
  slider(Bgm, s->NormalizedBGMVolume());
  slider(Voice, s->NormalizedVoiceVolume());
  slider(AdvSoundEffect, s->NormalizedSEVolume());
  slider(SytemSoundEffect, s->NormalizedSystemSEVolume());
  // Both toggles of a pair are set, to opposite states. A true AutoTapStop or AutoShowNextText
  // lights the OFF toggle, while a true ChoiceAutoContinue lights the ON toggle; SetToggle has to
  // keep the same directions.
  toggle(AutoMotionOFF, s->AutoTapStop);
  toggle(AutoTextMotionOFF, s->AutoShowNextText);
  toggle(AutoChoicedMotionOFF, !s->ChoiceAutoContinue);
  toggle(AutoMotionON, !s->AutoTapStop);
  toggle(AutoTextMotionON, !s->AutoShowNextText);
  toggle(AutoChoicedMotionON, s->ChoiceAutoContinue);
  toggle(VoiceCutON, s->VoiceCut);
  toggle(VoiceCutOFF, !s->VoiceCut);
  toggle(TextFastForward3DTouch, s->IsActive3DTouch);
  toggle(TextFastForwardLongTap, !s->IsActive3DTouch);
  toggle(VoiceLinkON, s->IsVoiceLink);
  toggle(VoiceLinkOFF, !s->IsVoiceLink);
  slider(TextSpeed, s->NormalizedTextShowInterval());
  // The one reversed slider: a higher normalized skip speed puts the handle nearer the minimum.
  // SetSliderValue passes the same flag when it reads the slider back.
  slider(SkipSpeed, s->NormalizedSkipSpeed(), true);
  slider(AutoSpeed, s->NormalizedAutoModeWaitTimeChar());
}

void OptionController::SetSliderValue(Slider* slider) {
  core::UserSettingsManager* s = Settings();
  if (!s || !slider) return;
  // The setting is stored even without a sound manager; only the call that applies the new volume
  // to the sound is left out.
  const bool sound = SoundManager() != nullptr;
  if (slider == Bgm.Get()) {
    s->SetNormalizedBGMVolume(NormalizedFromSlider(*slider, false));
    if (sound) core::SoundManager::UpdateBGMVolume();
  } else if (slider == Voice.Get()) {
    s->SetNormalizedVoiceVolume(NormalizedFromSlider(*slider, false));
    if (sound) core::SoundManager::UpdateVoiceVolume();
  } else if (slider == AdvSoundEffect.Get()) {
    s->SetNormalizedSEVolume(NormalizedFromSlider(*slider, false));
    if (sound) core::SoundManager::UpdateADVSEVolume();
  } else if (slider == SytemSoundEffect.Get()) {
    s->SetNormalizedSystemSEVolume(NormalizedFromSlider(*slider, false));
    if (sound) core::SoundManager::UpdateSystemSEVolume();
  } else if (slider == TextSpeed.Get()) {
    s->SetNormalizedTextShowInterval(NormalizedFromSlider(*slider, false));
  } else if (slider == AutoSpeed.Get()) {
    s->SetNormalizedAutoModeWaitTimeChar(NormalizedFromSlider(*slider, false));
  } else if (slider == SkipSpeed.Get()) {
    s->SetNormalizedSkipSpeed(NormalizedFromSlider(*slider, true));
  } else {
    core::Debug::LogWarning(kNotApplied);
  }
}

void OptionController::SetToggle(engine::ui::Toggle* toggle) {
  core::UserSettingsManager* s = Settings();
  if (!s || !toggle) return;
  // One toggle of each pair writes the setting, since its partner holds the opposite state. The
  // partner matches no branch here, so passing it changes nothing and logs the warning.
  const bool on = toggle->IsOn();
  if (toggle == VoiceCutON.Get()) {
    s->VoiceCut = on;
  } else if (toggle == AutoMotionON.Get()) {
    s->AutoTapStop = !on;
  } else if (toggle == AutoTextMotionON.Get()) {
    s->AutoShowNextText = !on;
  } else if (toggle == AutoChoicedMotionOFF.Get()) {
    s->ChoiceAutoContinue = !on;
  } else if (toggle == TextFastForward3DTouch.Get()) {
    s->IsActive3DTouch = on;
  } else if (toggle == VoiceLinkON.Get()) {
    s->IsVoiceLink = on;
  } else {
    core::Debug::LogWarning(kNotApplied);
  }
}

void OptionController::PlayToggleSE() { engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE002.wav")); }

void OptionController::OnTapInitializeButton() {
  ADVScene* host = ADVScene::Instance;
  if (!host) return;
  // The box can be answered after this panel is gone, so the reset is wrapped to do nothing then.
  auto reset = engine::WhileAlive(this, [](OptionController* o) { engine::Forget(o->ResetToDefaults()); });
  // ResetToDefaults plays its own sound, and the reset button mutes the box's closing sound. The
  // cancel button carries no action.
  core::OpenMessageBox("初期設定に戻しますか？",
                       {core::MakeButton("初期設定に戻す", reset, {.muteCloseSE = true}), core::MakeButton("キャンセル")},
                       host->BoxOptions(DialogPrefab.Get()));
}

engine::Task<void> OptionController::ResetToDefaults() {
  // The sound is awaited first, so the settings and the controls change only after that task
  // completes.
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  if (core::UserSettingsManager* s = Settings()) s->SetDefaultValue(-1);
  UpdateValue();
}

engine::Task<void> OptionController::Close() {
  auto* animator = GetNode()->GetComponent<engine::media::Animator>();
  if (animator) animator->SetTrigger("Close");
  // The story's window returns before the wait below, so it is back while the panel is still
  // animating out.
  if (::adv::manager::ADVManager* m = ::adv::manager::ADVManager::Instance()) {
    m->Active = true;
    m->ShowWindowByUser();
  }
  if (animator) co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Closed", 0);
  // Deactivated only after the animation has reached "Closed"; sooner would cut it off. A panel
  // without an animator goes away at once.
  GetNode()->SetActive(false);
  if (core::UserSettingsManager* s = Settings()) s->SaveAllSettings();
}

// Defaulted here and not in the header, so their bodies are generated in this file alone.
OptionController::OptionController() = default;
OptionController::OptionController(const OptionController&) = default;
OptionController::~OptionController() = default;

}  // namespace kavro::scenes::adv
