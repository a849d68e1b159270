// The admiral dismissal screen: the player's admirals as cards, up to 100 selected for
// dismissal with a preview of the admiral points and crests they yield, a warning before the
// yield passes a holding limit, and a second tap mode that locks and unlocks admirals.
#pragma once

#include <string>
#include <vector>

#include "screens/training/sale_list.h"

namespace kavro::scenes::trainingroom::dismiss {

// One card: its id is the admiral's.
using AdmiralItem = training::SaleItem<training::UserAdmiral>;

class DismissScene : public training::SaleList<training::UserAdmiral> {
 public:
  static constexpr const char* kSceneName = "Dismiss";

  DismissScene();

  // Deep copies of the player's admirals, taken at every load, in store order until the list
  // arranges them.
  std::vector<training::UserAdmiralPtr> Admirals;
  std::vector<training::UserAdmiralPtr> ChangeAdmirals;

  std::vector<training::UserAdmiralPtr>& List() override { return Admirals; }
  std::vector<training::UserAdmiralPtr>& Changes() override { return ChangeAdmirals; }

  void AdmiralFilter(std::string bindItem) { Filter(std::move(bindItem)); }
  engine::Task<void> AdmiralLimitCheck() { return LimitCheck(); }
  engine::Task<void> SaleAdmirals() { return Sale(); }
  // Load steps 1 to 8.
  engine::Task<void> Initialize(core::SceneState& state);
  AdmiralItem* Card(int64_t id) const { return FindCard(id); }

  // "0" and texts shorter than 8 get grey leading zeros.
  static std::string DisplayPaddingValue(const std::string& text);

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;
  void Yield(const std::vector<training::UserAdmiralPtr>& selected) override;
  void EmptyYield(bool atLoad) override;
  std::vector<std::string> OverLimit(const std::vector<training::UserAdmiralPtr>& selected) override;
  void LogSale(const training::UserAdmiral& unit) override;
  ApiClient::BatchCalls LockCalls(ApiClient& client, const api::types::ChangeAttribute& locked,
                                  const api::types::ChangeAttribute& unlocked) override;
  ApiClient::BatchCalls SaleCalls(ApiClient& client, const api::types::IdList& ids) override;
  engine::Task<void> Reload() override;

 private:
  void PublishYield();

  std::string _adp;
  std::string _green, _blue, _red;
  std::string _defaultValue = "<color=#808080>00000000</color>";
};

}  // namespace kavro::scenes::trainingroom::dismiss
