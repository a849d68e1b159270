/*
 * Turns a tap on a banner cell into a scene change by matching the cell's repeat index to the row
 * at the same position in the master banners.
 */
#include "shell/home/banner_click.h"

#include "api/data_manager.h"
#include "framework/debug.h"
#include "binding/repeat_item.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "kavro/types/master.msg.h"

namespace kavro::scenes::home::home::banner {

void BannerClick::MoveScene() {
  auto* item = GetComponentInParent<core::repeater::RepeatItem>(true);
  auto master = api::DataManager::Master();
  auto banners = master ? master->Banners() : nullptr;
  // The bounds are tested before the row is read; a missing cell or master, a stale index or a
  // null row ends in the warning.
  if (!item || !banners || item->Index < 0 || item->Index >= static_cast<int>(banners->Items().size()) ||
      !banners->Items()[item->Index]) {
    core::Debug::LogWarning("banner without a master row");
    return;
  }
  engine::Forget(core::GameManager::NextScene(banners->Items()[item->Index]->Link(), nullptr,
                                              core::GameManager::LoadingType::Fast));
}

}  // namespace kavro::scenes::home::home::banner
