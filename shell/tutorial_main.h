// The main tutorial step t: the user config entry "System_Tutorial_Main" that every screen of
// the first play reads when it loads and moves on when its lesson ends, and the writes that go
// out batched with a screen's own action. Every screen reads and writes t through here, so the
// conditions of the batched writes live in one place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "api/data_manager.h"
#include "engine/task/task.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::scenes {

class TutorialMain {
 public:
  static constexpr std::string_view kKey = "System_Tutorial_Main";
  static constexpr std::string_view kPrologueKey = "System_Tutorial_Prologue";

  // Values of the step table that several screens name.
  static constexpr int32_t kStart = 0;
  static constexpr int32_t kGacha = 10;
  static constexpr int32_t kGachaEnd = 20;
  static constexpr int32_t kShipBuilding = 21;
  static constexpr int32_t kProgress = 30;
  static constexpr int32_t kFormation = 31;
  static constexpr int32_t kBattle = 100;
  static constexpr int32_t kBattleWon = 200;
  static constexpr int32_t kLast = 209;
  static constexpr int32_t kFinished = 210;

  // t of the synced store: absent entry, unparsable text or no config at all read as 0.
  static int32_t Get();
  // t, or none when the store holds no user config.
  static std::optional<int32_t> Find();
  // "System_Tutorial_Prologue" read the same way (0 when absent).
  static int32_t Prologue();

  static bool IsFinished(int32_t t) { return t >= kFinished; }
  static bool IsFinished() { return IsFinished(Get()); }

  // Writes t = n alone in a batch of its own, awaits it and logs the step "main" n.
  static engine::Task<void> Set(int32_t n);
};

// A write of t that rides in the batch of a screen's action: the action's calls first, then
// UpdateUserConfig with this record. When the write's condition does not hold the record goes
// out without entries and no step is logged.
class TutorialMainWrite {
 public:
  // The confirmation of the tutorial gacha draw (ActionInitGachaEnd): 21, only at t = 20.
  static TutorialMainWrite GachaEnd(int32_t t);
  // A ship build (ActionShipbuilding; a blueprint build writes nothing): 30 while t < 30, so
  // a later step is never sent back.
  static TutorialMainWrite ShipBuild(int32_t t);
  // A won battle's end request: 200 while t <= 209.
  static TutorialMainWrite BattleWin(int32_t t);
  // The same conditions on the store's t.
  static TutorialMainWrite GachaEnd() { return GachaEnd(TutorialMain::Get()); }
  static TutorialMainWrite ShipBuild() { return ShipBuild(TutorialMain::Get()); }
  static TutorialMainWrite BattleWin() { return BattleWin(TutorialMain::Get()); }

  // The value written, or none.
  std::optional<int32_t> Step() const { return _step; }
  // The record sent: one entry (the value as decimal text) or none.
  const std::shared_ptr<api::types::user::Config>& Record() const { return _record; }

  // The UpdateUserConfig call of the record, to close a batch function.
  engine::Task<std::shared_ptr<api::types::RpcResult>> Call(api::Api::ApiClient& client) const;
  // Logs the step "main" <value>; nothing without a value.
  void LogStep() const;

  // One batch: `action`'s calls, then the record; logs the step once the batch answered. The
  // batch's result (null after a failure).
  engine::Task<std::shared_ptr<api::types::RpcResult>> SendWith(api::DataManager::BatchFunction action) const;

 private:
  explicit TutorialMainWrite(std::optional<int32_t> step);

  std::optional<int32_t> _step;
  std::shared_ptr<api::types::user::Config> _record;
};

}  // namespace kavro::scenes
