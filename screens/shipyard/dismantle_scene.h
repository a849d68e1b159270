// The battleark dismantling screen: the dismissal screen's list, selection, lock mode and sale
// over battlearks, previewing the rud points and building materials the selection yields and
// warning before a building material passes the player's material limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/training/sale_list.h"

namespace kavro::scenes::shipyard::dismantle {

// One card: its id is the battleark's.
using BattlearkItem = training::SaleItem<training::UserBattleark>;

class DismantleScene : public training::SaleList<training::UserBattleark> {
 public:
  static constexpr const char* kSceneName = "Dismantle";

  // The building materials the selection yields, each tied to one item id (71 to 76).
  struct Scrap {
    int32_t MaterialA = 0, MaterialB = 0, MaterialC = 0, MaterialD = 0, SpMaterialA = 0, SpMaterialB = 0;
  };

  DismantleScene();

  // Deep copies of the player's battlearks, taken at every load.
  std::vector<training::UserBattlearkPtr> Battleark;
  Scrap ScrapMaterial;
  std::vector<training::UserBattlearkPtr> ChangeBattlearks;

  std::vector<training::UserBattlearkPtr>& List() override { return Battleark; }
  std::vector<training::UserBattlearkPtr>& Changes() override { return ChangeBattlearks; }

  void BattlearkFilter(std::string bindItem) { Filter(std::move(bindItem)); }
  engine::Task<void> MaterialLimitCheck() { return LimitCheck(); }
  engine::Task<void> SaleBattlearks() { return Sale(); }
  BattlearkItem* Card(int64_t id) const { return FindCard(id); }
  int32_t Akp() const { return _akp; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;
  void Yield(const std::vector<training::UserBattlearkPtr>& selected) override;
  void EmptyYield(bool atLoad) override;
  std::vector<std::string> OverLimit(const std::vector<training::UserBattlearkPtr>& selected) override;
  void LogSale(const training::UserBattleark& unit) override;
  ApiClient::BatchCalls LockCalls(ApiClient& client, const api::types::ChangeAttribute& locked,
                                  const api::types::ChangeAttribute& unlocked) override;
  ApiClient::BatchCalls SaleCalls(ApiClient& client, const api::types::IdList& ids) override;
  engine::Task<void> Reload() override;

 private:
  void ScrapMaterialInitialize();

  int32_t _akp = 0;
};

}  // namespace kavro::scenes::shipyard::dismantle
