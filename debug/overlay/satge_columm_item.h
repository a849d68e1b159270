// A row of the stage progress list: marks its master stage cleared or not cleared on the server.
#pragma once

#include "binding/repeat_item.h"
#include "engine/task/task.h"

namespace kavro::scenes::kavro_debug {

class SatgeColummItem : public engine::CloneableComponent<SatgeColummItem, core::repeater::RepeatItem> {
 public:
  engine::Task<void> StageClear();
  engine::Task<void> StageNonClear();

 private:
  engine::Task<void> Change(bool isClear);
};

}  // namespace kavro::scenes::kavro_debug
