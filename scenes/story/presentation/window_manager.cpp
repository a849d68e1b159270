/*
 * Shows, hides and fills the story's message window. Lines from the story go to the message and
 * name controllers picked by the manager's current MessageMode, while fades work on the canvas
 * groups and the text label. Show and Hide each take a new number from _windowFade, and their
 * callbacks compare it so that an older fade cannot overwrite a newer one. Component references
 * are looked up on first use and kept until OnDestroy. Callers' continuations run even when a step
 * has nothing to work on, so the story does not get stuck on a fade.
 */
#include "scenes/story/presentation/window_manager.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "framework/debug.h"
#include "framework/save_manager.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/presentation/fade.h"

namespace adv {
namespace {

float LabelAlphaFadingIn(float e) { return e <= 0.5f ? 0 : 2 * e - 1; }
// The reverse order: the label is gone by half time, before the window is. e = 0.25 gives 0.5, and
// 0.5 onwards gives 0.
float LabelAlphaFadingOut(float e) { return e < 0.5f ? 1 - 2 * e : 0; }

void SetLabelAlpha(engine::ui::Text* label, float alpha) {
  if (!label) return;
  label->color.a = alpha;
  // The alpha is written straight into the colour field, so the label has to be told to rebuild
  // its vertices.
  label->SetVerticesDirty();
}

}  // namespace

void WindowManager::Start() {
  // The manager keeps a plain pointer to this window, which OnDestroy has to take out again.
  if (manager::ADVManager* m = manager::ADVManager::Instance()) m->MessageReceivers.push_back(this);
}

void WindowManager::OnDestroy() {
  if (manager::ADVManager* m = manager::ADVManager::Instance()) {
    // The list holds interface pointers, so the window is converted to the same type before
    // comparing.
    std::erase(m->MessageReceivers, static_cast<commands::IMessageReceiver*>(this));
  }
  _messagePlate.Reset();
  _namePlate.Reset();
  _textOutline.Reset();
  _windowGroup.Reset();
  _messageTextComponent.Reset();
  // Lets a later CacheReferences look everything up afresh.
  _cached = false;
}

// Falls back to 0 when there is no manager or the mode has no entry: mode 2 with two controllers
// gives 0. It also returns 0 for a count of 0, so callers rule out an empty list first.
int WindowManager::CurrentIndex(size_t count) const {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  if (m && m->MessageMode >= 0 && static_cast<size_t>(m->MessageMode) < count) return m->MessageMode;
  return 0;
}

// Inside this class the bare name MessageController means the member list, which is why the type
// is written with its namespace.
adv::MessageController* WindowManager::messageController() const {
  if (MessageController.empty()) return nullptr;
  return MessageController[static_cast<size_t>(CurrentIndex(MessageController.size()))].Get();
}

NameController* WindowManager::nameController() const {
  if (NameControllers.empty()) return nullptr;
  return NameControllers[static_cast<size_t>(CurrentIndex(NameControllers.size()))].Get();
}

// Takes the mode from the caller instead of the manager, with the same fallback to the first
// entry. An empty list gives null.
manager::IMessageController* WindowManager::messageController(int messageMode) {
  if (MessageController.empty()) return nullptr;
  const size_t i = messageMode >= 0 && static_cast<size_t>(messageMode) < MessageController.size()
                       ? static_cast<size_t>(messageMode)
                       : 0;
  return MessageController[i].Get();
}

manager::INameController* WindowManager::nameController(int messageMode) {
  if (NameControllers.empty()) return nullptr;
  const size_t i = messageMode >= 0 && static_cast<size_t>(messageMode) < NameControllers.size()
                       ? static_cast<size_t>(messageMode)
                       : 0;
  return NameControllers[i].Get();
}

void WindowManager::CacheReferences() {
  if (_cached) return;
  // Set before the lookups and regardless of their outcome: a component that is not found stays
  // null and is not searched for again, so users of these references check them.
  _cached = true;
  _windowGroup = GetNode()->GetComponent<engine::ui::CanvasGroup>();
  if (adv::MessageController* message = messageController()) {
    _messagePlate = message->GetNode()->GetComponent<engine::ui::Image>();
    if (message->uiText) {
      _messageTextComponent = message->uiText;
      _textOutline = message->uiText->GetNode()->GetComponent<engine::ui::Outline>();
    }
  }
  if (NameController* name = nameController()) _namePlate = name->GetNode()->GetComponent<engine::ui::Image>();
}

engine::ui::CanvasGroup* WindowManager::WindowGroup() {
  CacheReferences();
  return _windowGroup.Get();
}

engine::ui::Text* WindowManager::Label() {
  CacheReferences();
  return _messageTextComponent.Get();
}

float WindowManager::CanvasAlpha() const {
  // Being const, this cannot fill the cache, so it looks the group up itself while the cached
  // reference is empty. A window without a group counts as fully opaque.
  const auto* group = _windowGroup ? _windowGroup.Get() : GetNode()->GetComponent<engine::ui::CanvasGroup>();
  return group ? group->alpha : 1;
}

void WindowManager::Show(manager::Callback next, float time, bool messageShow, bool resetText) {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  engine::ui::CanvasGroup* group = WindowGroup();
  // A window that is already fully visible is not faded again: the continuation runs at once, and
  // the text is left as it is even with resetText. After a temporary hide the alpha is 0, so the
  // full path below is taken although _isActive is still true.
  if (m && _isActive && !m->IsHideWindowByUser && group && group->alpha >= 1) {
    if (next) next();
    return;
  }
  if (group) {
    // The fade starts from transparent, even when it interrupts another one. Input is accepted
    // from its beginning, whereas Hide takes input away only at its end.
    group->alpha = 0;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
  // Set before the fade, so that a Hide arriving halfway is carried out and not dismissed as
  // already hidden.
  _isActive = true;
  if (StorySkipping()) time = 0;
  if (resetText) {
    if (adv::MessageController* message = messageController(); message && message->uiText) message->uiText->SetText("");
  }
  // The continuation runs even when the window is gone; the window's own steps do not, nor do
  // they once a later show or hide has taken the window over.
  const int fade = ++_windowFade;
  // Sets the exact final values, whatever the last fade step left behind.
  auto shown = engine::WhileAlive(this, [fade](WindowManager* w) {
    engine::ui::CanvasGroup* g = w->WindowGroup();
    engine::ui::Text* label = w->Label();
    if (!g || !label || fade != w->_windowFade) return;
    g->alpha = 1;
    SetLabelAlpha(label, 1);
  });
  // Kept apart from the step above because it runs after the continuation. If the continuation has
  // called Show or Hide, the fade number has moved on and the message is left to that call.
  auto textShown = engine::WhileAlive(this, [messageShow, fade](WindowManager* w) {
    if (!messageShow || fade != w->_windowFade) return;
    if (adv::MessageController* message = w->messageController()) {
      message->SetAlpha(1);
      message->GetNode()->SetActive(true);
    }
  });
  Fade(
      this, time,
      engine::WhileAlive(this,
                         [messageShow, fade](WindowManager* w, float e) {
                           engine::ui::CanvasGroup* g = w->WindowGroup();
                           engine::ui::Text* label = w->Label();
                           if (!g || !label || fade != w->_windowFade) return;
                           // At e = 0.75 the window and message are at 0.75 and the label at 0.5.
                           g->alpha = e;
                           if (messageShow) {
                             if (adv::MessageController* message = w->messageController()) {
                               message->SetAlpha(e);
                               message->GetNode()->SetActive(true);
                             }
                           }
                           SetLabelAlpha(label, LabelAlphaFadingIn(e));
                         }),
      [shown, next, textShown]() mutable {
        shown();
        if (next) next();
        textShown();
      });
}

void WindowManager::Hide(manager::Callback onNext, bool isTemporary, float fadeOutSpeed) {
  if (!_isActive) {
    core::Debug::LogWarning("Window already hidden.");
    // Nothing is left to fade, but the caller still gets its continuation.
    if (onNext) onNext();
    return;
  }
  if (StorySkipping()) fadeOutSpeed = 0;
  // The continuation runs even when the window is gone; the window's own steps do not, nor do
  // they once a later show or hide has taken the window over.
  const int fade = ++_windowFade;
  // A temporary hide leaves _isActive, the input settings and the child nodes as they are; only
  // the alphas and this flag change.
  auto hiddenForNow = engine::WhileAlive(this, [](WindowManager* w) { w->isTemporaryHidden = true; });
  auto hidden = engine::WhileAlive(this, [fade](WindowManager* w) {
    if (fade != w->_windowFade) return;
    engine::ui::CanvasGroup* g = w->WindowGroup();
    NameController* name = w->nameController();
    adv::MessageController* message = w->messageController();
    engine::ui::Text* label = w->Label();
    // The parts are switched off together or not at all: if one is missing, all of them keep their
    // state, and only _isActive below still changes.
    if (g && name && message && label) {
      g->alpha = 0;
      name->SetAlpha(0);
      message->SetAlpha(0);
      SetLabelAlpha(label, 0);
      name->HideImmediate();
      g->interactable = false;
      g->blocksRaycasts = false;
      name->GetNode()->SetActive(false);
      message->GetNode()->SetActive(false);
    }
    // A window hidden in full is shown again only by Show.
    w->_isActive = false;
  });
  Fade(
      this, fadeOutSpeed,
      engine::WhileAlive(this,
                         [isTemporary, fade](WindowManager* w, float e) {
                           if (fade != w->_windowFade) return;
                           engine::ui::CanvasGroup* g = w->WindowGroup();
                           engine::ui::Text* label = w->Label();
                           if (isTemporary) {
                             // A temporary hide does not fade: the alphas drop to 0 at the first
                             // step, and the duration only delays the continuation.
                             if (g) g->alpha = 0;
                             SetLabelAlpha(label, 0);
                           } else {
                             // At e = 0.25 the window is at 0.75 and the label already at 0.5.
                             if (g) g->alpha = 1 - e;
                             SetLabelAlpha(label, LabelAlphaFadingOut(e));
                           }
                         }),
      [onNext, isTemporary, hiddenForNow, hidden]() mutable {
        if (isTemporary) {
          if (onNext) onNext();
          hiddenForNow();
          return;
        }
        // The window is closed before the continuation runs, so a continuation that calls Show
        // finds _isActive false and starts a proper fade. The temporary branch above works the
        // other way round and sets its flag after the continuation.
        hidden();
        if (onNext) onNext();
      });
}

// Fades the texts' own group over 0.2 s, or at once while skipping. It leaves the window group,
// _isActive and _windowFade alone, so it does not cancel a running Show or Hide.
void WindowManager::ShowTexts() {
  Fade(
      this, StorySkipping() ? 0 : 0.2f,
      engine::WhileAlive(this,
                         [](WindowManager* w, float e) {
                           if (!w->textsGroup || !w->Label()) return;
                           w->textsGroup->alpha = e;
                           SetLabelAlpha(w->Label(), LabelAlphaFadingIn(e));
                         }),
      engine::WhileAlive(this, [](WindowManager* w) {
        if (!w->textsGroup || !w->Label()) return;
        w->textsGroup->alpha = 1;
        SetLabelAlpha(w->Label(), 1);
      }));
}

void WindowManager::HideTexts(manager::Callback onNext) {
  // The continuation runs even when the window is gone; the window's own steps do not.
  auto hidden = engine::WhileAlive(this, [](WindowManager* w) {
    NameController* name = w->nameController();
    adv::MessageController* message = w->messageController();
    // As in Hide, one missing part leaves all of them untouched; the caller's continuation runs
    // all the same.
    if (!w->textsGroup || !name || !message || !w->Label()) return;
    w->textsGroup->alpha = 0;
    name->SetAlpha(0);
    message->SetAlpha(0);
    SetLabelAlpha(w->Label(), 0);
    name->HideImmediate();
    name->GetNode()->SetActive(false);
    message->GetNode()->SetActive(false);
  });
  Fade(
      this, StorySkipping() ? 0 : 0.2f,
      engine::WhileAlive(this,
                         [](WindowManager* w, float e) {
                           if (!w->textsGroup || !w->Label()) return;
                           w->textsGroup->alpha = 1 - e;
                           SetLabelAlpha(w->Label(), LabelAlphaFadingOut(e));
                         }),
      [hidden, onNext]() mutable {
        hidden();
        if (onNext) onNext();
      });
}

void WindowManager::SetMessage(std::optional<std::string> name, std::string message, bool isAlreadyRead,
                               bool continueText, bool clickWait, std::optional<std::string> englishName,
                               float voiceTime) {
  // The name goes out before the text, and each is skipped on its own if the current mode has no
  // controller for it.
  if (NameController* plate = nameController()) plate->SetName(std::move(name), std::move(englishName));
  if (adv::MessageController* text = messageController()) {
    text->SetMessage(message, isAlreadyRead, continueText, clickWait, voiceTime);
  }
  manager::ADVManager* m = manager::ADVManager::Instance();
  if (!m) return;
  if (engine::ui::Image* button = RepeatButton.Get()) {
    // The repeat button shows only when the newest log entry has voice files. An empty log or a
    // null entry hides it.
    const bool voiced = !m->Log.empty() && m->Log.back() && !m->Log.back()->VoiceFileName.empty();
    button->GetNode()->SetActive(voiced);
  }
  // Saves once per request: the flag stays set through lines that do not qualify, such as those in
  // scene replay or with Skip at 0, and is cleared by the first one that does.
  if (IsSaveInstantSaveDataFlag && m->Skip != 0 && !manager::StoryStatics::Get().SceneReplayMode) {
    // Has to come first, since the next call stores whatever CurrentSaveData holds.
    m->MakeCurrentSaveData(m->Now(), nullptr, false);
    manager::SaveManager::SaveInstantSaveData(manager::ADVManager::CurrentSaveData());
    IsSaveInstantSaveDataFlag = false;
  }
}

void WindowManager::OnMessageNext() {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  adv::MessageController* message = messageController();
  if (!m) {
    if (message) message->ResetText();
    return;
  }
  // With a manager present, only mode 1 clears anything between messages; other modes leave text
  // and name standing.
  if (m->MessageMode != 1) return;
  NameController* plate = nameController();
  const std::optional<std::string> next = m->scriptParser.GetNextMessageName();
  // Looks ahead in the script: if the next message has the same speaker, the name plate stays and
  // only the text is cleared, so the plate does not blink. With no next name, an empty one or a
  // different one, the plate is hidden too.
  if (next && !next->empty() && plate && *next == plate->Text()) {
    if (message) message->ResetText();
    return;
  }
  if (plate) {
    plate->SetAlpha(0);
    plate->HideImmediate();
    plate->GetNode()->SetActive(false);
  }
  if (message) message->ResetText();
}

void WindowManager::SetWindowTransparency(float value) {
  CacheReferences();
  // Only the two plate images change. The fades work on the groups and the label, so they do not
  // overwrite this value.
  for (engine::ui::Image* image : {_messagePlate.Get(), _namePlate.Get()}) {
    if (image) image->color.a = value;
  }
}

void WindowManager::UpdateOutlineEnable() {
  // Without settings the outline keeps its present state.
  if (const core::UserSettingsManager* settings = core::UserSettingsManager::Instance) {
    SetOutline(settings->IsSetOutlineText);
  }
}

void WindowManager::SetOutline(bool enabled) {
  CacheReferences();
  if (engine::ui::Outline* outline = _textOutline.Get()) outline->SetEnabled(enabled);
}

engine::Task<void> WindowManager::OnTapRepeatButton() {
  // A tap while a voice is playing is ignored, so voices do not overlap.
  if (core::SoundManager::IsPlayingVoice()) co_return;
  const manager::ADVManager* m = manager::ADVManager::Instance();
  if (!m || m->Log.empty() || !m->Log.back()) co_return;
  // Copied because the log may change while this coroutine waits for the voices; the copy lives as
  // long as the coroutine does.
  std::vector<std::string> files = m->Log.back()->VoiceFileName;
  co_await core::SoundManager::PlayVoices(files);
  // A voice still heard after the wait was started by something else, so the story is not moved on
  // over it.
  if (core::SoundManager::IsPlayingVoice()) co_return;
  // The manager is fetched again because the story may have been closed during playback.
  if (manager::ADVManager* story = manager::ADVManager::Instance(); story && story->clickObserver) {
    story->clickObserver->OnClick(true, true);
  }
}

WindowManager::WindowManager() = default;
WindowManager::WindowManager(const WindowManager&) = default;
WindowManager::~WindowManager() = default;

}  // namespace adv
