// The favourite-voice view the backlog opens: the chosen entry's speaker and line over the
// backlog, closed by its button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/graphic.h"

namespace adv {

class FavoriteVoiceView : public engine::CloneableComponent<FavoriteVoiceView> {
 public:
  engine::Ref<engine::ui::Text> CharacterNameText;
  engine::Ref<engine::ui::Text> MessageText;

  // Shows the story engine's favourite entry; nothing without one.
  void Show();
  void Close();

  using RefFields = engine::RefFields<&FavoriteVoiceView::CharacterNameText, &FavoriteVoiceView::MessageText>;
};

}  // namespace adv
