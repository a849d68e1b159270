/*
 * Shows one log entry as a list row by switching on one of four contents, chosen by whether the
 * entry is a choice and whether its speaker differs from the one before. SetItem has to run first:
 * it sets ItemType, and Entry, ItemHeight, the voice methods and the jump reach the entry through
 * the content of that type. The row keeps a number rather than the entry itself, so the list can
 * refill it for another entry.
 */
#include "scenes/story/presentation/backlog_item_controller.h"

#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "engine/ui/layout.h"
#include "framework/sound_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/presentation/backlog_controller.h"

namespace adv {

// With speakers A, A, B, rows 0 and 2 get a name and row 1 doesn't. Two nameless entries in
// succession also count as the same speaker. The bound is <= because the predecessor is what gets
// read, so an entry whose itemNum equals the log's size can be typed too.
adv::ItemType BacklogItemController::GetItemType(const LogItem& logItem, int itemNum) {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  const bool choice = !logItem.ChoiceSelect.empty();
  if (itemNum > 0 && m && static_cast<size_t>(itemNum) <= m->Log.size() && m->Log[static_cast<size_t>(itemNum) - 1] &&
      m->Log[static_cast<size_t>(itemNum) - 1]->CharaName == logItem.CharaName) {
    return choice ? adv::ItemType::Choice : adv::ItemType::Message;
  }
  return choice ? adv::ItemType::NameAndChoice : adv::ItemType::NameAndMessage;
}

BacklogItemComponentController* BacklogItemController::Content(adv::ItemType type) const {
  switch (type) {
    case adv::ItemType::Message:
      return MessageItem.Get();
    case adv::ItemType::Choice:
      return ChoiceItem.Get();
    case adv::ItemType::NameAndMessage:
      return NameAndMessageItem.Get();
    case adv::ItemType::NameAndChoice:
      return NameAndChoiceItem.Get();
  }
  return nullptr;
}

LogItemPtr BacklogItemController::Entry() const {
  const BacklogItemComponentController* content = Content(ItemType);
  return content ? content->Entry() : nullptr;
}

// Taken from the height stored in the log, not from the row's rectangle; 0 when there is no entry.
float BacklogItemController::ItemHeight() const {
  const LogItemPtr entry = Entry();
  return entry ? entry->ItemHeight : 0;
}

// A number outside the log still changes ItemNum but leaves the type and the content as they were.
void BacklogItemController::SetItem(int num) {
  ItemNum = num;
  const manager::ADVManager* m = manager::ADVManager::Instance();
  if (!m || num < 0 || static_cast<size_t>(num) >= m->Log.size() || !m->Log[static_cast<size_t>(num)]) return;
  ItemType = GetItemType(*m->Log[static_cast<size_t>(num)], num);
  for (adv::ItemType type : {adv::ItemType::Message, adv::ItemType::Choice, adv::ItemType::NameAndMessage,
                             adv::ItemType::NameAndChoice}) {
    if (BacklogItemComponentController* content = Content(type)) content->GetNode()->SetActive(type == ItemType);
  }
  // The content is filled once it is active, and the row is laid out last so that it builds on the
  // content's rebuilt size.
  if (BacklogItemComponentController* content = Content(ItemType)) content->SetItem(num, ItemType);
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(GetNode()->GetRectTransform());
}

engine::Task<void> BacklogItemController::PlayVoice() {
  const LogItemPtr entry = Entry();
  BacklogController* panel = BacklogController::Instance();
  if (!entry || entry->VoiceFileName.empty() || !panel) co_return;
  // A repeated click on a voice that is still playing does nothing. The remembered list isn't
  // cleared when playback ends, so the second test is what lets the same voice be played again
  // later.
  if (panel->PlayingVoiceFileName == entry->VoiceFileName && core::SoundManager::IsPlayingVoice()) co_return;
  panel->PlayingVoiceFileName = entry->VoiceFileName;
  std::vector<std::string> files = entry->VoiceFileName;
  co_await core::SoundManager::PlayVoices(files, std::string("ADV"));
}

void BacklogItemController::SetFavoriteVoice() {
  // Stored before the callback runs, so that the entry is already in place for it; null is stored
  // when the row has none.
  manager::StoryStatics::Get().FavoriteVoiceLogItem = Entry();
  if (BacklogController* panel = BacklogController::Instance(); panel && panel->ShowVoiceViewAction) {
    panel->ShowVoiceViewAction();
  }
}

void BacklogItemController::OnJumpButtonClick() {
  manager::ADVManager* m = manager::ADVManager::Instance();
  const LogItemPtr entry = Entry();
  if (!m || !entry || !m->presentation.dialog) return;
  manager::Callback jump = [entry] {
    manager::ADVManager* story = manager::ADVManager::Instance();
    BacklogController* panel = BacklogController::Instance();
    if (!story || !panel) return;
    if (story->clickObserver) story->clickObserver->Clear();
    engine::Ref<BacklogController> target(panel);
    // Here the sounds run on through the fade and stop once it ends, whereas the content's own
    // jump stops them before it. They are stopped even if the panel has gone in the meantime.
    auto fadedOut = [target, entry] {
      core::SoundManager::StopStreamSEs(std::string("ADV"));
      core::SoundManager::StopADVSEs();
      core::SoundManager::StopVoices();
      if (target) engine::Forget(target->JumpTo(entry, false));
    };
    if (story->presentation.systemOverlay) {
      story->presentation.systemOverlay->FadeOut(fadedOut);
    } else {
      fadedOut();
    }
  };
  m->presentation.dialog->Show("ジャンプしますか？", jump, [] {}, manager::DialogButtonType::YesNo, [] {});
}

}  // namespace adv
