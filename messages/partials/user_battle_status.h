// Hand-written members of kavro.api.types.user.BattleStatus (included inside the class body):
// the master stage, the point rewards in a fixed order and the result grid. Nothing is cached.

 public:
  // The first master stage with stage_id, searched on every read; null when none.
  std::shared_ptr<::kavro::api::types::master::Stage> Stage() const;
  // The point amounts above 0 as new item rewards: admiral points, rud points, green, blue and
  // red crests, friend points.
  std::vector<std::shared_ptr<::kavro::api::types::Reward>> PointDropItem() const;
  // PointDropItem, then copies of the drops that are not points, filled up with empty rewards
  // to at least 10.
  std::vector<std::shared_ptr<::kavro::api::types::Reward>> DropItemDisplay() const;
  bool IsRavEzedeExist() const { return RewardRavEzede() > 0; }
  bool IsShowRavEzedeOnResult() const { return RewardRavEzede() >= 1 && FirstReward() == FirstRewardStatus::Already; }
