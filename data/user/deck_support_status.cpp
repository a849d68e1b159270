// The deck's fallback support unit: a fixed stat block of the battle's unit status.
#include <memory>

#include "data/battle_unit_status.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// Needs no deck instance and reads no player or master data. The caller receives a new object, so
// changing it leaves later calls unaffected.
std::shared_ptr<battle_system::BattleUnitStatus> Deck::GetSupportStatus() {
  using battle_system::BattleColor;
  using battle_system::TagType;
  auto s = std::make_shared<battle_system::BattleUnitStatus>();
  s->Name = "サポート (テスト艦)";
  s->AdmiralName = "サポート";
  s->AdmiralImageId = "Admiral/Dummy/";
  s->BattlearkImageId = "Battleark/Dummy/";
  // The float divisor matters: with integers, 241 / 255 would be 0.
  s->SetAdmiralColor(BattleColor{1 / 255.0f, 241 / 255.0f, 152 / 255.0f, 255 / 255.0f});
  s->SetCircleColor(BattleColor{229 / 255.0f, 48 / 255.0f, 31 / 255.0f, 255 / 255.0f});
  s->AdmiralImageColor = battle_system::AdmiralColor::Green;
  // The third entry has attack and accuracy, but its count below is 0.0.
  s->Atk = {390, 375, 250};
  s->Acc = {1000, 1000, 1000};
  s->Avd = 100;
  s->Count = {3.0, 3.0, 0.0};
  s->Def = 535;
  s->Rep = 1980;
  s->Hp = 7350;
  s->Luk = 0;
  s->Tags = {TagType::SexFemale, TagType::Arcana09, TagType::FactionAll};
  s->Skill1Id = 367;
  s->Skill1Level = 1;
  s->Skill1OverCharge = 100;
  s->Skill1Charge = 1;
  s->Skill2Id = 414;
  s->Skill2Level = 1;
  s->Skill2OverCharge = 100;
  s->Skill2Charge = 1;
  s->ShipType = {TagType::ShiptypeM};
  s->AdmiralLevel = 70;
  s->AdmiralRarity = 3;
  return s;
}

}  // namespace kavro::api::types::user
