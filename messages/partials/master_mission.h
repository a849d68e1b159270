// Hand-written members of master Mission (included inside the class body): display texts of
// the mission row, computed afresh on every read.

 public:
  // `no` with at least three digits ("007", "-005").
  std::string IdDisplay() const;
  // end_date plus exactly 9 hours (Japan time); the first instant of year 1 without end_date.
  ::base::DateTime EndDateLocal() const;
  // The Japan server time.
  ::base::DateTime ServerTime() const;
  // The first reward is an item; false without a reward.
  bool IsItem() const;
  // The first reward; null without one.
  std::shared_ptr<::kavro::api::types::Reward> MainReward() const;
  // The main reward's count when above 1, else empty.
  std::string MainRewardCount() const;
  // "残り 期限なし" without end_date; else the days, hours or minutes form of the time left
  // (parts truncated, a passed end shown as 0 minutes), red below 30 minutes in total.
  std::string RemainingTimeDisplay() const;
