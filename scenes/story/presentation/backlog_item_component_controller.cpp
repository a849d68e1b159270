/*
 * Shows one story log entry in a set of text, face and voice widgets and offers the jump back to
 * it. SetItem stores the entry's number and fills the widgets; Entry looks that number up in the
 * story manager's log again on each call, so the jump concerns whichever number was set last. The
 * jump asks in a dialog first, then silences the story, fades out and hands the entry to the
 * history panel.
 */
#include "scenes/story/presentation/backlog_item_component_controller.h"

#include "base/text.h"
#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "engine/ui/layout.h"
#include "framework/sound_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/definitions.h"
#include "scenes/story/presentation/backlog_controller.h"
#include "ui/effects/hyphenation.h"

namespace adv {
namespace {

// Sets brackets apart from the words inside them: 「はい」 becomes 「 はい 」. An empty pair gets a space
// from both passes.
std::string BacklogSpacedText(const std::string& text) {
  std::string out = text;
  for (const char* open : {"「", "『", "【", "（"}) out = base::Replace(out, open, std::string(open) + " ");
  for (const char* close : {"」", "』", "】", "）"}) out = base::Replace(out, close, std::string(" ") + close);
  return out;
}

}  // namespace

LogItemPtr BacklogItemComponentController::Entry() const {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  if (!m || itemNum < 0 || static_cast<size_t>(itemNum) >= m->Log.size()) return nullptr;
  return m->Log[static_cast<size_t>(itemNum)];
}

float BacklogItemComponentController::LaidOutHeight() const {
  const engine::RectTransform* rect = GetNode()->GetRectTransform();
  return rect ? rect->RectSize().y : 0;
}

// The number is stored before the lookup, so an unknown entry leaves the old texts standing while
// Entry already returns null.
void BacklogItemComponentController::SetItem(int num, ItemType type) {
  itemNum = num;
  const LogItemPtr entry = Entry();
  if (!entry) return;
  if (engine::ui::Text* text = MessageText.Get()) {
    text->SetText(HyphenationJpnMW::GetHyphenationText(*text, BacklogSpacedText(entry->Text)));
  }
  const bool voiced = !entry->VoiceFileName.empty();
  if (engine::ui::Button* favourite = AddFavoriteVoiceButton.Get()) {
    favourite->GetNode()->SetActive(voiced);
    if (engine::ui::Image* repeat = RepeatVoiceImage.Get()) repeat->GetNode()->SetActive(voiced);
  }
  if (type == ItemType::NameAndMessage || type == ItemType::NameAndChoice) {
    // Alpha 0 hides the name while its node stays active, and the face is switched off separately.
    // A reused content has to undo both, hence the opposite settings in the other branch.
    if (entry->CharaName.empty()) {
      if (engine::ui::CanvasGroup* group = CharacterNameGroup.Get()) group->alpha = 0;
      if (engine::ui::Image* face = FaceIconImage.Get()) face->SetEnabled(false);
    } else {
      if (engine::ui::CanvasGroup* group = CharacterNameGroup.Get()) group->alpha = 1;
      if (engine::ui::Text* name = CharacterNameText.Get()) name->SetText(entry->CharaName);
      if (engine::ui::Image* face = FaceIconImage.Get()) {
        engine::media::SpritePtr sprite;
        if (const manager::Definitions* definitions = manager::Definitions::Instance()) {
          sprite = definitions->GetCharacterSprite(entry->CharaName);
        }
        // A speaker without a sprite, or a missing definitions object, falls back to the shared
        // sprite.
        face->sprite = sprite ? sprite : OtherCharacterSprite;
        face->SetEnabled(true);
      }
    }
  }
  if (type == ItemType::Choice || type == ItemType::NameAndChoice) {
    if (engine::ui::Text* select = ChoiceSelectText.Get()) select->SetText(entry->ChoiceSelect);
    if (engine::ui::Text* answer = ChoiceAnswerText.Get()) answer->SetText(entry->ChoiceAnswer);
  }
  engine::RectTransform* rect = GetNode()->GetRectTransform();
  // Rebuilt at once rather than left to a later layout pass, so that the rectangle LaidOutHeight
  // reads matches the new texts.
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

engine::Task<void> BacklogItemComponentController::OnJumpButtonClick() {
  manager::ADVManager* m = manager::ADVManager::Instance();
  const LogItemPtr entry = Entry();
  if (!m || !entry) co_return;
  manager::ADVManager::Callback cancel = [] { engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE004.wav")); };
  // The entry is captured by value, so giving this content another number while the dialog is open
  // doesn't change the target. The manager and the panel are looked up again because either may be
  // gone by the time the player answers.
  manager::ADVManager::Callback jump = [entry] {
    manager::ADVManager* story = manager::ADVManager::Instance();
    BacklogController* panel = BacklogController::Instance();
    if (!story || !panel) return;
    engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE003.wav"));
    core::SoundManager::StopStreamSEs(std::string("ADV"));
    core::SoundManager::StopADVSEs();
    core::SoundManager::StopVoices();
    if (story->clickObserver) story->clickObserver->Clear();
    engine::Ref<BacklogController> target(panel);
    // Runs after the fade, or directly when there is no overlay. The reference is tested again
    // because the panel can be destroyed during the fade.
    auto fadedOut = [target, entry] {
      if (target) engine::Forget(target->JumpTo(entry, true));
    };
    if (story->presentation.systemOverlay) {
      story->presentation.systemOverlay->FadeOut(fadedOut);
    } else {
      fadedOut();
    }
  };
  co_await m->ShowDialog("ジャンプしますか？", cancel, jump, "やめる", "ジャンプする", true);
}

}  // namespace adv
