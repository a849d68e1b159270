// The before/after lines of a level-up announcement: a block of lines and one line.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/hud/result/level_up_data.h"

namespace kavro::scenes::battle::ui::battleresult::script::levelup {

// One line: the name, and the values before and after in at least three digits.
class LevelUpDetailLine : public engine::CloneableComponent<LevelUpDetailLine> {
 public:
  engine::Ref<engine::ui::Text> UpdateName;
  engine::Ref<engine::ui::Text> BeforeText;
  engine::Ref<engine::ui::Text> AfterText;

  void Initialized(const LevelUpDetailData& data);

  using RefFields = engine::RefFields<&LevelUpDetailLine::UpdateName, &LevelUpDetailLine::BeforeText,
                                      &LevelUpDetailLine::AfterText>;
};

// A block of lines with the message text below them.
class LevelUpDetail : public engine::CloneableComponent<LevelUpDetail> {
 public:
  std::vector<engine::Ref<LevelUpDetailLine>> LevelUpDetails;
  engine::Ref<engine::ui::Text> DetailText;

  // Line object i shows lines[i].
  void Initialized(const std::vector<LevelUpDetailData>& lines, const std::string& detailText);

  using RefFields = engine::RefFields<&LevelUpDetail::LevelUpDetails, &LevelUpDetail::DetailText>;
};

}  // namespace kavro::scenes::battle::ui::battleresult::script::levelup
