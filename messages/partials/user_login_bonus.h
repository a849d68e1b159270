// Hand-written members of kavro.api.types.user.LoginBonus (included inside the class body): the
// day counts and the rewards of the total and the consecutive-day bonuses, sorted into slots.
// Computed on every read.

 public:
  using RewardPtr = std::shared_ptr<::kavro::api::types::Reward>;
  // A reward list sorted into slots: a later reward of a kind replaces an earlier one, materials
  // are listed, other rewards left out. A new item holds fresh empty rewards.
  class LoginBonusItem {
   public:
    RewardPtr RavEzede = std::make_shared<::kavro::api::types::Reward>();
    RewardPtr AdmiralPoint = std::make_shared<::kavro::api::types::Reward>();
    RewardPtr RudPoint = std::make_shared<::kavro::api::types::Reward>();
    RewardPtr FriendPoint = std::make_shared<::kavro::api::types::Reward>();
    RewardPtr GreenCrest = std::make_shared<::kavro::api::types::Reward>();
    RewardPtr BlueCrest = std::make_shared<::kavro::api::types::Reward>();
    RewardPtr RedCrest = std::make_shared<::kavro::api::types::Reward>();
    std::vector<RewardPtr> Materials;

    static LoginBonusItem Of(const std::vector<RewardPtr>& rewards);
  };

  bool IsTotalLoginReceived() const;
  std::string TotalLoginDayDisplay() const;
  // Absent without the total bonus; its rewards when received, else its next rewards.
  std::optional<std::vector<RewardPtr>> TotalLoginBonusList() const;
  std::optional<LoginBonusItem> TotalLoginBonusItem() const;
  // Absent without a consecutive-day bonus; the first one's rewards whatever its status.
  std::optional<std::vector<RewardPtr>> ContinueLoginBonusList() const;
  std::optional<LoginBonusItem> ContinueLoginBonusItem() const;
  std::string NextDayDisplay() const;
  std::optional<std::vector<RewardPtr>> NextLoginBonusList() const;
  std::optional<LoginBonusItem> NextLoginBonusItem() const;
