/*
 * Writes level-up values into their text objects, skipping any reference that is not set.
 */
#include "scenes/battle/hud/result/level_up_detail.h"

#include "base/format.h"

namespace kavro::scenes::battle::ui::battleresult::script::levelup {

void LevelUpDetailLine::Initialized(const LevelUpDetailData& data) {
  if (UpdateName) UpdateName->SetText(data.Name);
  // 7 becomes "007", while 1234 keeps all four digits.
  if (BeforeText) BeforeText->SetText(base::Format(data.Before, "D3"));
  if (AfterText) AfterText->SetText(base::Format(data.After, "D3"));
}

void LevelUpDetail::Initialized(const std::vector<LevelUpDetailData>& lines, const std::string& detailText) {
  // Stops at the shorter list; leftover line objects keep their old text.
  for (size_t i = 0; i < LevelUpDetails.size() && i < lines.size(); ++i) {
    if (LevelUpDetails[i]) LevelUpDetails[i]->Initialized(lines[i]);
  }
  if (DetailText) DetailText->SetText(detailText);
}

}  // namespace kavro::scenes::battle::ui::battleresult::script::levelup
