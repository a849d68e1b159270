/*
 * Copies the speaker and line of the story's favourite log entry into the view before showing it;
 * without an entry nothing changes.
 */
#include "scenes/story/presentation/favorite_voice_view.h"

#include "scenes/story/adv_manager.h"

namespace adv {

void FavoriteVoiceView::Show() {
  const manager::LogItemPtr& entry = manager::StoryStatics::Get().FavoriteVoiceLogItem;
  if (!entry) return;
  if (engine::ui::Text* name = CharacterNameText.Get()) name->SetText(entry->CharaName);
  if (engine::ui::Text* line = MessageText.Get()) line->SetText(entry->Text);
  GetNode()->SetActive(true);
}

void FavoriteVoiceView::Close() { GetNode()->SetActive(false); }

}  // namespace adv
