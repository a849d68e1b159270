/*
 * Runs the per-file registration functions one after another, so that a single call, made after
 * the generated reflection, lets binding paths find the hand-written members by name. Each
 * function is called explicitly: a new one must be declared in the header and added to this list,
 * or RegisterMembers() never reaches it and lookups of its names have nothing to find.
 */
#include "data/member_registration.h"

namespace kavro::data {

void RegisterMembers() {
  using namespace member_registration;
  RegisterMasterAdmiralMembers();
  RegisterMasterBattlearkMembers();
  RegisterSettingMembers();
  RegisterProfileMembers();
  RegisterUserMembers();
  RegisterFriendsMembers();
  RegisterInventoryMembers();
  RegisterPresentMembers();
  RegisterShipbuildingProgressMembers();
  RegisterGachaItemMembers();
  RegisterUserShopMembers();
  RegisterUserMissionMembers();
  RegisterUnlockMembers();
  RegisterUserAdmiralMembers();
  RegisterUserBattlearkMembers();
  RegisterUnitMembers();
  RegisterSupportMembers();
  RegisterLoginBonusMembers();
  RegisterDeckMembers();
  RegisterItemListMembers();
  RegisterVoiceMembers();
  RegisterSkillMembers();
  RegisterPassiveMembers();
  RegisterRewardMembers();
  RegisterBattleStatusMembers();
  RegisterStageMembers();
  RegisterProbabilityItemMembers();
  RegisterStageWaveMembers();
  RegisterEnemyMembers();
  RegisterOddsMembers();
  RegisterGachaMembers();
  RegisterShipbuildingMembers();
  RegisterShopMembers();
  RegisterMissionMembers();
  RegisterBundleMembers();
  RegisterNotificationMembers();
}

}  // namespace kavro::data
